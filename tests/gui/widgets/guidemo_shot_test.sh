#!/bin/sh
# A guidemo scene after its replayed input against its golden picture under a real X server:
# the gallery (widgets.txt, widgets.png) with the grey of the disabled bitmap probed pixel by
# pixel, or the dialogs (dialogs.txt, dialogs.png) with the colour popup's square against the
# same gradients made by ImageMagick.
# Usage: guidemo_shot_test.sh GUIDEMO TEST_DIR [gallery|dialogs] [MAX_DIFFERENT_PIXELS]
set -eu
guidemo=$1
here=$2
scene=${3:-gallery}
limit=${4:-400}
name=widgets
[ "$scene" = dialogs ] && name=dialogs
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Loaded first, Mesa's driver outlives the exit's leak check, which then tells its own
# allocations apart.
preload=
for library in /usr/lib/*/dri/swrast_dri.so /usr/lib/*/libEGL_mesa.so.0 /usr/lib/*/libGLX_mesa.so.0; do
  [ -e "$library" ] && preload="$preload $library"
done
"$(dirname "$0")/../../support/xvfb_run.sh" -a env SDL_VIDEODRIVER=x11 LD_PRELOAD="$preload" \
  ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 \
  LSAN_OPTIONS=suppressions="$(dirname "$0")/../../app/x11_leaks.supp" \
  "$guidemo" --scene "$scene" --events "$here/$name.txt" --shot "$out/shot.png" --picture "$here/fixtures/icon.png"

different=$(compare -metric AE -fuzz 2% "$out/shot.png" "$here/goldens/$name.png" "$out/diff.png" 2>&1 || true)
echo "pixels that differ from the golden: $different (at most $limit)"
if ! [ "$different" -le "$limit" ] 2>/dev/null; then
  cp "$out/shot.png" "${TMPDIR:-/tmp}/guidemo_shot_failed.png"
  echo "FAIL: the shot is kept in ${TMPDIR:-/tmp}/guidemo_shot_failed.png"
  exit 1
fi

if [ "$scene" = dialogs ]; then
  # The popup's square at (20, 360) after the replayed picks: the hue 0.1 of the bar (rgb
  # 255 0 153) mixed from white at the left, times a white-to-black ramp from the top; only its
  # two markers may differ.
  convert -size 200x200 "gradient:rgb(255,0,153)-white" -rotate 90 "$out/across.png"
  convert -size 200x200 gradient:white-black "$out/down.png"
  convert "$out/across.png" "$out/down.png" -compose multiply -composite "$out/square.png"
  convert "$out/shot.png" -crop 200x200+20+360 +repage "$out/shot_square.png"
  markers=$(compare -metric AE -fuzz 3% "$out/shot_square.png" "$out/square.png" "$out/square_diff.png" 2>&1 || true)
  echo "pixels of the square that differ from ImageMagick's: $markers (at most 16)"
  if ! [ "$markers" -le 16 ] 2>/dev/null; then
    cp "$out/shot.png" "${TMPDIR:-/tmp}/guidemo_shot_failed.png"
    echo "FAIL: the square is not the gradients' product"
    exit 1
  fi
  echo "PASS"
  exit 0
fi

pixel() { convert "$out/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }
# Each quadrant of the picture: the enabled bitmap in colour (column 1), the disabled one grey
# (column 4) and darker than the quadrant's grey at full opacity over the dark backdrop.
for offset in "3 3" "15 3" "3 15" "15 15"; do
  set -- $offset
  set -- $(pixel $((12 + $1)) $((172 + $2))) $(pixel $((402 + $1)) $((172 + $2)))
  r=$1 g=$2 b=$3 gr=$4 gg=$5 gb=$6
  full=$(((r + g + b) / 3))
  if [ "$r" = "$g" ] && [ "$g" = "$b" ]; then echo "FAIL: the enabled picture is grey ($r $g $b)"; exit 1; fi
  spread=$(( (gr > gg ? gr - gg : gg - gr) + (gg > gb ? gg - gb : gb - gg) ))
  if [ "$spread" -gt 2 ]; then echo "FAIL: the disabled picture is not grey ($gr $gg $gb)"; exit 1; fi
  if [ "$gr" -ge "$full" ] || [ "$gr" -le $((full / 4)) ]; then
    echo "FAIL: the disabled grey $gr is not at half opacity of $full"
    exit 1
  fi
done
echo "PASS"
