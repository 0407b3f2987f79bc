#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with damaged copies of the bundled
# container: one byte flipped at each of the first 64 offsets and at 64 spread over the file,
# cut at 8 lengths, 4 KB zeroed at 8 places. Then hostile content, one of each kind: a savegame
# whose saved Lua tables form a cycle, started with "-s 1", and plain copies of the game whose
# controller.lua ends with a script at Lua's edges (under a time limit of 1 s). Each either
# plays (its scripts load, and a terminate signal ends it with status 0) or is refused (status
# 255 and a log line, the error box dismissed with Return), within 60 s; a hostile one logs its
# cause, and a looping finalizer ends the player (status 1) once the terminate signal closes
# the game. A hang shows the player's stacks, a sanitizer's report its output.
#   player_mutations_test.sh <player> <demo.qel> <plain game> <hostile_savegame>
set -euo pipefail
player=$(realpath "$1") original=$(realpath "$2") plain=$(realpath "$3") hostile_savegame=$(realpath "$4")
source "$(dirname "$0")/player_harness.sh"
size=$(stat -c %s "$original")

# The hostile cases: what their game holds (a controller.lua line), and the log text of its cause.
declare -A hostile_script=(
  [lua-recursion]="local function r(n) return r(n + 1) + 1 end r(1)"
  [lua-sethook]="pcall(debug.sethook) while true do end"
  [lua-pattern]="string.find(('a'):rep(60), ('a*'):rep(60) .. 'b')"
  [lua-regex-gc]="local r = rex_pcre.new('a') r:__gc() r:exec('a')"
  [lua-finalizer]="looping = setmetatable({}, {__gc = function() while true do end end})"
)
declare -A hostile_cause=(
  [savegame-cycle]="the saved variable 'g' holds a table that refers to itself or is shared"
  [lua-recursion]="stack overflow"
  [lua-sethook]="the script ran longer than 1 s without returning and was stopped"
  [lua-pattern]="the script ran longer than 1 s without returning and was stopped"
  [lua-regex-gc]="the regex was collected (its __gc ran)"
  [lua-finalizer]="finalizer ran past the time limit while the game's Lua state closed"
)

# Makes the hostile game named $1 in the home $2; prints the player's arguments.
prepare_hostile() {
  if [[ $1 == savegame-* ]]; then
    cp "$original" "$2/game/demo.qel"
    "$hostile_savegame" "$plain/game.qed" "$2/config/quenvaline" 1
    echo "$2/game/demo.qel -s 1"
    return
  fi
  cp -r "$plain/." "$2/game"
  printf '%s\n' "${hostile_script[$1]}" >>"$2/game/controller.lua"
  printf 'ScriptTimeLimit = 1\n' >"$2/config/quenvaline/config.ini"
  echo "$2/game/game.qed"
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
cases+=(savegame-cycle lua-recursion lua-sethook lua-pattern lua-regex-gc lua-finalizer)

played=0 refused=0
for name in "${cases[@]}"; do
  home="$work/$name"
  mkdir -p "$home/data" "$home/config/quenvaline" "$home/game"
  if [[ -n ${hostile_cause[$name]:-} ]]; then
    read -ra arguments <<<"$(prepare_hostile "$name" "$home")"
  else
    mutate "$name" "$home/game/demo.qel"
    arguments=("$home/game/demo.qel")
  fi
  log="$home/data/quenvaline/messages.log" out="$home/out"
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" "$player" "${arguments[@]}" >"$out" 2>&1 &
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
  cause=${hostile_cause[$name]:-}
  if [[ -n $cause ]] && ! grep -qF "$cause" "$log"; then
    echo "$name: the log does not name the cause: $cause"; tail -n 20 "$log" 2>/dev/null; exit 1
  fi
  if [[ $name == lua-finalizer ]]; then
    ((loaded)) && [[ $status == 1 ]] || { echo "$name: exit status $status (scripts loaded: $loaded)"; cat "$out"; exit 1; }
    played=$((played + 1))
  elif ((loaded)) && [[ $status == 0 ]]; then
    played=$((played + 1))
  elif ((!loaded)) && [[ $status == 255 ]] && grep -q "Init failed, could not load game" "$log"; then
    refused=$((refused + 1))
  else
    echo "$name: exit status $status (scripts loaded: $loaded)"; cat "$out"; tail -n 20 "$log" 2>/dev/null; exit 1
  fi
  rm -rf "$home"
done
echo "ok: ${#cases[@]} damaged or hostile games, $played played, $refused refused"
