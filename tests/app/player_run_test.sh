#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run): a missing game file fails start-up
# with the log's last two lines, exit status 255, no "config.ini" written and nothing leaked.
# The error box it shows is dismissed with Return, as a player would.
set -euo pipefail
player="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/config"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
unset SDL_VIDEODRIVER

"$player" "$work/missing.qeb" 2>"$work/stderr" &
pid=$!
deadline=$((SECONDS + 60))
y=100
while kill -0 "$pid" 2>/dev/null; do
  ((SECONDS < deadline)) || { kill "$pid"; echo "the player did not end"; exit 1; }
  # Keys go to the window under the pointer; the box's place differs between SDL versions, so
  # the pointer walks down the middle of the screen.
  xdotool mousemove 640 "$y" key Return 2>/dev/null || true
  y=$(((y + 50) % 1000))
  sleep 0.2
done
status=0
wait "$pid" || status=$?
[[ $status == 255 ]] || { echo "exit status $status, not 255"; cat "$work/stderr"; exit 1; }
log="$work/data/quenvaline/messages.log"
tail -n 2 "$log" | sed 's/^[0-9:.]*: //' >"$work/tail"
printf '%s\n' "Loading game from file '$work/missing.qeb' failed!" "Init failed, could not load game" >"$work/expected"
diff "$work/expected" "$work/tail" || { echo "log:"; cat "$log"; exit 1; }
if find "$work" -name config.ini | grep -q .; then echo "config.ini was written"; exit 1; fi
echo "ok"
