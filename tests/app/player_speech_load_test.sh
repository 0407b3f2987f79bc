#!/usr/bin/env bash
# The bundled game's spoken lines survive a loaded machine. Under a real X server, with a busy
# loop at nice 0 on every core, the player plays the hero's first line as the game starts it,
# then every line of the game's speech folder one after the other through the game's sound
# commands, and OpenAL Soft's wave writer records them. Each line is found in the capture, and
# every 0.4 s piece of it (but pauses) fits the line's own file with a normalised
# cross-correlation above 0.9: a source that ran dry, a refill that came late or a line stopped
# early would leave a piece that does not.
#   player_speech_load_test.sh <player> <the game's staged files> <wave_correlation>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") correlate=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/wave_capture.sh"
hogs=()
trap '((${#hogs[@]} == 0)) || kill "${hogs[@]}" 2>/dev/null || true; [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT

files="$work/game"
cp -r "$plain" "$files"
lines=()
for line in "$files"/speech/*.wav; do lines+=("speech/$(basename "$line")"); done
# After the game's own script, which starts the opening and its line: once that line has had
# its time, each line starts half a second after the one before ended; the log says when all
# have played.
{
  printf 'local lines = {'
  printf '"%s", ' "${lines[@]}"
  printf '}\n'
  cat <<'EOF'
local next, playing, wait = 1, nil, nil
function speakLines()
  local now = getTime()
  if playing then
    if getSoundId(playing) ~= -1 then return end
    playing, wait = nil, now + 500
  end
  wait = wait or now + 6000
  if now < wait then return end
  if not lines[next] then
    if next > 0 then print("all lines played") end
    next = 0
    return
  end
  playing = "qelpath:" .. lines[next]
  startSound(playing)
  next = next + 1
end
registerEventHandler("mainLoop", "speakLines")
EOF
} >>"$files/controller.lua"

for ((i = 0; i < $(nproc); i++)); do
  (while :; do :; done) &
  hogs+=($!)
done
step "$(nproc) busy loops"

home="$work/home"
mkdir -p "$home/data" "$home/config"
wave_writer "$home"
ALSOFT_CONF="$home/alsoft.conf" ALSOFT_DRIVERS=wave XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
  "$player" "$files/game.qed" -nv -sc Hall >"$home/stdout" 2>&1 &
pid=$!
log="$home/data/quenvaline/messages.log"
await "$log" "Time needed for loading game" 300 "the game did not load"
loaded=$(seconds_in "$capture")
await "$log" "all lines played" 600 "the lines were not all played"
stop_player
kill "${hogs[@]}"
hogs=()
step "recorded $(seconds_in "$capture") s"

# Each line after the one before: where it starts (the first two within 8 s, the game's line
# and the script's first after its wait; the others within 4 s), then its pieces. At twice the
# usual rate a piece's best lag is off by at most 45 us, which costs little of its fit.
rate=11025
cursor=$(awk -v t="$loaded" 'BEGIN { print t - 1 }')
played=(speech/start.wav "${lines[@]}")
for ((i = 0; i < ${#played[@]}; i++)); do
  line=${played[i]} window=$((i < 2 ? 8 : 4))
  length=$(soxi -D "$files/$line")
  read -r whole at median lowest <<<"$(fit "$line" "$cursor" "$(awk -v c="$cursor" -v w="$window" 'BEGIN { print c + w }')" 0.4)"
  echo "$line: correlation $whole at $at s; its 0.4 s pieces: median $median, lowest $lowest"
  awk -v r="$lowest" 'BEGIN { exit !(r > 0.9) }' || { echo "$line: a piece is not heard"; exit 1; }
  cursor=$(awk -v a="$at" -v l="$length" 'BEGIN { print a + l }')
done
echo "ok"
