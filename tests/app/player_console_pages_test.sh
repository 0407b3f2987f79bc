#!/usr/bin/env bash
# The console window's pages over a copy of the bundled game under a real X server (xvfb-run with
# a 1280x1024 screen): Tab opens the window, a click on "Scenes" shows the scene list, the search
# "a" keeps Hall and Garden, a double click on Garden changes to it, and the screen is the golden
# screenshot tests/app/golden/console_scenes_page.png (ImageMagick's compare, fuzz 2 %, within
# 1 % of the pixels). On the "Conditions" page, which lists the garden's condition GateOpen, a
# click on the condition and one on "true" make it true: a main-loop hook of the copy's
# "controller.lua" writes each value it sees into a file. Back on the "Overview" page, "display
# interaction area" and "always show stats" switched on and the window closed: the bar stays on
# the game's screen and the interaction areas are outlined. With UPDATE_GOLDEN=1 the screen after
# the double click becomes the new golden one.
#   player_console_pages_test.sh <player> <game folder> <golden folder>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") golden=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/screen_waits.sh"
limit=$((1280 * 1024 / 100))
out="$work/out"
log="$work/data/quenvaline/messages.log"
gate="$work/data/quenvaline/gate.txt"  # the player's data folder: a game writes nowhere else
mkdir -p "$work/data" "$work/config"
cp -r "$plain" "$work/game"
cat >>"$work/game/controller.lua" <<LUA
local gateSeen
function consolePagesGate()
  local open = tostring(system.getCondition(getObject('Conditions[GateOpen]')))
  if open == gateSeen then return end
  gateSeen = open
  local out = io.open('$gate', 'a')
  out:write(open, '\n')
  out:close()
end
registerEventHandler('mainLoop', 'consolePagesGate')
LUA

click() { xdotool mousemove "$1" "$2" click 1; }

xdotool mousemove 640 300
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$work/game/game.qed" -nv -sc Hall >"$out" 2>&1 &
pid=$!
await "$gate" "^false" 120 "the game does not run the condition's hook"
steady game
step "the game runs, its gate closed"

xdotool key Tab
changed_from "$work/game.png" "Tab" window
click 221 219
changed_from "$work/window.png" "the Scenes tab" scenes
click 525 193
xdotool type a
sleep 1
# The second release within the double-click time, at the same place.
xdotool mousemove 528 237 click --repeat 2 --delay 150 1
changed_from "$work/scenes.png" "the double click on Garden" garden
if [[ ${UPDATE_GOLDEN:-} == 1 ]]; then cp "$work/garden.png" "$golden/console_scenes_page.png"; fi
near "$work/garden.png" "$golden/console_scenes_page.png" || {
  cp "$work/garden.png" "${TMPDIR:-/tmp}/player_console_scenes_page.png"
  echo "the garden differs from the golden screenshot; kept as ${TMPDIR:-/tmp}/player_console_scenes_page.png"
  exit 1
}
step "a double click on the second scene found by the search changes to it"

click 233 280
changed_from "$work/garden.png" "the Conditions tab" conditions
click 559 241
sleep 1
click 1058 191
await "$gate" "^true" 30 "a click on true leaves the gate closed"
step "true on the Conditions page opens the gate"

xdotool key Tab
changed_from "$work/conditions.png" "Tab closing the window" closed
xdotool key Tab
changed_from "$work/closed.png" "Tab opening it again" reopened
click 229 189
changed_from "$work/reopened.png" "the Overview tab" overview
click 508 255
click 508 278
sleep 1
xdotool key Tab
changed_from "$work/overview.png" "Tab after two switches" switched
# Pixels of the region that differ from the game's screen before the switches.
differing() { compare -metric AE -fuzz 2% "$work/closed.png[$1]" "$work/switched.png[$1]" null: 2>&1 || true; }
# The statistics bar stays over the game's screen; the interaction areas of the verb and
# inventory buttons (a still part of the screen) are outlined.
within "$(differing 160x24+0+0)" 200 && { echo "always show stats: no bar after Tab"; exit 1; }
within "$(differing 1280x100+0+772)" 500 && { echo "display interaction area: no outline drawn"; exit 1; }
step "the Overview page's switches keep the statistics bar and draw the interaction areas"
stop_player
echo ok
