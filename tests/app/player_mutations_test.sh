#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with damaged copies of the bundled
# container: one byte flipped at each of the first 64 offsets and at 64 spread over the file,
# cut at 8 lengths, 4 KB zeroed at 8 places. Each either plays (its scripts load, and a
# terminate signal ends it with status 0) or is refused (status 255 and a log line, the error
# box dismissed with Return), within 60 s; a hang shows the player's stacks, a sanitizer's
# report its output. Given the plain game, orvex-stream and the game's Orvex sources, copies of
# the plain game with a hostile class among its own play too: one of each kind of Orvex fault
# (a failure, an endless loop or growth, a bad array, a storm, code too large to load), whose
# failure the player logs and survives; what a failed call held stays, so leaks are not checked.
#   player_mutations_test.sh <player> <demo.qel> [<plain game> <orvex-stream> <demo/orvex>]
set -euo pipefail
player=$(realpath "$1") original=$(realpath "$2")
plain=${3:+$(realpath "$3")} orvex_stream=${4:+$(realpath "$4")} sources=${5:+$(realpath "$5")}
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/orvex_variants.sh"
size=$(stat -c %s "$original")

# The hostile classes, "orvex-<name>|<Orvex code added to the game's classes>".
orvex_variants=(
  "orvex-division|class Hostile { static int zero; static { Debug.Print((7 / zero).ToString()); } }"
  "orvex-loop|class Hostile { static int n; static { while (true) { n = n + 1; } } }"
  "orvex-recursion|class Hostile { static int Deep(int k) { return Deep(k + 1) + 1; } static { Deep(0); } }"
  "orvex-growth|class Hostile { static { string s = \"grow\"; while (true) { s = s + s; } } }"
  "orvex-huge-array|class Hostile { static { string[] a = new string[](1073741824); int[] b = new int[](2147483647); } }"
  "orvex-negative-array|class Hostile { static { int[] a = new int[](0 - 1); a[0] = 1; } }"
  "orvex-delay-storm|class Hostile { static void Twice() { Qel.SetDelay(0.0, () => Hostile.Twice()); Qel.SetDelay(0.0, () => Hostile.Twice()); } static { Twice(); } }"
  "orvex-behaviour-storm|class Hostile : GameBehaviour { Hostile(Game owner) : GameBehaviour(owner) { } override void Update(int delta) { game.AttachBehaviour(new Hostile(game)); game.AttachBehaviour(new Hostile(game)); } static { game.AttachBehaviour(new Hostile(game)); } }"
  "orvex-classes|$(for ((n = 0; n < 10001; ++n)); do echo "class Many$n { }"; done)"
  "orvex-chain|class Hostile { static { int a = 1; int b = $(for ((n = 0; n < 990; ++n)); do printf 'a + '; done)a; } }"
)

# Writes the copy of the plain game named $1 ("orvex-<name>") to the folder $2.
hostile() {
  local entry
  cp -r "$plain" "$2"
  for entry in "${orvex_variants[@]}"; do
    [[ ${entry%%|*} == "$1" ]] || continue
    { cat "$sources/game_classes.ox"; printf '%s\n' "${entry#*|}"; } >"$2/code.ox"
    store_code "$2" "Game classes" "$2/code.ox"
  done
}

# Writes the mutation named $1 ("flip-<offset>", "cut-<length>" or "zero-<offset>") to $2.
mutate() {
  python3 - "$original" "$2" "$1" <<'PY'
import sys
source, out, name = sys.argv[1:]
data = bytearray(open(source, "rb").read())
kind, number = name.split("-")
number = int(number)
if kind == "flip":
    data[number] ^= 0xFF
elif kind == "cut":
    del data[number:]
else:
    data[number:number + 4096] = bytes(4096)
open(out, "wb").write(data)
PY
}

cases=()
for ((at = 0; at < 64; ++at)); do cases+=("flip-$at"); done
for ((k = 0; k < 64; ++k)); do cases+=("flip-$((64 + k * (size - 64) / 64))"); done
for length in 0 1 16 100 $((size / 4)) $((size / 2)) $((size - 100)) $((size - 1)); do cases+=("cut-$length"); done
for ((k = 0; k < 8; ++k)); do cases+=("zero-$((k * (size - 4096) / 8))"); done
if [[ -n $plain ]]; then
  for entry in "${orvex_variants[@]}"; do cases+=("${entry%%|*}"); done
fi

played=0 refused=0
for name in "${cases[@]}"; do
  home="$work/$name"
  mkdir -p "$home/data" "$home/config"
  game="$home/game/demo.qel" asan=${ASAN_OPTIONS:-}
  if [[ $name == orvex-* ]]; then
    hostile "$name" "$home/game"
    game="$home/game/game.qed" asan="${asan:+$asan:}detect_leaks=0"
  else
    mkdir -p "$home/game"
    mutate "$name" "$game"
  fi
  log="$home/data/quenvaline/messages.log" out="$home/out"
  ASAN_OPTIONS="$asan" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" "$player" "$game" >"$out" 2>&1 &
  pid=$!
  deadline=$(deadline_in 60) loaded=0
  while kill -0 "$pid" 2>/dev/null; do
    check_watchdog "$pid" "$out" "$log"
    ((SECONDS < deadline)) || { echo "$name: no answer within $(scaled 60) s"; explain_hang "$pid" "$out" "$log"; exit 1; }
    if ((!loaded)) && grep -q "Scripts loaded. Needed time: " "$log" 2>/dev/null; then
      loaded=1
      sleep 2  # a few frames of the game
      check_watchdog "$pid" "$out" "$log"
      kill -TERM "$pid"
      deadline=$(deadline_in 30)
    fi
    box=$(xwininfo -root -tree 2>/dev/null | awk '/ "Init failed": /{print $1; exit}') || true
    [[ -z "$box" ]] || xdotool windowfocus "$box" key Return 2>/dev/null || true
    sleep 0.2
  done
  status=0
  wait "$pid" || status=$?
  pid=
  if ((loaded)) && [[ $status == 0 ]]; then
    played=$((played + 1))
  elif ((!loaded)) && [[ $status == 255 ]] && grep -q "Init failed, could not load game" "$log"; then
    refused=$((refused + 1))
  else
    echo "$name: exit status $status (scripts loaded: $loaded)"; cat "$out"; tail -n 20 "$log" 2>/dev/null; exit 1
  fi
  rm -rf "$home"
done
echo "ok: ${#cases[@]} damaged copies, $played played, $refused refused"
