#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) shows the bundled game's night view:
# the first scene as its golden screenshot, then the key N tints the frame through the game
# shader its "controller.lua" compiles, and the screen equals the golden screenshot with red
# times 0.5 and green times 0.625 (ImageMagick) within a fuzz of 3 % a pixel and at most 1 % of
# the pixels differing; N again shows the scene untinted, and a terminate signal ends the
# player cleanly.
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") golden=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
limit=$((1280 * 1024 / 100))

mkdir -p "$work/data" "$work/config"
xdotool mousemove 640 300
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$game" -nv -sc Hall >"$work/out" 2>&1 &
pid=$!
log="$work/data/quenvaline/messages.log"

# Polls the screen until it shows the expected picture.
shows() {
  local name="$1" expected="$2" shot="$work/$1.png" deadline=$(deadline_in 90) ae=
  step "awaiting $name"
  while :; do
    kill -0 "$pid" 2>/dev/null || { echo "$name: the player ended early"; cat "$work/out" "$log"; exit 1; }
    check_watchdog "$pid" "$work/out" "$log"
    import -window root "$shot"
    ae=$(difference "$shot" "$expected")
    awk -v d="$ae" -v limit="$limit" 'BEGIN { exit !(d + 0 <= limit) }' && return
    ((SECONDS < deadline)) || {
      cp "$shot" "${TMPDIR:-/tmp}/player_shader_$name.png"
      echo "$name: the screen differs from $expected in $ae pixels (at most $limit); kept as" \
        "${TMPDIR:-/tmp}/player_shader_$name.png"
      explain_hang "$pid" "$work/out" "$log"
      exit 1
    }
    sleep 0.3
  done
}

convert "$golden/first_scene.png" -channel R -evaluate multiply 0.5 -channel G -evaluate multiply 0.625 +channel \
  "$work/night_expected.png"
shows first_scene "$golden/first_scene.png"
window=$(timeout "$(scaled 60)" xdotool search --sync --onlyvisible --class quenvaline | head -n 1 || true)
[[ -n $window ]] && xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key n
shows night "$work/night_expected.png"
xdotool key n
shows day "$golden/first_scene.png"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || { echo "exit status $status after the terminate signal"; cat "$work/out"; exit 1; }
echo "ok"
