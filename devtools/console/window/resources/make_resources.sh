#!/usr/bin/env bash
# The developer tools' resources beside the player: the console's skin with its icons and
# cursor drawn by ImageMagick, and the code font DejaVu Sans Mono.
#   make_resources.sh <source folder> <devtools folder> <convert> <font folder>
set -euo pipefail
src=$1 out=$2 convert=$3 fonts=$4
skin="$out/skins/0"
mkdir -p "$skin/png" "$out/skins/lua"
cp "$src/skin.css" "$src/skin.xml" "$skin/"
cp "$fonts/DejaVuSans.ttf" "$skin/"
cp "$fonts/DejaVuSansMono.ttf" "$out/skins/lua/"
icon() { "$convert" -size 16x16 xc:none "$@"; }
icon -fill '#40c040' -draw 'polygon 3,2 13,8 3,14' "$skin/play.png"
icon -fill '#d0d0d0' -draw 'rectangle 3,2 6,13' -draw 'rectangle 9,2 12,13' "$skin/pause.png"
icon -fill '#c04040' -draw 'rectangle 3,3 12,12' "$skin/stop.png"
icon -fill '#40c040' -draw 'circle 8,8 8,2' "$skin/condition-true.png"
icon -fill '#c04040' -draw 'circle 8,8 8,2' "$skin/condition-false.png"
icon -fill none -stroke '#e0e0e0' -strokewidth 2 -draw 'line 2,14 14,2' "$skin/condition-linked.png"
"$convert" -size 16x20 xc:none -fill white -stroke black -strokewidth 1 \
  -draw 'polygon 1,1 1,17 5,13 8,19 10,18 7,12 12,12' "$skin/cursor.png"
