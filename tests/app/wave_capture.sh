# Sourced by the player's sound tests, after player_harness.sh: OpenAL Soft's wave writer as the
# sound card, and the sounds of the game found in what it wrote.
# The fits need $correlate (wave_correlation) and $files (the game's staged files); a recording
# $player and $game.

rate=5512  # an eighth of the device's rate: both sides lose the same highs, and the search is quick

# Writes an OpenAL Soft configuration into a home folder that records into $capture there.
#   wave_writer <home>
wave_writer() {
  capture="$1/capture.wav"
  printf '[general]\ndrivers=wave\nchannels=stereo\nsample-type=float32\nfrequency=44100\n[wave]\nfile=%s\n' \
    "$capture" >"$1/alsoft.conf"
}

# Seconds of sound in a capture written so far (32-bit float stereo at 44100 Hz after a
# 68-byte header).
seconds_in() { awk -v size="$(stat -c %s "$1")" 'BEGIN { printf "%.3f", (size - 68) / 352800 }'; }

# The peak level in dB of raw samples as the wave writer writes them ("-inf" for silence).
peak_of() { sox -V1 -t raw -e floating-point -b 32 -r 44100 -c 2 "$1" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}'; }

# The best fit of a file of the game in $capture between two times (seconds), with the median
# and the lowest of its pieces (of the given seconds).
#   fit <file> <from> <to> [piece]
fit() {
  sox -V1 "$capture" -t f32 -r $rate -c 1 "$work/capture.f32"
  sox -V1 "$files/$1" -t f32 -r $rate -c 1 "$work/reference.f32"
  "$correlate" "$work/capture.f32" "$work/reference.f32" $rate "${@:2}"
}

# Fails unless the median of the file's pieces fits above 0.9.
#   expect_fit <what> <file> <from> <to>
expect_fit() {
  local name=$1 result whole at median lowest
  result=$(fit "${@:2}")
  read -r whole at median lowest <<<"$result"
  echo "$name: correlation $whole at $at s, the median of the pieces $median"
  awk -v r="$median" 'BEGIN { exit !(r > 0.9) }' || { echo "$name is not heard"; exit 1; }
}

# Plays $game from a scene (no movies) with the wave writer for the sound card until the capture
# holds the given seconds after loading, then ends $player; sets $capture, $loaded and $stopped
# (seconds into the capture).
#   record_scene <scene> <seconds>
record_scene() {
  local home="$work/home" status=0
  mkdir -p "$home/data" "$home/config"
  wave_writer "$home"
  ALSOFT_CONF="$home/alsoft.conf" ALSOFT_DRIVERS=wave XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    "$player" "$game" -nv -sc "$1" >"$home/stdout" 2>&1 &
  pid=$!
  local log="$home/data/quenvaline/messages.log"
  step "starting in the scene $1"
  timeout "$(scaled 120)" bash -c "until grep -qs 'Time needed for loading game' '$log'; do sleep 0.2; done" ||
    { echo "the game did not load"; cat "$home/stdout" "$log"; exit 1; }
  loaded=$(seconds_in "$capture")
  local deadline
  deadline=$(deadline_in 60)
  until awk -v now="$(seconds_in "$capture")" -v from="$loaded" -v s="$2" 'BEGIN { exit !(now > from + s) }'; do
    ((SECONDS < deadline)) || { echo "the capture stopped growing at $(seconds_in "$capture") s"; exit 1; }
    check_watchdog "$pid" "$home/stdout" "$log"
    sleep 0.5
  done
  stopped=$(seconds_in "$capture")
  kill -TERM "$pid"
  wait "$pid" || status=$?
  pid=
  [[ $status == 0 ]] || { echo "exit status $status"; cat "$home/stdout" "$log"; exit 1; }
  step "recorded $(seconds_in "$capture") s"
}
