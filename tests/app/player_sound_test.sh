#!/usr/bin/env bash
# The bundled game is heard. Under a real X server, with OpenAL Soft's wave writer for the sound
# card, the player records what it plays: the hero's first spoken line while he talks, and the
# door's sound after a real click on the hall's door, each found in the capture with a
# normalised cross-correlation above 0.9 against the game's own file (the median of its 100 ms
# pieces: a busy machine may refill the sound card late and leave a gap). With "-ns" the
# capture stays silent. The intro, whose sound "-ns" leaves on, is skipped ("-nv").
#   player_sound_test.sh <player> <demo.qel> <the game's staged files> <wave_correlation> <golden folder>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") files=$(realpath "$3") correlate=$(realpath "$4") golden=$(realpath "$5")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/wave_capture.sh"
top=152  # the game's first row on the screen

# Polls until the screen shows the golden screenshot name.png.
#   shows <name>
shows() {
  local deadline
  deadline=$(deadline_in 60)
  until import -window root "$work/shot.png" &&
    awk -v d="$(difference "$work/shot.png" "$golden/$1.png")" 'BEGIN { exit !(d + 0 <= 1280 * 1024 / 100) }'; do
    ((SECONDS < deadline)) || { echo "the screen never showed $1"; explain_hang "$pid" "$home/stdout" "$log"; exit 1; }
    check_watchdog "$pid" "$home/stdout" "$log"
    sleep 0.5
  done
}

# Plays the game with the given options: the hero talks at the start, then the door is clicked.
# Sets $capture, $clicked and $stopped (seconds into the capture).
record() {
  local home="$work/home$RANDOM"
  mkdir -p "$home/data" "$home/config"
  wave_writer "$home"
  xdotool mousemove 640 $((top + 150))
  ALSOFT_CONF="$home/alsoft.conf" ALSOFT_DRIVERS=wave XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    "$player" "$game" -nv "$@" >"$home/stdout" 2>&1 &
  pid=$!
  local log="$home/data/quenvaline/messages.log"
  step "playing with options '$*'"
  timeout "$(scaled 120)" bash -c "until grep -qs 'Time needed for loading game' '$log'; do sleep 0.2; done" ||
    { echo "the game did not load"; cat "$home/stdout" "$log"; exit 1; }
  # The hero speaks his first line; the click comes once half a second of silence follows it
  # (a click while he talks would skip the line). Without sound, once his line has gone from
  # the screen.
  if [[ " $* " == *" -ns "* ]]; then
    shows first_scene
  else
    local heard=0 deadline=$(deadline_in 60)
    while ((SECONDS < deadline)); do
      sleep 0.5
      check_watchdog "$pid" "$home/stdout" "$log"
      if ((heard)); then
        [[ $(peak_of <(tail -c 176400 "$capture")) == -inf ]] && break
      else
        [[ $(peak_of <(tail -c +69 "$capture")) == -inf ]] || heard=1
      fi
    done
  fi
  xdotool mousemove 1110 $((top + 320))
  sleep 0.2
  clicked=$(seconds_in "$capture")
  xdotool click 1
  # The hero walks to the door, which opens onto the garden; a second covers the door's sound.
  shows through_the_door
  sleep 1
  stopped=$(seconds_in "$capture")
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=
  [[ $status == 0 ]] || { echo "exit status $status"; cat "$home/stdout" "$log"; exit 1; }
}

record -sc Hall
expect_fit "the first spoken line" speech/start.wav 0 "$clicked"
expect_fit "the door" sounds/door.wav "$clicked" "$stopped"

record -sc Hall -ns
peak=$(peak_of <(tail -c +69 "$capture"))
[[ $peak == -inf ]] || { echo "with -ns the player is heard: peak $peak dB"; exit 1; }
echo "with -ns: silent"
