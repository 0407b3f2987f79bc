#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) in the bundled game's garden: the S key
# reaches the game's Orvex GameBehaviour, which hands it to the ObjectBehaviour it attached to
# the garden sign, whose Update slides the sign 60 pixels to the right and, at the next press,
# back. The screen shows the board's right end over the garden beside it, then the bare garden
# there again.
#   player_sign_swing_test.sh <player> <demo.qel> <game stage folder>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") stage=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
top=152  # the game's first row on the screen
mkdir -p "$work/data" "$work/config"
xdotool mousemove 640 $((top + 150))
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$game" -nv -sc Garden >"$work/stdout" 2>&1 &
pid=$!
out="$work/stdout" log="$work/data/quenvaline/messages.log"

# 50 pixels right of the board: the bare garden, and the board's right end once it slid there
# (the sign's magenta keyed out, as ImageMagick composes it).
strip=50x44+220+$((top + 386))
convert "$stage/gfx/garden.png" -crop 50x44+220+386 +repage "$work/garden.png"
convert "$work/garden.png" \( "$stage/gfx/sign.png" -crop 50x44+70+0 +repage -transparent "#ff00ff" \) \
  -composite "$work/board_end.png"
shows() {  # picture: the strip on the screen is it
  convert "$shot" -crop "$strip" +repage "$work/seen.png"
  (($(difference "$work/seen.png" "$1") <= 20))
}
at_rest() { shows "$work/garden.png"; }
slid() { shows "$work/board_end.png"; }

await_screen player_sign_swing at_rest at_rest
xdotool key s
await_screen player_sign_swing slid slid
xdotool key s
await_screen player_sign_swing back at_rest
grep -i "error\|warning" "$log" && { echo "errors logged"; exit 1; }
stop_player
echo "ok"
