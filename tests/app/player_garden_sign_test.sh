#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) shows the bundled game's garden sign:
# its board, a colour-keyed sprite of the game, on screen as ImageMagick draws the picture keyed
# over the garden, and the lettering that "controller.lua" draws on it from the board's sprite.
# Then "-net" without an editor: the log says the editor is missing and the game loads from its
# own files, to the golden first scene.
#   player_garden_sign_test.sh <player> <demo.qel> <game stage folder> <golden folder>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") stage=$(realpath "$3") golden=$(realpath "$4")
source "$(dirname "$0")/player_harness.sh"
top=152  # the game's first row on the screen
board=120x44+90+$((top + 386))

start() {
  mkdir -p "$work/data" "$work/config"
  xdotool mousemove 640 $((top + 150))
  XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$game" -nv "$@" >"$work/stdout" 2>&1 &
  pid=$!
  out="$work/stdout" log="$work/data/quenvaline/messages.log"
}

shows() { await_screen player_garden_sign "$@"; }
within() { awk -v d="$1" -v low="$2" -v high="$3" 'BEGIN { exit !(d + 0 >= low && d + 0 <= high) }'; }

# The board as ImageMagick keys the sign's magenta out over the garden.
convert "$stage/gfx/garden.png" -crop 120x44+90+386 +repage \( "$stage/gfx/sign.png" -transparent "#ff00ff" \) \
  -composite "$work/board.png"
convert "$work/board.png" -crop 120x6+0+0 +repage "$work/board_top.png"
convert -size 120x44 "xc:#ff00ff" "$work/magenta.png"
# Keyed out: its top rows, corners included, as ImageMagick has them; lettered: its middle
# differs by the text's pixels; and nowhere a pixel of the key colour.
sign_shown() {
  convert "$shot" -crop "$board" +repage "$work/shown.png"
  convert "$work/shown.png" -crop 120x6+0+0 +repage "$work/shown_top.png"
  within "$(difference "$work/shown_top.png" "$work/board_top.png")" 0 0 &&
    within "$(difference "$work/shown.png" "$work/board.png")" 150 3000 &&
    within "$(compare -metric AE -fuzz 20% "$work/shown.png" "$work/magenta.png" null: 2>&1 || true)" $((120 * 44)) $((120 * 44))
}

start -sc Garden
shows sign sign_shown
grep -i "error" "$log" && { echo "errors logged"; exit 1; }
stop_player

limit=$((1280 * 1024 / 100))
first_scene() { within "$(difference "$shot" "$golden/first_scene.png")" 0 "$limit"; }
rm -rf "$work/data" "$work/config"
start -net -sc Hall
shows first_scene first_scene
grep -q 'The switch "net" asks for the editor.s game files, but no editor is connected' "$log" ||
  { echo "the log does not say that the editor is missing"; cat "$log"; exit 1; }
stop_player
echo "ok"
