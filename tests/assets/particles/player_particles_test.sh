#!/usr/bin/env bash
# The player shows the bundled game's garden glow under a real X server (xvfb-run with a
# 1280x1024 screen, on which the game's 1280x720 shows from y 152): around the emitter the
# screen is brighter than the garden without particles (tests/app/golden/start_scene.png) in
# many pixels, the rest of the screen is as it was, and the description was read cleanly.
#   player_particles_test.sh <player> <demo.qel> <the garden without particles>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") plain=$(realpath "$3")
source "$(dirname "$0")/../../app/player_harness.sh"
top=152
# The emitter's circle: centre (900, 490) of the game, radius 50 and the largest glow.
region="160x160+820+$((top + 410))"

mkdir -p "$work/data" "$work/config"
xdotool mousemove 640 $((top + 150))
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$game" -sc Garden >"$work/stdout" 2>&1 &
pid=$!
log="$work/data/quenvaline/messages.log"
convert "$plain" -crop "$region" +repage "$work/plain_region.png"
mask="rectangle 820,$((top + 410)) 979,$((top + 569))"
convert "$plain" -fill black -draw "$mask" "$work/plain_rest.png"
deadline=$(deadline_in 90)
while :; do
  kill -0 "$pid" 2>/dev/null || { echo "the player ended early"; cat "$work/stdout" "$log"; exit 1; }
  check_watchdog "$pid" "$work/stdout" "$log"
  import -window root "$work/shot.png"
  # Outside the glow the garden is as it was, within the fuzz of the player's own screenshot test.
  convert "$work/shot.png" -fill black -draw "$mask" "$work/rest.png"
  rest=$(difference "$work/rest.png" "$work/plain_rest.png")
  convert "$work/shot.png" -crop "$region" +repage "$work/region.png"
  glow=$(difference "$work/region.png" "$work/plain_region.png")
  # Added light: the region is brighter on the whole.
  brighter=$(convert "$work/region.png" "$work/plain_region.png" -format "%[fx:u.mean - v.mean]" info: | head -n 1)
  awk -v r="$rest" -v d="$glow" -v b="$brighter" 'BEGIN { exit !(r + 0 <= 13107 && d >= 300 && b > 0.01) }' && break
  if ((SECONDS >= deadline)); then
    cp "$work/shot.png" "${TMPDIR:-/tmp}/player_particles.png"
    echo "no glow in the garden: $rest pixels differ outside the emitter, $glow inside, brighter by" \
      "$brighter (the screen is kept as ${TMPDIR:-/tmp}/player_particles.png)"
    cat "$log"
    exit 1
  fi
  sleep 0.5
done
grep -q "no field\|no emittertype\|Failed to run string" "$log" && { echo "the description was not read cleanly"; cat "$log"; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || { echo "exit status $status after the terminate signal"; cat "$work/stdout"; exit 1; }
echo "ok"
