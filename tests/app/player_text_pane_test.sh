#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) shows the bundled game's text pane:
# after the first scene (its golden screenshot), the key T shows every text of the game in the
# pane that "controller.lua" makes, drawn over the scene in its rectangle while the rest of the
# screen stays the golden one; the wheel over the pane scrolls its lines, and a terminate signal
# ends the player cleanly.
#   player_text_pane_test.sh <player> <demo.qel> <golden folder>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") golden=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
# The pane of game rectangle (860, 110, 400, 340) on the screen, below the letterbox bar.
pane=400x340+860+262
limit=$((1280 * 1024 / 100))

mkdir -p "$work/data" "$work/config"
xdotool mousemove 640 300
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$game" -nv -sc Hall >"$work/out" 2>&1 &
pid=$!
out="$work/out"
log="$work/data/quenvaline/messages.log"

# The screen with the pane's rectangle blacked out, and the rectangle alone.
outside() { convert "$1" -fill black -draw "rectangle 860,262 1259,601" "$2"; }
inside() { convert "$1" -crop "$pane" +repage "$2"; }
outside "$golden/first_scene.png" "$work/golden_outside.png"
inside "$golden/first_scene.png" "$work/golden_inside.png"

await() { await_screen player_text_pane "$@"; }
within() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d + 0 <= limit) }'; }
# The outside is the golden one; the inside differs from the reference in more than 2 % of its
# pixels.
pane_shown() {
  local reference="$1"
  outside "$shot" "$work/outside.png"
  inside "$shot" "$work/inside.png"
  within "$(difference "$work/outside.png" "$work/golden_outside.png")" "$limit" &&
    ! within "$(difference "$work/inside.png" "$reference")" $((400 * 340 / 50))
}
first_scene() { within "$(difference "$shot" "$golden/first_scene.png")" "$limit"; }

await first_scene first_scene
window=$(timeout "$(scaled 60)" xdotool search --sync --onlyvisible --class quenvaline | head -n 1 || true)
[[ -n $window ]] && xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key t
await pane pane_shown "$work/golden_inside.png"
cp "$work/inside.png" "$work/pane_top.png"
xdotool mousemove 1060 430
xdotool click 5 click 5
await scrolled pane_shown "$work/pane_top.png"
grep -i "scroll pane\|lua" "$log" | grep -i "error" && { echo "errors logged"; exit 1; }
stop_player
echo "ok"
