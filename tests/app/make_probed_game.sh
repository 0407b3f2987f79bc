#!/usr/bin/env bash
# Makes the copy of the bundled game that the player's tests play: the game's own staged files
# with the Orvex and Lua code of probes/ added, which log what the game's code reaches. The copy
# is left as a folder, "game", and packed beside it as "probed.qel" with its Lua files.
#   make_probed_game.sh <the game's staged files> <output folder> <orvex-stream> <quenvaline_pack> <probes/>
set -euo pipefail
staged=$(realpath "$1") output=$(realpath -m "$2") orvex_stream=$(realpath "$3") pack=$(realpath "$4") probes=$(realpath "$5")
source "$(dirname "$0")/orvex_variants.sh"
rm -rf "$output"
mkdir -p "$output"
cp -r "$staged" "$output/game"
cd "$output/game"
store_code . "Start condition" "$probes/start_condition.ox" --block
store_code . "Start statement" "$probes/start_statement.ox" --block
add_code . "Probed classes" "$probes/game_classes.ox"
add_code . "Probed API calls" "$probes/api_calls.ox"
cat "$probes/controller.lua" >>controller.lua
mapfile -t members < <(find gfx models fonts sounds speech movies -type f | LC_ALL=C sort)
"$pack" ../probed.qel game.qed "${members[@]}"
cp controller.lua lua_libraries.lua ..
