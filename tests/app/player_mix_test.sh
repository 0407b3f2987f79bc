#!/usr/bin/env bash
# The bundled game's mix: started in the garden under a real X server with OpenAL Soft's wave
# writer for the sound card, the hero's first line, found by cross-correlation against its own
# file, stands at least 6 dB (RMS) above the garden's ambience and tune heard after it, and the
# whole capture peaks below -1 dB, so nothing clips.
#   player_mix_test.sh <player> <demo.qel> <the game's staged files> <wave_correlation>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") files=$(realpath "$3") correlate=$(realpath "$4")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/wave_capture.sh"

record_scene Garden 10

# A level in dB of the capture ("Pk" or "RMS") between two times.
#   level_of <Pk|RMS> <from> <seconds>
level_of() { sox -V1 "$capture" -n trim "$2" "$3" stats 2>&1 | awk -v what="$1" '$1 == what && $2 == "lev" {print $4}'; }
line=speech/start.wav
length=$(soxi -D "$files/$line")
read -r correlation at _ < <(fit "$line" 0 "$stopped")
awk -v c="$correlation" 'BEGIN { exit !(c > 0.8) }' || { echo "the hero's first line is not heard ($correlation)"; exit 1; }
speech=$(level_of RMS "$at" "$length")
# The last four seconds, long after the line.
ambience=$(level_of RMS "$(awk -v s="$stopped" 'BEGIN { print s - 4 }')" 4)
peak=$(level_of Pk 0 "$stopped")
echo "the line at $at s: $speech dB RMS; the ambience: $ambience dB RMS; the peak: $peak dB"
awk -v s="$speech" -v a="$ambience" 'BEGIN { exit !(s - a >= 6) }' ||
  { echo "the speech does not stand above the ambience"; exit 1; }
awk -v p="$peak" 'BEGIN { exit !(p < -1) }' || { echo "the mix reaches full scale"; exit 1; }
echo "ok"
