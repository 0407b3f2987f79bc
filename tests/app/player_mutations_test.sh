#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with damaged copies of the bundled
# container: one byte flipped at each of the first 64 offsets and at 64 spread over the file,
# cut at 8 lengths, 4 KB zeroed at 8 places. Each either plays (its scripts load, and a
# terminate signal ends it with status 0) or is refused (status 255 and a log line, the error
# box dismissed with Return), within 60 s; a hang shows the player's stacks, a sanitizer's
# report its output.
#   player_mutations_test.sh <player> <demo.qel>
set -euo pipefail
player=$(realpath "$1") original=$(realpath "$2")
source "$(dirname "$0")/player_harness.sh"
size=$(stat -c %s "$original")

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

played=0 refused=0
for name in "${cases[@]}"; do
  home="$work/$name"
  mkdir -p "$home/data" "$home/config" "$home/game"
  mutate "$name" "$home/game/demo.qel"
  log="$home/data/quenvaline/messages.log" out="$home/out"
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" "$player" "$home/game/demo.qel" >"$out" 2>&1 &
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
echo "ok: ${#cases[@]} damaged containers, $played played, $refused refused"
