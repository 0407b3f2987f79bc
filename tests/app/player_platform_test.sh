#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run), in a window, with the window and
# cursor commands. The bundled game's key C warps the cursor to the middle of its scene
# (xdotool). Then a copy of the game whose
# "controller.lua" sets the title "Titel 2", the brightness 50 and the window size 640 x 480,
# and, once the letterboxed frame is in place, warps the cursor to the game position (100, 50):
# the title, the size (xwininfo), the brightness read back and the cursor's place (the window's
# origin plus the scaled position and the letterbox's offset) are checked.
set -euo pipefail
player=$(realpath "$1") demo=$(realpath "$2") plain=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
log="$work/data/quenvaline/messages.log"

# Starts the player on the game file and waits for its window ($window).
start() {
  mkdir -p "$work/data" "$work/config"
  LANG=de_DE.UTF-8 XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$1" -nv -w >"$work/out" 2>&1 &
  pid=$!
  step "awaiting the window"
  window=$(timeout "$(scaled 90)" xdotool search --sync --onlyvisible --class quenvaline | head -n 1 || true)
  [[ -n $window ]] || { echo "no window"; explain_hang "$pid" "$work/out" "$log"; exit 1; }
}

# Until the command's output equals the text, or the player fails.
until_equal() {
  local what="$1" expected="$2" deadline=$(deadline_in 60) got=
  shift 2
  step "awaiting $what"
  while :; do
    kill -0 "$pid" 2>/dev/null || { echo "$what: the player ended early"; cat "$work/out" "$log"; exit 1; }
    check_watchdog "$pid" "$work/out" "$log"
    got=$("$@" 2>/dev/null || true)
    [[ $got == "$expected" ]] && return
    ((SECONDS < deadline)) || { echo "$what: '$got', not '$expected'"; explain_hang "$pid" "$work/out" "$log"; exit 1; }
    sleep 0.2
  done
}

title() { LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
origin() { xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'; }
size() { xwininfo -id "$window" | awk '/^  Width/ { w = $NF } /^  Height/ { h = $NF } END { print w "x" h }'; }
mouse() { xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/'; }
offset() { read -r x y < <(origin); echo "$((x + $1)) $((y + $2))"; }

start "$demo"
xdotool mousemove 10 10
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key c
until_equal "the demo's centred cursor" "$(offset 640 360)" mouse
stop_player

seen="$work/data/quenvaline/seen.txt"  # the player's data folder: a game writes nowhere else
cp -r "$plain" "$work/game"
cat >"$work/game/controller.lua" <<LUA
local out = io.open('$seen', 'w')
local frames, warped = 0, false
function platformFrame()
  frames = frames + 1
  if frames == 2 then
    setWindowTitle('Titel 2')
    setWindowBrightness(50)
    out:write('brightness ', getWindowBrightness(), '\n')
    setWindowSize({x = 640, y = 480})
  end
  local shown = getProperty('display_resolution')
  if not warped and shown.height == 360 then
    warped = true
    setCursorPos({x = 100, y = 50})
    out:write('warped ', shown.x, ' ', shown.y, '\n')
  end
  out:flush()
end
registerEventHandler('mainLoop', 'platformFrame')
LUA
start "$work/game/game.qed"
until_equal "the script's title" "Titel 2" title
until_equal "the window's size" "640x480" size
until_equal "what the script saw" "$(printf 'brightness 50\nwarped 0 60')" cat "$seen"
# 640 of 1280 wide and 360 of 720 high, 60 pixels down: (100, 50) is (50, 25 + 60).
until_equal "the warped cursor" "$(offset 50 85)" mouse
stop_player
echo "ok"
