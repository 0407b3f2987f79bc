#!/usr/bin/env bash
# The player under a real X server plays the bundled game with one action part's stored Orvex
# code broken (a text given to an int): the log names the fault as an error, none of the
# game's Orvex code runs, and the player plays on until a terminate signal ends it cleanly.
set -euo pipefail
player="$1" game="$2" orvex_stream="$3"
source "$(dirname "$0")/player_harness.sh"
cp -r "$game" "$work/game"
mkdir -p "$work/data" "$work/config"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
log="$work/data/quenvaline/messages.log" out="$work/stdout"
printf 'int count = "three";\nDebug.Print("Orvex: the broken statement ran");\n' >"$work/broken.ox"
code=$("$orvex_stream" --stored --block "$work/broken.ox")
sed -i "/<BlockContainer name=\"Start statement\"/s|BlockContainerCode=\"[^\"]*\"|BlockContainerCode=\"$code\"|" \
  "$work/game/game.qed"
grep -qF "BlockContainerCode=\"$code\"" "$work/game/game.qed" || { echo "the stored code was not replaced"; exit 1; }
step "starting the player"
"$player" "$work/game/game.qed" -nv >"$out" 2>&1 &
pid=$!
await "$log" ": unexpected type string, expected int$" 90 "no compile error in the log"
step "the compile error is logged"
# The game plays on after the failure.
sleep "$(scaled 5)"
stop_player
if grep -F "Orvex: " "$log"; then echo "Orvex code ran though its compile failed"; exit 1; fi
echo "ok"
