#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) ends on a terminate or interrupt
# signal from every state it can be in: while the game loads, while a Lua script started by the
# load never returns, while an Orvex behaviour's update never returns, while a frame never ends
# (a script of the main loop that never returns), while a long intro movie plays, without a
# sound device (a driver that finds none, and OpenAL Soft's default drivers with none to find),
# while the game saves each frame, and in the running game. Each ends with status 0 within
# seconds (the player's own watcher ends it 1.5 s after the signal at the latest), and its
# "config.ini" is whole afterwards: rewritten with the same settings where the game ended in
# order, untouched where the player had to end without its shut-down. The savegame being
# written when the signal came loads afterwards. The scripts' time limit is far beyond the
# test's time, so no script error frees the frame first.
#   player_terminate_test.sh <player> <the game's staged files> <orvex-stream>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") orvex_stream=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/orvex_variants.sh"

# A minute of colour bars with a tone, as the intro.
ffmpeg -v error -f lavfi -i "smptebars=size=320x180:rate=25:duration=60" -f lavfi -i "sine=frequency=440:duration=60" \
  -c:v mpeg4 -q:v 5 -pix_fmt yuv420p -c:a libvorbis -y "$work/long_intro.mkv"
cat >"$work/stuck.ox" <<'OX'
class Stuck : GameBehaviour
{
  Stuck(Game owner) : GameBehaviour(owner) { }
  override void Update(int delta) { Debug.Print("Orvex: the update hangs"); while (true) { } }
}
class AttachStuck { static { game.AttachBehaviour(new Stuck(game)); } }
OX
# Once the game runs in the hall, it saves into bookmark 1 at every frame; the second run that
# loads the bookmark says so. One line, as each case is.
saving="local frames = 0 \
function saving() \
  frames = frames + 1 \
  if frames > 100 then startAction(Actions['Save the game']) end \
  if frames == 110 then print('the game saves each frame') end \
end \
function heard(name) print('engine event ' .. name) end \
registerEventHandler('mainLoop', 'saving') \
registerEventHandler('engineEvent', 'heard')"

# name, signal, the controller script ("-": the game's own), what shows that the state is
# reached, then the player's environment and options
cases=(
  "the load|TERM|-|Initializing graphics interface|-nv"
  "a script of the load|TERM|print('the script starts') while true do end|the script starts|-nv"
  "a stuck Orvex update|TERM|-|Orvex: the update hangs|stuck-orvex -nv"
  "a hung frame|INT|function hang() print('the frame hangs') while true do end end registerEventHandler('mainLoop', 'hang')|the frame hangs|-nv"
  "the intro movie|TERM|-|Orvex: the start statement waits|long-intro"
  "no sound device|TERM|-|Orvex: the start statement waits|no-device ALSOFT_DRIVERS=alsa -nv"
  "the default sound drivers, no device|TERM|-|Orvex: the start statement waits|no-device default-drivers -nv"
  "a save in each frame|INT|$saving|the game saves each frame|-nv -sc Hall"
  "the running game|INT|-|Orvex: 60 updates of the game behaviour|-nv"
)

# Ends when the player ($pid) has, failing unless it did within s seconds with status 0.
#   expect_ended <what> <s>
expect_ended() {
  local deadline status=0
  deadline=$(deadline_in "$2")
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || { echo "$1: the signal did not end the player"; explain_hang "$pid" "$case/out" "$log"; exit 1; }
    sleep 0.1
  done
  wait "$pid" || status=$?
  pid=
  [[ $status == 0 ]] || { echo "$1: exit status $status"; cat "$case/out" "$log"; exit 1; }
}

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
      stuck-orvex) add_code "$case/game" "Stuck classes" "$work/stuck.ox" ;;
      default-drivers) environment=(-u ALSOFT_DRIVERS "${environment[@]}") ;;
      # No sound server to reach and no card in ALSA's eyes, whatever the machine has.
      no-device) environment+=(ALSA_CONFIG_PATH=/dev/null PULSE_SERVER=unix:/nonexistent JACK_NO_START_SERVER=1) ;;
      *=*) environment+=("$option") ;;
      *) arguments+=("$option") ;;
    esac
  done
  env "${environment[@]}" XDG_DATA_HOME="$case/data" XDG_CONFIG_HOME="$case/config" \
    "$player" "$case/game/game.qed" "${arguments[@]}" >"$case/out" 2>&1 &
  pid=$!
  log="$case/data/quenvaline/messages.log"
  await "$log" "$state" 120 "$name: the state was not reached"
  [[ $options != *no-device* ]] || grep -q "Failed to create the audio device" "$log" ||
    { echo "$name: a sound device was found"; cat "$log"; exit 1; }
  [[ $state != *"start statement"* ]] || sleep 1
  kill -"$signal" "$pid"
  # The player ends itself 1.5 s after the signal; the rest is room for a loaded machine.
  expect_ended "$name" 10
  # A write that stopped between its renames left the whole old file as config.tmp2.
  config="$case/config/quenvaline/config.ini"
  [[ -f $config ]] || config="$case/config/quenvaline/config.tmp2"
  grep -q '^ScriptTimeLimit = 600' "$config" && grep -q '^MusicVolume = 40' "$config" ||
    { echo "$name: the config is not whole"; cat "$config"; exit 1; }
  echo "$name: ended with status 0, $(grep -c '' "$config") lines of config"
  if [[ $script == "$saving" ]]; then
    rm "$log"
    XDG_DATA_HOME="$case/data" XDG_CONFIG_HOME="$case/config" "$player" "$case/game/game.qed" -nv -s 1 >"$case/out" 2>&1 &
    pid=$!
    await "$log" "engine event Loading" 120 "$name: the savegame was not loaded"
    grep -q "engine event LoadingSavegameSuccess" "$log" || { echo "$name: the savegame is not whole"; cat "$log"; exit 1; }
    kill -TERM "$pid"
    expect_ended "$name, loaded" 10
    echo "$name: the savegame loads"
  fi
done
echo "ok"
