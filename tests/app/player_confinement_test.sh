#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with a copy of the bundled game whose
# "controller.lua" tries to leave the game: reading /etc/passwd and a file beside the game's
# folder, and starting a process, are refused with a log line each; reading the game's own
# project file and writing in the player's savegame folder work.
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2")
source "$(dirname "$0")/player_harness.sh"
mkdir -p "$work/data" "$work/config"
cp -r "$plain" "$work/game"
echo "beside the game" >"$work/beside.txt"
cat >>"$work/game/controller.lua" <<LUA
local seen = io.open(localAppSupportDir .. '/seen.txt', 'w')
seen:write('passwd ', tostring(io.open('/etc/passwd')), '\n')
seen:write('beside ', tostring(io.open('../beside.txt')), '\n')
seen:write('execute ', tostring(pcall(os.execute, 'touch $work/escaped')), '\n')
seen:write('own ', io.open('game.qed'):read(5), '\n')
seen:write('done\n')
seen:close()
LUA
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$work/game/game.qed" -nv >"$work/stdout" 2>&1 &
pid=$!
log="$work/data/quenvaline/messages.log"
seen="$work/config/quenvaline/seen.txt"
step "awaiting the script"
await "$seen" "^done" 90 "the script did not finish"
expected="passwd nil
beside nil
execute false
own <?xml
done"
[[ $(cat "$seen") == "$expected" ]] || { echo "the script saw:"; cat "$seen"; exit 1; }
for line in "io.open: refused reading of '/etc/passwd'" "io.open: refused reading of '../beside.txt'" \
  "os.execute: refused: games may not start processes"; do
  grep -qF "$line" "$log" || { echo "no '$line' in the log"; cat "$log"; exit 1; }
done
[[ ! -e $work/escaped ]] || { echo "os.execute ran"; exit 1; }
stop_player
echo "ok"
