#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) ends without a signal on every way out
# that is not a quit: a game script's os.exit, at load or in a frame, ends the game in order
# ("config.ini" written) with the status it asked for; a window destroyed by another program
# ends the game with status 0 (hidden, it ends as a quit without focus does: the settings stay
# as they were); an X server that goes away (one of the test's own) ends
# the player with status 0 and a line in the log.
#   player_exits_test.sh <player> <the game's staged files>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2")
source "$(dirname "$0")/player_harness.sh"

# Starts a copy of the game with the given controller script ("-": the game's own); sets $case,
# $log and $pid.
#   start <controller script>
start() {
  case="$work/case$RANDOM"
  mkdir -p "$case/data" "$case/config"
  cp -r "$plain" "$case/game"
  [[ $1 == - ]] || printf '%s\n' "$1" >"$case/game/controller.lua"
  XDG_DATA_HOME="$case/data" XDG_CONFIG_HOME="$case/config" "$player" "$case/game/game.qed" -nv >"$case/out" 2>&1 &
  pid=$!
  log="$case/data/quenvaline/messages.log"
}

# Fails unless the player ($pid) ends with status; with "in-order", also unless it wrote its
# config as its shut-down does.
#   expect_end <what> <status> [in-order]
expect_end() {
  local deadline status=0
  deadline=$(deadline_in 60)
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || { echo "$1: the player did not end"; explain_hang "$pid" "$case/out" "$log"; exit 1; }
    check_watchdog "$pid" "$case/out" "$log"
    sleep 0.1
  done
  wait "$pid" || status=$?
  pid=
  [[ $status == "$2" ]] || { echo "$1: exit status $status, not $2"; cat "$case/out" "$log"; exit 1; }
  if [[ ${3:-} == in-order ]]; then
    grep -q '^GlobalVolume = ' "$case/config/quenvaline/config.ini" 2>/dev/null ||
      { echo "$1: the shut-down did not write the config"; cat "$case/out" "$log"; exit 1; }
  fi
  echo "$1: status $status"
}

# script, the status it asks for
exits=(
  "os.exit(3)|3"
  "os.exit(false)|1"
  "function leave() os.exit(true) end registerEventHandler('mainLoop', 'leave')|0"
  "function leave() os.exit(7, true) end registerEventHandler('mainLoop', 'leave')|7"
)
for entry in "${exits[@]}"; do
  IFS='|' read -r script status <<<"$entry"
  step "$script"
  start "$script"
  expect_end "$script" "$status" in-order
done

step "the window destroyed by another program"
start -
await "$log" "Orvex: 60 updates of the game behaviour" 120 "the game did not start"
window=$(xdotool search --pid "$pid" | head -1)
[[ -n $window ]] || { echo "the player's window was not found"; exit 1; }
xdotool windowclose "$window"
expect_end "the window destroyed" 0

step "the X server going away"
displays="$work/displays"
exec 5>"$displays"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
server=$!
exec 5>&-
deadline=$(deadline_in 30)
until [[ -s $displays ]]; do
  ((SECONDS < deadline)) || { echo "the test's X server did not start"; cat "$work/xvfb.log"; exit 1; }
  sleep 0.1
done
DISPLAY=":$(head -1 "$displays")" start -
await "$log" "Orvex: 60 updates of the game behaviour" 120 "the game did not start on the test's X server"
kill "$server"
expect_end "the X server gone" 0
grep -q "The connection to the X server is lost; the player ends." "$log" ||
  { echo "the log does not say why the player ended"; cat "$log"; exit 1; }
echo "ok"
