#!/usr/bin/env bash
# The console window over the bundled game under a real X server (xvfb-run with a 1280x1024
# screen, the game's 1280x720 window from y 152): in the unpacked game Tab opens a dialog of
# 0.7 x the window, 896x717 in its middle, with the fifteen tabs, as the golden screenshot
# tests/app/golden/console_window.png (ImageMagick's compare, fuzz 2 %, within 1 % of the
# pixels); a capital E changes nothing, the letter e opens the "Lua Execute" page, a second Tab
# closes the window and the game is back. In the packed game Tab opens nothing. With
# UPDATE_GOLDEN=1 the window's screen becomes the new golden one.
#   player_console_window_test.sh <player> <game folder> <demo.qel> <golden folder>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") packed=$(realpath "$3") golden=$(realpath "$4")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/screen_waits.sh"
limit=$((1280 * 1024 / 100))
out="$work/out"
log="$work/data/quenvaline/messages.log"
mkdir -p "$work/data" "$work/config"

# The page's title, right of the 300-pixel tab bar.
title() { convert "$1" -crop 400x40+490+176 +repage "$2"; }
start() {
  xdotool mousemove 640 300
  XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$1" -nv -sc Hall >"$out" 2>&1 &
  pid=$!
  local deadline
  deadline=$(deadline_in 120)
  until grep -q "Time needed for preloading" "$log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "the player ended early"; cat "$out"; exit 1; }
    ((SECONDS < deadline)) || { echo "the game does not load"; explain_hang "$pid" "$out" "$log"; exit 1; }
    sleep 0.2
  done
  sleep 2
  steady game
}

start "$game/game.qed"
step "the unpacked game runs"
xdotool key Tab
changed_from "$work/game.png" "Tab" window
if [[ ${UPDATE_GOLDEN:-} == 1 ]]; then cp "$work/window.png" "$golden/console_window.png"; fi
near "$work/window.png" "$golden/console_window.png" || {
  cp "$work/window.png" "${TMPDIR:-/tmp}/player_console_window.png"
  echo "the window differs from the golden screenshot; kept as ${TMPDIR:-/tmp}/player_console_window.png"
  exit 1
}
# The dialog's plain face (#2B2B2B) along a row and a column through it: 0.7 x the 1280x1024
# window, from 192,153 to 1087,869.
#   span <shot> <geometry> <x or y>
span() {
  convert "$1" -crop "$2" +repage txt:- | awk -F'[,: ]+' -v axis="$3" '
    /#2B2B2B/ { v = axis == "x" ? $1 : $2; if (first == "") first = v; last = v }
    END { print first, last }'
}
read -r left right <<<"$(span "$work/window.png" 1280x1+0+700 x)"
read -r upper lower <<<"$(span "$work/window.png" 1x1024+900+0 y)"
((left >= 189 && left <= 195 && right >= 1084 && right <= 1090 && upper >= 150 && upper <= 157 &&
  lower >= 866 && lower <= 872)) || {
  echo "the dialog spans x $left..$right and y $upper..$lower, not 192..1087 and 153..869"; exit 1; }
step "Tab opens the console window"

xdotool key E
sleep 1
import -window root "$work/capital.png"
title "$work/capital.png" "$work/capital_title.png"
title "$work/window.png" "$work/overview_title.png"
within "$(compare -metric AE -fuzz 2% "$work/capital_title.png" "$work/overview_title.png" null: 2>&1 || true)" 20 ||
  { echo "a capital E changed the page"; exit 1; }
title "$work/window.png" "$work/overview_title.png"
xdotool key e
deadline=$(deadline_in 60)
until import -window root "$work/lua.png" && title "$work/lua.png" "$work/lua_title.png" &&
  ! within "$(compare -metric AE -fuzz 2% "$work/lua_title.png" "$work/overview_title.png" null: 2>&1 || true)" 100; do
  ((SECONDS < deadline)) || { echo "e did not change the page"; explain_hang "$pid" "$out" "$log"; exit 1; }
  check_watchdog "$pid" "$out" "$log"
  sleep 0.2
done
step "e opens Lua Execute"

xdotool key Tab
deadline=$(deadline_in 60)
until import -window root "$work/closed.png" && [[ -z $(span "$work/closed.png" 1280x1+0+700 x | tr -d ' ') ]]; do
  ((SECONDS < deadline)) || { echo "the second Tab leaves the window open"; exit 1; }
  sleep 0.2
done
step "a second Tab closes it"
stop_player

start "$packed"
xdotool key Tab
sleep 2
import -window root "$work/packed_tab.png"
[[ -z $(span "$work/packed_tab.png" 1280x1+0+700 x | tr -d ' ') ]] || { echo "Tab opened the window in the packed game"; exit 1; }
step "the packed game opens nothing"
stop_player
echo ok
