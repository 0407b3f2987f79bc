#!/usr/bin/env bash
# The player plays the bundled game under a real X server (xvfb-run with a 1280x1024 screen, on
# which the game's 1280x720 shows from y 152): the screen equals each golden screenshot in
# tests/app/golden within a fuzz of 3 % a pixel and at most 1 % of the pixels differing
# (ImageMagick's "compare -metric AE"). It checks the first scene, the hero after a real click
# on the floor, the garden after a click on the hall's door, the garden that "-sc" starts in,
# the window that "-w" opens with the game's icon, and the screen at saving into bookmark 1 again after walking on and
# loading it (and after "-s 1" starts in that bookmark). Each screen is polled for up to a bounded time, so a slow machine only takes longer.
# With UPDATE_GOLDEN=1 the screens, once steady for 3 s and no longer black, become the new
# golden screenshots.
set -euo pipefail
# The player moves into its log folder: every path is made absolute first.
player=$(realpath "$1") game=$(realpath "$2") golden=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
limit=$((1280 * 1024 / 100))
top=152  # the game's first row on the screen

# Starts the player on the bundled game with the given options, the pointer on the hall's wall;
# in the folder $home when it is set, else in a new one.
start() {
  home="${home:-$work/home$RANDOM}"
  mkdir -p "$home/data" "$home/config"
  xdotool mousemove 640 $((top + 150))
  # Without the intro, which the movies' own test shows.
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" "$player" "$game" -nv "$@" >"$home/stdout" 2>&1 &
  pid=$!
  log="$home/data/quenvaline/messages.log" out="$home/stdout"
}

# Polls the screen until it shows the golden screenshot name.png (or, updating, until two
# screenshots a second apart are alike). Given a window, only that window is taken, and it must
# show the game's part of the golden screenshot: a desktop window's GL picture is not on the
# root window's. Given an expected screenshot, that one stands for the golden one.
await() {
  local name="$1" window="${2:-root}" shot="$work/$1.png" expected="${3:-$golden/$1.png}" deadline=$(deadline_in 90) ae= steady=0
  step "awaiting $name"
  if [[ $window != root ]]; then
    [[ ${UPDATE_GOLDEN:-} == 1 ]] && return  # the golden screenshot is the full screen's
    expected="$work/$name.game.png"
    convert "$golden/$name.png" -crop 1280x720+0+$top +repage "$expected"
  fi
  while :; do
    kill -0 "$pid" 2>/dev/null || { echo "$name: the player ended early"; cat "$out" "$log"; exit 1; }
    check_watchdog "$pid" "$out" "$log"
    import -window "$window" "$shot"
    if [[ ${UPDATE_GOLDEN:-} == 1 && -z ${3:-} ]]; then
      # A game still black (a scene change that waits on its start actions) is no screen to keep.
      local shown
      shown=$(convert "$shot" -crop 1280x720+0+$top -format "%[fx:mean]" info:)
      # Steady for 3 s: a text shown at the start has gone by then.
      if [[ -e "$work/previous.png" ]] && awk -v m="$shown" 'BEGIN { exit !(m > 0.02) }' &&
        awk -v d="$(difference "$shot" "$work/previous.png")" 'BEGIN { exit !(d == 0) }'; then
        steady=$((steady + 1))
      else
        steady=0
      fi
      if ((steady == 3)); then
        cp "$shot" "$golden/$name.png"
        rm "$work/previous.png"
        return
      fi
      cp "$shot" "$work/previous.png"
      sleep 1
    else
      ae=$(difference "$shot" "$expected")
      awk -v d="$ae" -v limit="$limit" 'BEGIN { exit !(d + 0 <= limit) }' && return
      if ((SECONDS >= deadline)); then
        cp "$shot" "${TMPDIR:-/tmp}/player_plays_$name.png"
        echo "$name: the screen differs from $expected in $ae pixels (at most $limit);" \
          "it is kept as ${TMPDIR:-/tmp}/player_plays_$name.png. When the game's data changed on" \
          "purpose, run this test with UPDATE_GOLDEN=1 to take new golden screenshots."
        explain_hang "$pid" "$out" "$log"
        exit 1
      fi
      sleep 0.3
    fi
  done
}

# The screen once two screenshots a second apart are alike, kept as name.png.
steady() {
  local shot="$work/$1.png" previous="$work/$1.previous.png" deadline=$(deadline_in 60)
  import -window root "$previous"
  while :; do
    sleep 1
    import -window root "$shot"
    awk -v d="$(difference "$shot" "$previous")" 'BEGIN { exit !(d == 0) }' && return
    ((SECONDS < deadline)) || { echo "$1: the screen never came to rest"; exit 1; }
    cp "$shot" "$previous"
  done
}

# Waits until the hero's first line is over. A savegame doesn't keep a line being said, so a
# screen saved with it can't come back after loading. The line is drawn across the hall from
# y 405 to 455, which show only the wall otherwise.
line_over() {
  local band="1280x50+0+$((top + 405))" deadline=$(deadline_in 60) ae
  step "awaiting the end of the first line"
  convert "$golden/first_scene.png" -crop "$band" +repage "$work/line.golden.png"
  while :; do
    import -window root -crop "$band" +repage "$work/line.png"
    ae=$(difference "$work/line.png" "$work/line.golden.png")
    awk -v d="$ae" 'BEGIN { exit !(d + 0 <= 100) }' && return
    ((SECONDS < deadline)) || { echo "the hero's first line never ended ($ae pixels of it)"; exit 1; }
    sleep 0.3
  done
}

# A real click at a point of the game.
click() {
  xdotool mousemove "$1" $((top + $2))
  sleep 0.2
  xdotool click 1
}

start -sc Hall
await first_scene
click 200 600  # the floor, left of the hero
await walked_on_the_floor
click 1110 320  # the hall's door
await through_the_door
stop_player

start -sc Hall
await first_scene
line_over
click 1100 40  # "Save"
xdotool mousemove 640 $((top + 150))
timeout "$(scaled 60)" bash -c "until [[ -e '$home/config/quenvaline/bookmark01.dat' ]]; do sleep 0.2; done" ||
  { echo "saving wrote no bookmark01.dat"; find "$home"; cat "$log"; exit 1; }
steady at_saving
click 200 600  # the floor, left of the hero
await walked_on_the_floor
click 1220 40  # "Load"
xdotool mousemove 640 $((top + 150))
await loaded root "$work/at_saving.png"
stop_player
# "-s 1" starts in the slot the game's Save wrote.
start -s 1
await started_in_savegame root "$work/at_saving.png"
stop_player
home=

start -sc Garden
await start_scene
stop_player

# "-w": a desktop window of the game's size rather than the display's, titled with the game's
# name; centred, it shows what the full screen shows between its bars.
start -sc Hall -w
window=$(timeout "$(scaled 60)" xdotool search --sync --name '^Quenvaline Demo$' | head -n 1) ||
  { echo "no window titled with the game's name"; cat "$log"; exit 1; }
geometry=$(xdotool getwindowgeometry "$window")
[[ $geometry == *"Geometry: 1280x720"* ]] || { echo "the window is not the game's size: $geometry"; exit 1; }
await first_scene "$window"
# The game's icon (64 x 64, its door in the middle) on the window, set once the game is loaded,
# as SDL gives it to X.
icon=$(xprop -id "$window" _NET_WM_ICON)
[[ $icon == *"Icon (64 x 64):"* ]] || { echo "the window has not the game's icon: ${icon:0:200}"; exit 1; }
stop_player
echo "ok"
