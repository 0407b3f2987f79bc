#!/usr/bin/env bash
# The console window's Lua prompt over the bundled game under a real X server (xvfb-run with a
# 1280x1024 screen): Tab and e open "Lua Execute"; typed code run with Return prints "marker-42"
# once into messages.log, the prompt empties and the log view below it shows the new line; code
# that fails stays in the prompt and its error reaches the log; other keys run nothing, keypad
# Enter runs like Return. Then the Actions, Sounds, Animations, Textures, Lua Handlers, Frame
# Capture and Lua Errors pages each open in turn while the game runs on.
#   player_console_lua_test.sh <player> <game folder>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/screen_waits.sh"
limit=$((1280 * 1024 / 100))
out="$work/out"
log="$work/data/quenvaline/messages.log"
mkdir -p "$work/data" "$work/config"

# The page's two editors, right of the tab bar: the prompt at its top, the log view below.
prompt() { convert "$1" -crop 560x60+500+185 +repage "$2"; }
view() { convert "$1" -crop 560x300+500+520 +repage "$2"; }
# Pixels in which two crops differ.
apart() { compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 || true; }
logged() { grep -c -- "$1" "$log" || true; }
# Polls until the log view differs from the reference crop; it reads the log every 31 frames.
#   view_changed_from <reference.png> <what>
view_changed_from() {
  local deadline
  deadline=$(deadline_in 30)
  until import -window root "$work/now.png" && view "$work/now.png" "$work/now_view.png" &&
    ! within "$(apart "$work/now_view.png" "$1")" 30; do
    ((SECONDS < deadline)) || { echo "$2"; explain_hang "$pid" "$out" "$log"; exit 1; }
    check_watchdog "$pid" "$out" "$log"
    sleep 0.5
  done
}

xdotool mousemove 640 300
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$game/game.qed" -nv -sc Hall >"$out" 2>&1 &
pid=$!
await "$log" "Time needed for preloading" 120 "the game does not load"
steady game
step "the game runs"

xdotool key Tab
changed_from "$work/game.png" "Tab" window
xdotool key e
changed_from "$work/window.png" "e" page
prompt "$work/page.png" "$work/empty_prompt.png"
view "$work/page.png" "$work/first_view.png"
step "e opens Lua Execute"

xdotool type 'print("marker-" .. 6*7)'
xdotool key Return
await "$log" "marker-42" 30 "Return does not run the code"
view_changed_from "$work/first_view.png" "the log view did not grow"
steady ran
prompt "$work/ran.png" "$work/ran_prompt.png"
view "$work/ran.png" "$work/ran_view.png"
within "$(apart "$work/ran_prompt.png" "$work/empty_prompt.png")" 30 || { echo "the prompt kept the code"; exit 1; }
within "$(apart "$work/ran_view.png" "$work/first_view.png")" 30 && { echo "the log view did not grow"; exit 1; }
step "Return runs the code, empties the prompt and the view shows the log"

xdotool type 'error("boom")'
xdotool key Return
await "$log" "String content: error(\"boom\")" 30 "the failing code's error is not logged"
view_changed_from "$work/ran_view.png" "the error does not show in the view"
steady failed
prompt "$work/failed.png" "$work/failed_prompt.png"
view "$work/failed.png" "$work/failed_view.png"
within "$(apart "$work/failed_prompt.png" "$work/empty_prompt.png")" 30 && { echo "the failing code left the prompt"; exit 1; }
within "$(apart "$work/failed_view.png" "$work/ran_view.png")" 30 && { echo "the error does not show in the view"; exit 1; }
# The view has read the log twice since the first code ran, 31 frames and more apart.
[[ $(logged "marker-42") == 1 ]] || { echo "the code ran $(logged marker-42) times"; cat "$log"; exit 1; }
step "failing code stays and its error shows; the first code ran once"

# The failed code and its line break go; then keys that do not run.
xdotool key --repeat 20 --delay 20 BackSpace
xdotool type 'print("pad-" .. 1+1)'
xdotool key Right space F2 Left
sleep 3
[[ $(logged "pad-2") == 0 ]] || { echo "a key other than Return ran the code"; exit 1; }
xdotool key KP_Enter
await "$log" "pad-2" 30 "keypad Enter does not run the code"
step "other keys run nothing, keypad Enter runs"

# The other new pages open over the running game, the error page on the error logged above.
tab_y() { echo $((189 + 15 * $1)); }
for tab in 7 8 9 10 12 14; do
  xdotool mousemove 221 "$(tab_y "$tab")" click 1
  sleep 1
  steady "tab_$tab"
  # The previews show their first row once it is selected.
  if ((tab == 9 || tab == 10)); then
    xdotool mousemove 520 195 click 1
    changed_from "$work/tab_$tab.png" "the first row of tab $tab" "preview_$tab"
  fi
done
xdotool mousemove 221 "$(tab_y 13)" click 1
changed_from "$work/tab_14.png" "the Lua Errors tab" errors
step "the monitor, preview, handler and error pages open"
# The pages took seconds of frames, in which keypad Enter's code would have run again.
[[ $(logged "pad-2") == 1 ]] || { echo "keypad Enter ran the code $(logged pad-2) times"; exit 1; }
stop_player
echo ok
