#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) ends on a terminate or interrupt
# signal from every state it can be in: while a script started by the load never returns, while
# a long intro movie plays, while a frame never ends (a script of the main loop that never
# returns), without a sound device, and in the running game. Each ends with status 0, and its
# "config.ini" is whole afterwards: rewritten with the same settings where the game ended in
# order, untouched where the player had to end without its shut-down. The scripts' time limit is
# far beyond the test's time, so no script error frees the frame first.
#   player_terminate_test.sh <player> <the game's staged files>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2")
source "$(dirname "$0")/player_harness.sh"

# A minute of colour bars with a tone, as the intro.
ffmpeg -v error -f lavfi -i "smptebars=size=320x180:rate=25:duration=60" -f lavfi -i "sine=frequency=440:duration=60" \
  -c:v mpeg4 -q:v 5 -pix_fmt yuv420p -c:a libvorbis -y "$work/long_intro.mkv"

# name, signal, the controller script ("-": the game's own), what shows that the state is
# reached, then the player's environment and options
cases=(
  "a script of the load|TERM|print('the script starts') while true do end|the script starts|-nv"
  "a hung frame|INT|function hang() print('the frame hangs') while true do end end registerEventHandler('mainLoop', 'hang')|the frame hangs|-nv"
  "the intro movie|TERM|-|Orvex: the start statement waits|long-intro"
  "no sound device|TERM|-|Failed to create the audio device|ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=/dev/null -nv"
  "the running game|INT|-|Orvex: 60 updates of the game behaviour|-nv"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name signal script state options <<<"$entry"
  step "$name"
  case="$work/case$RANDOM"
  mkdir -p "$case/data" "$case/config/quenvaline"
  printf 'ScriptTimeLimit = 600\nMusicVolume = 40\n' >"$case/config/quenvaline/config.ini"
  cp -r "$plain" "$case/game"
  [[ $script == - ]] || printf '%s\n' "$script" >"$case/game/controller.lua"
  environment=() arguments=()
  for option in $options; do
    case $option in
      long-intro) cp "$work/long_intro.mkv" "$case/game/movies/intro.mkv" ;;
      *=*) environment+=("$option") ;;
      *) arguments+=("$option") ;;
    esac
  done
  env "${environment[@]}" XDG_DATA_HOME="$case/data" XDG_CONFIG_HOME="$case/config" \
    "$player" "$case/game/game.qed" "${arguments[@]}" >"$case/out" 2>&1 &
  pid=$!
  log="$case/data/quenvaline/messages.log"
  await "$log" "$state" 120 "$name: the state was not reached"
  [[ $state != *intro* ]] || sleep 1
  kill -"$signal" "$pid"
  deadline=$(deadline_in 60)
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || { echo "$name: the signal did not end the player"; explain_hang "$pid" "$case/out" "$log"; exit 1; }
    sleep 0.1
  done
  status=0
  wait "$pid" || status=$?
  pid=
  [[ $status == 0 ]] || { echo "$name: exit status $status"; cat "$case/out" "$log"; exit 1; }
  # A write that stopped between its renames left the whole old file as config.tmp2.
  config="$case/config/quenvaline/config.ini"
  [[ -f $config ]] || config="$case/config/quenvaline/config.tmp2"
  grep -q '^ScriptTimeLimit = 600' "$config" && grep -q '^MusicVolume = 40' "$config" ||
    { echo "$name: the config is not whole"; cat "$config"; exit 1; }
  echo "$name: ended with status 0, $(grep -c '' "$config") lines of config"
done
echo "ok"
