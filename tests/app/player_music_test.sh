#!/usr/bin/env bash
# The bundled game's garden plays its tune through music buses: a switch bus that the game's
# value "GardenTune" (2) sets to its second child, a sync bus whose two tracks play the halves
# of one file in the other order, its low note, then its high one, looping at its end marker.
# Started in the garden under a real X server with OpenAL Soft's wave writer for the sound card,
# the capture between 3.7 and 6 kHz, told apart window by window with numpy's FFT, holds the
# two notes in turn for half a second each and never the hum of the switch's first child.
#   player_music_test.sh <player> <demo.qel> <pitch_segments.py>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") segments=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/wave_capture.sh"

record_scene Garden 9

# The last six seconds, past the scene's fade-in, in 10 ms windows: 100 Hz to a bin.
sox -V1 "$capture" -t f32 -r 44100 -c 2 "$work/tune.raw" \
  trim "$(awk -v s="$stopped" 'BEGIN { print s - 6.5 }')" 6 sinc 3700-6000
/usr/bin/python3 "$segments" "$work/tune.raw" 441 441 >"$work/segments"
# Runs of one note, "seconds hz"; a change shorter than a tenth of a second (a note's edges,
# where no tone leads) counts to the run before it.
awk -v end=$((6 * 44100)) '
     function add(d) { if (d < 4410 || hz == run) length_ += d; else { if (run != "") print length_ / 44100, run
                                                                     run = hz; length_ = d } }
     NR > 1 { add($1 - frame) }
     { frame = $1; hz = $2 }
     END { add(end - frame); if (run != "") print length_ / 44100, run }' "$work/segments" >"$work/runs"
echo "the notes heard (seconds, Hz):" $(cat "$work/runs")
# Whole runs (the first and last may be cut by the capture's ends) last half a second, the
# notes take turns, and nothing else sounds for longer than a tenth of a second.
awk -v total="$(wc -l <"$work/runs")" '
     { if ($2 != 4000 && $2 != 5000) bad = bad " " $2 " Hz"
       if (NR > 1 && NR < total && ($1 < 0.4 || $1 > 0.6)) bad = bad " a run of " $1 " s" }
     END { if (NR < 9) bad = bad " only " NR " runs"; if (bad) { print "heard:" bad; exit 1 } }' "$work/runs" ||
  { echo "the garden's tune is not played by its buses"; exit 1; }
