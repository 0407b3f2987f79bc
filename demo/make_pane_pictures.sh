#!/usr/bin/env bash
# The pictures of the demo's text pane: the panel's nine-patch background, the scroll bar's thumb
# and its two buttons. Scripts name files beside the game, not inside its container.
#   make_pane_pictures.sh <folder>   (CONVERT names ImageMagick's convert)
set -euo pipefail
png=(-define png:exclude-chunks=date,time)
mkdir -p "$1"
cd "$1"
"$CONVERT" -size 32x32 xc:none -fill "#182028e8" -stroke "#d0a040" -strokewidth 2 \
  -draw "roundrectangle 1,1 30,30 7,7" "${png[@]}" bg.png
"$CONVERT" -size 16x24 xc:none -fill "#d0a040" -draw "roundrectangle 2,0 13,23 5,5" "${png[@]}" thumb.png
"$CONVERT" -size 16x24 xc:none -fill "#f0d060" -draw "roundrectangle 2,0 13,23 5,5" "${png[@]}" thumb_lit.png
"$CONVERT" -size 16x16 xc:none -fill "#d0a040" -draw "polygon 8,3 14,13 2,13" "${png[@]}" up.png
"$CONVERT" -size 16x16 xc:none -fill "#d0a040" -draw "polygon 2,3 14,3 8,13" "${png[@]}" down.png
