#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) plays the bundled game, whose Orvex code
# attaches a GameBehaviour overriding only Update: its first 60 updates are logged in order, each
# with a frame time the main loop can give (0 to 299 ms), and together no longer than the log's
# clock saw pass between the first and the last of them. The SceneBehaviour it attaches to the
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
await "$log" "Orvex: frame 60 after " 90 "the game behaviour did not log 60 frames"
await "$log" "Orvex: the scene's behaviour steps" 10 "the scene behaviour never stepped"
step "60 frames logged, the scene behaviour stepped"
stop_player

# time in ms since midnight, frame number, frame time
awk '/Orvex: frame [0-9]+ after [0-9]+ ms$/ {
       split($1, t, /[:.]/); ms = ((t[1] * 60 + t[2]) * 60 + t[3]) * 1000 + t[4]
       print ms, $4, $6
     }' "$log" >"$work/frames"
[[ $(wc -l <"$work/frames") == 60 ]] || { echo "not 60 updates logged:"; cat "$work/frames"; exit 1; }
awk 'NR != $2 { print "update " NR " is numbered " $2; bad = 1 }
     $3 < 0 || $3 > 299 { print "update " NR " has the frame time " $3; bad = 1 }
     NR == 1 { first = $1 }
     NR > 1 { sum += $3 }
     END {
       span = $1 - first
       if (span < 0) span += 86400000
       # The log clock shows milliseconds; each frame time may be up to one longer than it saw.
       if (sum > span + 60) { print "the frame times add up to " sum " ms in " span " ms"; bad = 1 }
       if (sum == 0) { print "every frame time is 0"; bad = 1 }
       exit bad
     }' "$work/frames" || { cat "$work/frames"; exit 1; }
echo "ok"
