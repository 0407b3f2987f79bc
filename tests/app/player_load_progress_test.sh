#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) loads the bundled game at log level
# Max: the project-file reader's progress events pass the GUI's event queue and reach the log
# in the frames after the load, on the main thread, from the first table to the finish.
set -euo pipefail
player="$1" plain="$2"
source "$(dirname "$0")/player_harness.sh"
cp -r "$plain" "$work/plain"
mkdir -p "$work/data" "$work/config"
log="$work/data/quenvaline/messages.log"
step "starting the player"
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" -ll Max -nv "$work/plain/game.qed" >"$work/stdout" 2>&1 &
pid=$!
deadline=$(deadline_in 60)
until grep -q "Load progress: ProgressLoadFinalizing" "$log" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || { echo "the player ended early"; cat "$work/stdout" "$log"; exit 1; }
  check_watchdog "$pid" "$work/stdout" "$log"
  ((SECONDS < deadline)) || {
    echo "no load progress reached the log"
    explain_hang "$pid" "$work/stdout" "$log"
    exit 1
  }
  sleep 0.2
done
step "the progress is in the log"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || { echo "exit status $status after the terminate signal"; cat "$work/stdout"; exit 1; }
# Queued while the game loaded, handed over by the frames that follow.
# grep stops at the first match itself: a "| head" would end it with SIGPIPE, which pipefail
# turns into a silent exit.
loaded=$(grep -m 1 -n "Time needed for loading game: " "$log" | cut -d: -f1 || true)
first=$(grep -m 1 -n "Load progress: " "$log" | cut -d: -f1 || true)
[[ -n $loaded && -n $first && $first -gt $loaded ]] || { echo "progress before the end of the load"; cat "$log"; exit 1; }
sed -n 's/^[0-9:.]*: Load progress: //p' "$log" >"$work/progress"
for line in "ProgressLoad (table 0)" "ProgressLoad (table 21)" "ProgressLoad (table 43)" "ProgressLoad (table -1)" \
  "ProgressUpdateVersion (table 0)" "ProgressLoadFinalizing (table 0)"; do
  grep -qxF "$line" "$work/progress" || { echo "no progress '$line'"; cat "$work/progress"; exit 1; }
done
if grep -F "used before it is installed" "$log"; then echo "a service was used before it was installed"; exit 1; fi
echo "ok"
