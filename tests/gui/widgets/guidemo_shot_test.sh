#!/bin/sh
# The widget gallery after the replayed input of widgets.txt against its golden picture under
# a real X server, and the grey of the disabled bitmap probed pixel by pixel.
# Usage: guidemo_shot_test.sh GUIDEMO TEST_DIR [MAX_DIFFERENT_PIXELS]
set -eu
guidemo=$1
here=$2
limit=${3:-400}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Loaded first, Mesa's driver outlives the exit's leak check, which then tells its own
# allocations apart.
preload=
for library in /usr/lib/*/dri/swrast_dri.so /usr/lib/*/libEGL_mesa.so.0 /usr/lib/*/libGLX_mesa.so.0; do
  [ -e "$library" ] && preload="$preload $library"
done
xvfb-run -a env SDL_VIDEODRIVER=x11 LD_PRELOAD="$preload" \
  ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 \
  LSAN_OPTIONS=suppressions="$(dirname "$0")/../../app/x11_leaks.supp" \
  "$guidemo" --events "$here/widgets.txt" --shot "$out/shot.png" --picture "$here/fixtures/icon.png"

different=$(compare -metric AE -fuzz 2% "$out/shot.png" "$here/goldens/widgets.png" "$out/diff.png" 2>&1 || true)
echo "pixels that differ from the golden: $different (at most $limit)"
if ! [ "$different" -le "$limit" ] 2>/dev/null; then
  cp "$out/shot.png" "${TMPDIR:-/tmp}/guidemo_shot_failed.png"
  echo "FAIL: the shot is kept in ${TMPDIR:-/tmp}/guidemo_shot_failed.png"
  exit 1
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
