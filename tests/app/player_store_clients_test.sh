#!/usr/bin/env bash
# The player without store clients, under a real X server (run through xvfb-run): it neither
# links nor exports anything of Steam or GOG Galaxy (ldd, nm -D); a copy of the bundled game asks
# the game-client commands, which answer as without a client, passes a client secret to
# "initGameClient", also in a delayed chunk that fails, and deletes a bookmark through an
# action: only the local file goes, nothing is logged about a cloud, and the secret reaches
# neither "messages.log" nor the player's output. (An editor, which would get the same lines as
# "LOGM", serves a plain game's files itself; the commands' tests check that channel.)
#   player_store_clients_test.sh <player> <plain game folder>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2")
source "$(dirname "$0")/player_harness.sh"
# Short enough that Lua's name of a chunk that begins with the call holds it whole.
secret="Sekr7Qx2"
log="$work/data/quenvaline/messages.log"
seen="$work/data/quenvaline/seen.txt"  # the player's data folder: a game writes nowhere else

step "no store library or symbol"
if ldd "$player" | grep -i -E 'steam|galaxy'; then echo "the player links a store library"; exit 1; fi
symbols=$(nm -D "$player")
[[ -n $symbols ]] || { echo "nm -D read nothing"; exit 1; }
if grep -i -E 'steam|galaxy' <<<"$symbols"; then echo "the player imports or exports a store symbol"; exit 1; fi

mkdir -p "$work/data" "$work/config/quenvaline"
cp -r "$plain" "$work/game"
# An action whose one part deletes bookmark 7.
python3 - "$work/game/game.qed" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding='utf-8').read()
actions = int(re.search(r'<Actions newId="(\d+)"', text).group(1))
parts = int(re.search(r'<ActionParts newId="(\d+)"', text).group(1))
text = text.replace('<Actions newId="%d"' % actions, '<Actions newId="%d"' % (actions + 1), 1)
text = text.replace('<ActionParts newId="%d"' % parts, '<ActionParts newId="%d"' % (parts + 1), 1)
action = ('\t\t<Action name="Delete bookmark" id="%d" order="0" lastModified="-1" ActionExecutionType="-1">\n'
          '\t\t\t<ActionFixture parentLink="F" id="-1" tableId="-1" LinkAny="F"/>\n'
          '\t\t\t<ActionCommand parentLink="F" id="-1" tableId="-1" LinkAny="F"/>\n'
          '\t\t\t<ActionActionParts>\n'
          '\t\t\t\t<Link parentLink="T" id="%d" tableId="8" LinkAny="F"/>\n'
          '\t\t\t</ActionActionParts>\n'
          '\t\t</Action>\n' % (actions, parts))
part = ('\t\t<ActionPart name="Unnamed" id="%d" order="0" lastModified="-1" ActionPartCommand="121" '
        'ActionPartPath="" ActionPartInt="1" ActionPartAltInt="7" ActionPartAltInt2="0" ActionPartString="" '
        'ActionPartDisabled="F">\n'
        '\t\t\t<ActionPartLink parentLink="F" id="-1" tableId="-1" LinkAny="F"/>\n'
        '\t\t\t<ActionPartAltLink parentLink="F" id="-1" tableId="-1" LinkAny="F"/>\n'
        '\t\t</ActionPart>\n' % parts)
text = text.replace('\t</Actions>', action + '\t</Actions>', 1)
text = text.replace('\t</ActionParts>', part + '\t</ActionParts>', 1)
open(path, 'w', encoding='utf-8').write(text)
PY
bookmark="$work/config/quenvaline/bookmark07.dat"
kept="$work/config/quenvaline/bookmark08.dat"
echo "not read" >"$bookmark"
echo "not read" >"$kept"
cat >"$work/game/controller.lua" <<LUA
local out = io.open('$seen', 'w')
local frames = 0
function storeFrame()
  frames = frames + 1
  if frames == 2 then
    out:write(tostring(getProperty('steam_initialized')), ' ', tostring(getProperty('galaxy_initialized')), ' ',
              tostring(getProperty('galaxy_ready')), '\n')
    out:write(tostring(initGameClient('fixture-id', '$secret')), ' ', getGameClientStat('kills'), ' ',
              tostring(setGameClientStat('kills', 3)), ' ', tostring(getGameClientAchievement('won')), '\n')
    setDelay(1, "initGameClient('i', '$secret') error('on purpose')")
    startAction(getObject('Actions[Delete bookmark]'))
  elseif frames == 30 then
    out:write('done\n')
  end
  out:flush()
end
registerEventHandler('mainLoop', 'storeFrame')
LUA

XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" -nv "$work/game/game.qed" >"$work/out" 2>&1 &
pid=$!
step "awaiting the script"
deadline=$(deadline_in 120)
until grep -q '^done$' "$seen" 2>/dev/null && grep -q "String content" "$log" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || { echo "the player ended early"; cat "$work/out" "$log" "$seen"; exit 1; }
  check_watchdog "$pid" "$work/out" "$log"
  ((SECONDS < deadline)) || { echo "the script did not finish"; explain_hang "$pid" "$work/out" "$log"; cat "$seen"; exit 1; }
  sleep 0.2
done
out="$work/out"
stop_player

step "what the script saw"
expected=$'false false false\nfalse 0 false false\ndone'
[[ $(cat "$seen") == "$expected" ]] || { echo "the script saw:"; cat "$seen"; exit 1; }
[[ ! -e $bookmark ]] || { echo "the bookmark was not deleted"; cat "$log"; exit 1; }
[[ -e $kept ]] || { echo "another bookmark went too"; exit 1; }
if grep -i -E 'cloud|steam|galaxy' "$log"; then echo "a store client was logged"; exit 1; fi
# The failed chunk was logged, and Lua's name of it, which quotes its beginning, masked.
grep -q "Failed to run string in Lua" "$log" || { echo "the failed chunk was not logged"; cat "$log"; exit 1; }
grep -q '\[string "initGameClient(\*\*\*)' "$log" || { echo "the chunk's name is not masked"; cat "$log"; exit 1; }
count=$({ grep -c -- "$secret" "$log" "$work/out" || true; } | awk -F: '{ n += $NF } END { print n }')
[[ $count == 0 ]] || { echo "the secret was written $count times"; grep -- "$secret" "$log" "$work/out"; exit 1; }
step "done"
