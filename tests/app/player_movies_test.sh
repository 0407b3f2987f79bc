#!/usr/bin/env bash
# The bundled game's movies under a real X server (xvfb-run, 1280x1024, the game's 1280x720
# from y 152): the intro's colour bars show at the start, probed at seven points against the
# frame ffmpeg takes one second in; after it the first scene equals its golden screenshot;
# with "-nv" no bars ever show and the same first scene comes. In the garden the gate's looping
# movie stays drawn at its offset (1000, 76) and scale 1.5, probed against its own frame scaled.
#   player_movies_test.sh <player> <demo.qel> <the game's staged files> <golden folder>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") files=$(realpath "$3") golden=$(realpath "$4")
source "$(dirname "$0")/player_harness.sh"
# Mesa's driver is preloaded for the player's leak check alone: it slows every screenshot down
# so much that the two seconds of the intro would pass between two of them.
preload=${LD_PRELOAD:-}
unset LD_PRELOAD
top=152
limit=$((1280 * 1024 / 100))

ffmpeg -v error -ss 1 -i "$files/movies/intro.mkv" -frames:v 1 "$work/intro.png"
ffmpeg -v error -i "$files/movies/sign.mkv" -frames:v 1 -vf scale=240:135 "$work/sign.png"

# "x,y" points of a picture moved by (dx, dy), each as "r g b" on a line, in one pass.
colours() {
  local picture="$1" dx="$2" dy="$3" point format=
  shift 3
  for point in "$@"; do
    local at="p{$((${point%,*} + dx)),$((${point#*,} + dy))}"
    format+="%[fx:int(255*$at.r)] %[fx:int(255*$at.g)] %[fx:int(255*$at.b)]\n"
  done
  convert "$picture" -format "$format" info:
}
# The screen shows the reference's points, each channel within 24 (YUV conversions differ).
shows() {
  local shot="$1" reference="$2" dx="$3" dy="$4"
  shift 4
  [[ -e $shot ]] || return 1
  paste <(colours "$shot" "$dx" "$dy" "$@") <(colours "$reference" 0 0 "$@") |
    awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < -24 || d > 24) exit 1 } }'
}
bars=(90,300 270,300 450,300 640,300 820,300 1000,300 1190,300)
sign=(30,20 60,40 120,60 200,30 40,110 150,120)

start() {
  home="$work/home$RANDOM"
  mkdir -p "$home/data" "$home/config"
  LD_PRELOAD="$preload" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" "$player" "$game" "$@" >"$home/stdout" 2>&1 &
  pid=$!
  log="$home/data/quenvaline/messages.log" out="$home/stdout"
}

alive() {
  kill -0 "$pid" 2>/dev/null || { echo "the player ended early"; cat "$out" "$log"; exit 1; }
  check_watchdog "$pid" "$out" "$log"
}

# Polls until the first scene shows; with "no-bars", fails once the intro's bars show.
await_first_scene() {
  local deadline=$(deadline_in 90) shot="$work/shot.png"
  while :; do
    alive
    import -window root "$shot"
    if [[ ${1:-} == no-bars ]] && shows "$shot" "$work/intro.png" 0 "$top" "${bars[@]}"; then
      echo "the intro showed although -nv was given"
      exit 1
    fi
    awk -v d="$(difference "$shot" "$golden/first_scene.png")" -v l="$limit" 'BEGIN { exit !(d + 0 <= l) }' && return
    ((SECONDS < deadline)) || { cp "$shot" "${TMPDIR:-/tmp}/player_movies_first_scene.png"; echo "no first scene"; exit 1; }
    sleep 0.2
  done
}

step "the intro"
# Screen dumps as fast as xwd takes them, looked at afterwards: on a loaded machine a
# screenshot through ImageMagick can take longer than the intro.
start -sc Hall
deadline=$(deadline_in 90)
until grep -qs "Time needed for loading game" "$log"; do
  alive
  ((SECONDS < deadline)) || { echo "the game did not load"; explain_hang "$pid" "$out" "$log"; exit 1; }
  sleep 0.1
done
# The intro starts right after that line and lasts two seconds.
dumps_end=$(deadline_in 5) n=0
while ((SECONDS < dumps_end)); do
  alive
  xwd -root -silent >"$work/dump$n.xwd"
  n=$((n + 1))
done
seen=
for ((i = 0; i < n; i++)); do
  convert "xwd:$work/dump$i.xwd" "$work/shot.png"
  rm "$work/dump$i.xwd"
  if shows "$work/shot.png" "$work/intro.png" 0 "$top" "${bars[@]}"; then seen=yes; break; fi
done
[[ -n $seen ]] || { echo "the intro's bars never showed in $n screen dumps"; exit 1; }
step "after the intro"
await_first_scene
stop_player

step "-nv"
start -nv -sc Hall
await_first_scene no-bars
stop_player

step "the gate's movie"
start -nv -sc Garden
deadline=$(deadline_in 90)
until shows "$work/sign_shot.png" "$work/sign.png" 1000 $((top + 76)) "${sign[@]}"; do
  alive
  ((SECONDS < deadline)) || { cp "$work/sign_shot.png" "${TMPDIR:-/tmp}/player_movies_sign.png"; echo "the gate's movie never showed"; exit 1; }
  sleep 0.2
  import -window root "$work/sign_shot.png"
done
# It loops: three of its one-second rounds later it is still drawn.
sleep "$(scaled 3)"
import -window root "$work/sign_shot.png"
shows "$work/sign_shot.png" "$work/sign.png" 1000 $((top + 76)) "${sign[@]}" || { echo "the gate's movie ended"; exit 1; }
stop_player
echo "ok"
