#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) plays the bundled game with the tests'
# probes, whose Orvex code attaches a GameBehaviour overriding only Update: it times its first
# 60 updates, each with a frame time the main loop can give (0 to 299 ms), together no longer
# than the log's clock saw pass between the first and the last of them. The SceneBehaviour it attaches to the
# current scene hears the physics steps and is still attached when the player ends cleanly.
set -euo pipefail
player="$1" game="$2"
source "$(dirname "$0")/player_harness.sh"
cp -r "$game" "$work/game"
mkdir -p "$work/data" "$work/config"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
log="$work/data/quenvaline/messages.log"
step "starting the player"
"$player" "$work/game/game.qed" >"$work/stdout" 2>&1 &
pid=$! out="$work/stdout"
await "$log" "Orvex: 60 updates of the game behaviour" 90 "the game behaviour did not see 60 frames"
await "$log" "Orvex: the scene's behaviour steps" 10 "the scene behaviour never stepped"
step "60 frames timed, the scene behaviour stepped"
stop_player

# The first and the 60th update's times in ms since midnight, then the frame times' sum, shortest
# and longest from the 60th's line.
times() { sed -n "s/^\([0-9:.]*\): Orvex: $1.*/\1/p" "$log" | awk '{ split($1, t, /[:.]/); print ((t[1] * 60 + t[2]) * 60 + t[3]) * 1000 + t[4] }'; }
first=$(times "the game behaviour's first update after ") last=$(times "60 updates of the game behaviour")
read -r sum shortest longest < <(sed -n 's/.*Orvex: 60 updates of the game behaviour, the last 59 of \([0-9]*\) ms, each of \([0-9]*\) to \([0-9]*\) ms$/\1 \2 \3/p' "$log")
[[ -n $first && -n $last && -n $sum ]] || { echo "the updates are not timed:"; grep "Orvex: " "$log"; exit 1; }
awk -v first="$first" -v last="$last" -v sum="$sum" -v shortest="$shortest" -v longest="$longest" 'BEGIN {
       if (shortest < 0 || longest > 299) { print "a frame time from " shortest " to " longest " ms"; bad = 1 }
       span = last - first
       if (span < 0) span += 86400000
       # The log clock shows milliseconds; each frame time may be up to one longer than it saw.
       if (sum > span + 60) { print "the frame times add up to " sum " ms in " span " ms"; bad = 1 }
       if (sum == 0) { print "every frame time is 0"; bad = 1 }
       exit bad
     }' || { grep "Orvex: " "$log"; exit 1; }
echo "ok"
