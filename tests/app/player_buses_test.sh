#!/usr/bin/env bash
# The bundled game's garden plays its ambience through audio buses: a mix bus of songbirds and a
# brook, the songbirds a random bus that alternates two chirps after short pauses. Started in
# the garden under a real X server with OpenAL Soft's wave writer for the sound card, the
# player's capture holds both chirps, each found with a normalised cross-correlation above 0.9
# against the game's own file, and the brook at the level the game's value "BrookLevel" (0.3)
# gives it, measured below the chirps' and the birds' notes.
#   player_buses_test.sh <player> <demo.qel> <the game's staged files> <wave_correlation>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") files=$(realpath "$3") correlate=$(realpath "$4")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/wave_capture.sh"

# Ten seconds after loading, of which the garden takes more than six.
record_scene Garden 10

end=$(seconds_in "$capture")
expect_fit "the high chirp" sounds/chirp_high.wav "$loaded" "$end"
expect_fit "the low chirp" sounds/chirp_low.wav "$loaded" "$end"
# RMS in dB below 250 Hz, where only the brook sounds, of a file after the given effects.
#   low_level <file> [effect]...
low_level() { sox -V1 "$1" -n "${@:2}" sinc -250 stats 2>&1 | awk '/^RMS lev dB/ {print $4}'; }
heard=$(low_level "$capture" remix 1 trim "$(awk -v s="$stopped" 'BEGIN { print s - 6 }')" 6)
own=$(low_level "$files/sounds/brook.wav" remix 1)
echo "the brook below 250 Hz: $heard dB heard, $own dB in its file"
awk -v heard="$heard" -v own="$own" 'BEGIN { d = heard - own - 20 * log(0.3) / log(10); exit !(d > -3 && d < 3) }' ||
  { echo "the brook is not heard at the level of its value"; exit 1; }
