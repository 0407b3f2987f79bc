#!/usr/bin/env bash
# The player of a build without sanitizers, under a real X server and valgrind's memcheck,
# starts the bundled game with the tests' probes, plays it until their delayed call came back
# and they started a movie on an object of the hall, and shuts down on a terminate signal:
# valgrind reports no invalid read, write or free (exit status 0), and the shutdown released
# the game's static fields.
set -euo pipefail
player="$1" packed="$2" shim="$3" suppressions="$4"
source "$(dirname "$0")/player_harness.sh"

mkdir -p "$work/game" "$work/data" "$work/config"
cp "$packed" "$work/game/"
out="$work/stdout" log="$work/data/quenvaline/messages.log"
step "starting the player under valgrind"
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" LD_PRELOAD="$shim" \
  valgrind --error-exitcode=1 --suppressions="$suppressions" --log-file="$work/valgrind" \
  "$player" "$work/game/$(basename "$packed")" -sc Hall >"$out" 2>&1 &
pid=$!
await "$log" "Orvex: Qel.SetDelay called back after 200 ms" 600 "the game's delayed call never came back"
await "$log" "Orvex: the entrance runs as an entity: true" 600 "the game's code never reached the hall's objects"
step "the game runs"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || { echo "exit status $status"; cat "$work/valgrind"; exit 1; }
grep -q "Orvex: the object kept for the whole game is released" "$log" ||
  { echo "the shutdown did not release the static field"; cat "$log"; exit 1; }
grep "ERROR SUMMARY" "$work/valgrind"
echo "ok"
