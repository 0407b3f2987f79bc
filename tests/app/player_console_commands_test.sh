#!/usr/bin/env bash
# The text console's commands change the running bundled game (xvfb-run with a 1280x1024
# screen, the game's 1280x720 from y 152), with the debug overlays switched on from the start
# (QUENVALINE_TEST_OVERLAYS, read by test builds): a lua-socket editor opens the console and
# runs lines. The way system's green outline and the interaction areas' red ones show over the
# hall; EXEC runs its chunk in the game's Lua state (its print reaches "messages.log"); SHOW
# SCENE Garden brings the garden's sky where the hall's wall was; CLEAR LOG leaves the log
# holding only the lines written after it, with no zero bytes where the old ones were.
#   player_console_commands_test.sh <player> <game folder>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2")
editor="$(dirname "$(realpath "$0")")/console_editor.lua"
source "$(dirname "$0")/player_harness.sh"
mkdir -p "$work/data" "$work/config"
log="$work/data/quenvaline/messages.log"
out="$work/stdout"
top=152
peer=
trap '[[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null; [[ -n $peer ]] && { kill -KILL "$peer" 2>/dev/null || true; }; rm -rf "$work"' EXIT

lua5.3 "$editor" "$work" \
  "Console;1|Char;EXEC print('console exec ' .. 6 * 7)|Down;13;0" \
  "Char;SHOW SCENE Garden|Down;13;0" \
  "Char;CLEAR LOG|Down;13;0|Char;EXEC print('after the clearing')|Down;13;0" >"$work/lua" 2>&1 &
peer=$!
await "$work/lua" "listening on" 10 "the Lua editor does not listen"
xdotool mousemove 640 $((top + 600))
QUENVALINE_TEST_OVERLAYS=interaction,waysystem XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  "$player" "$game" -nv -sc Hall -deb "127.0.0.1:$(sed -n '1s/listening on //p' "$work/lua")" >"$out" 2>&1 &
pid=$!
await "$work/lua" "^loaded" 120 "the Lua editor did not see the game loaded"

# The number of pixels of the game's picture within 10 % of the colour.
pixels_of() {
  convert "$1" -crop 1280x720+0+$top +repage "$work/game-area.png"
  local differ
  differ=$(compare -metric AE -fuzz 10% "$work/game-area.png" -size 1280x720 "xc:$2" null: 2>&1 || true)
  awk -v d="$differ" 'BEGIN { printf "%d", 1280 * 720 - d }'
}
# Waits until the screen has more than n pixels of the colour.
await_colour() {
  local deadline count
  deadline=$(deadline_in 60)
  while :; do
    import -window root "$work/shot.png"
    count=$(pixels_of "$work/shot.png" "$1")
    ((count > $2)) && return
    ((SECONDS < deadline)) || { echo "$3 ($count pixels of $1)"; explain_hang "$pid" "$out" "$log"; exit 1; }
    sleep 0.5
  done
}
send_step() {
  touch "$work/step-$1"
  await "$work/lua" "^sent $1" 10 "the editor did not send step $1"
}

await_colour "#00FF00" 400 "no way system drawn over the hall"
await_colour "#FF0000" 200 "no interaction areas drawn over the hall"
step "the overlays show over the hall"

send_step 1
await "$log" "console exec 42" 30 "EXEC did not run its chunk"
step "EXEC runs a chunk in the game's Lua state"

send_step 2
# The garden's sky is light blue where the hall's wall is brown.
await_colour "#8AC0E0" 20000 "SHOW SCENE Garden did not bring the garden"
step "SHOW SCENE changes the scene"

send_step 3
await "$log" "after the clearing" 30 "the line after CLEAR LOG is not in the log"
tr -d '\000' <"$log" | cmp -s - "$log" || { echo "CLEAR LOG left zero bytes in the log"; exit 1; }
! grep -q "console exec 42" "$log" || { echo "CLEAR LOG kept the old lines"; cat "$log"; exit 1; }
step "CLEAR LOG empties the log the player writes on"
kill -0 "$pid" || { echo "the player ended"; cat "$out"; exit 1; }
stop_player
echo "ok"
