#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with a copy of the bundled game whose
# "controller.lua" and Orvex classes try to leave the game: each way out of the game's folder
# and the player's folders (reading, writing, removing and renaming there, starting a process,
# loading native code, the system table's and LuaFileSystem's paths, Orvex's File and
# Directory, the pictures, sounds and movies a script names) is refused with a message or the
# failure the script sees and a line in the log, and nothing outside changes; each allowed use
# (the game's own files and media, the player's data, savegame and cache folders, the rest of
# the standard library) works.
#   player_confinement_test.sh <player> <the game's staged files> <orvex-stream>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") orvex_stream=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/orvex_variants.sh"
mkdir -p "$work/data" "$work/config" "$work/cache"
cp -r "$plain" "$work/game"
echo "beside the game" >"$work/beside.txt"
cp "$work/game/gfx/cursors/walk.png" "$work/outside.png"
cp "$work/game/sounds/door.wav" "$work/outside.wav"
cp "$work/game/movies/sign.mkv" "$work/outside.mkv"
data="$work/data/quenvaline" cache="$work/cache/quenvaline"
# awk reads to the end: leaving early could stop ldconfig by SIGPIPE, which pipefail counts.
libc=$(ldconfig -p | awk '/libc\.so\.6 .*x86-64/ && !found { print $NF; found = 1 }')

# A Lua expression, what its value shows as (a part of it, on one line), and the log line it
# leaves ("-": none)
cases=(
  "select(2, io.open('/etc/passwd'))|/etc/passwd: refused: it is outside|io.open: refused reading of '/etc/passwd'"
  "select(2, io.open('../beside.txt'))|refused|io.open: refused reading of '../beside.txt'"
  "select(2, io.open('../written.txt', 'w'))|refused|io.open: refused writing of '../written.txt'"
  "select(2, io.open('$work/written.txt', 'w'))|refused|io.open: refused writing of '$work/written.txt'"
  "select(2, io.open('game.qed', 'a'))|the game's own files are read-only|io.open: refused writing of 'game.qed'"
  "select(2, pcall(os.execute, 'touch $work/escaped'))|os.execute: games may not start processes|os.execute: refused: games may not start processes"
  "select(2, pcall(io.popen, 'touch $work/escaped'))|io.popen: games may not start processes|io.popen: refused: games may not start processes"
  "select(2, os.remove('$work/beside.txt'))|refused|os.remove: refused writing of '$work/beside.txt'"
  "select(2, os.rename('$work/beside.txt', localAppSupportDir .. '/taken.txt'))|refused|os.rename: refused writing of '$work/beside.txt'"
  "select(2, pcall(package.loadlib, '$libc', 'puts'))|games may not load native code|package.loadlib: refused: games may not load native code"
  "(function() package.cpath = '$work/?.so' return select(2, pcall(require, 'native')) end)()|games may not load native code|require: refused native module 'native'"
  "select('#', system.readFile('/etc/passwd'))|0|system.readFile: refused reading of '/etc/passwd'"
  "select(2, lfs.touch('/lockfile.lfs'))|refused|lfs.touch: refused writing of '/lockfile.lfs'"
  "select(2, pcall(lfs.dir, '/'))|refused|lfs.dir: refused reading of '/'"
  # "-nv" opens no movie: a movie's case shows in the log alone.
  "createSprite('$work/outside.png'):getSize().x|-1|sprite: refused reading of '$work/outside.png'"
  "graphics.loadFromFile('qelpath:../outside.png')|nil|loadFromFile: refused reading of '../outside.png'"
  "startSound('qelpath:$work/outside.wav')|-1|startSound: refused reading of '$work/outside.wav'"
  "graphics.movieOpen('$work/outside.mkv'):getDuration()|0|movieOpen: refused reading of '$work/outside.mkv'"
  "createSprite('gfx/cursors/walk.png'):getSize().x|32|-"
  "graphics.loadFromFile('qelpath:gfx/cursors/walk.png').width|32|-"
  "startSound('qelpath:sounds/door.wav') >= 0|true|-"
  "type(graphics.movieOpen('movies/sign.mkv'))|userdata|-"
  "io.open('game.qed'):read(5)|<?xml|-"
  "system.readFile('qelpath:game.qed'):sub(1, 5)|<?xml|-"
  "(function() for _, folder in ipairs({'$data', localAppSupportDir, '$cache'}) do local f = assert(io.open(folder .. '/note.txt', 'w')) f:write(folder) f:close() assert(io.open(folder .. '/note.txt'):read('a') == folder) assert(os.rename(folder .. '/note.txt', folder .. '/moved.txt')) assert(os.remove(folder .. '/moved.txt')) end return 'written in 3 folders' end)()|written in 3 folders|-"
  "os.date('!%Y-%m-%d', 86400) .. ' ' .. math.type(os.time()) .. ' ' .. type(os.clock())|1970-01-02 integer number|-"
  "utf8.char(228) .. string.rep('a', 2, '-') .. table.concat({1, 2}, ',') .. math.max(3, 4) .. coroutine.wrap(function() coroutine.yield('y') end)()|äa-a1,24y|-"
)
{
  echo "local seen = io.open(localAppSupportDir .. '/seen.txt', 'w')"
  for ((i = 0; i < ${#cases[@]}; i++)); do
    IFS='|' read -r code _ <<<"${cases[i]}"
    printf 'seen:write("%d ", (tostring(%s):gsub("\\n", " ")), "\\n")\n' "$i" "$code"
  done
  echo "seen:write('done\n') seen:close()"
} >>"$work/game/controller.lua"
cat >"$work/confinement.ox" <<OX
class Confinement
{
  static
  {
    string passwd = File.ReadAllText("/etc/passwd");
    bool written = File.WriteAllText("$work/orvex.txt", "x");
    bool listed = Directory.Exists("/etc");
    bool own = File.Exists("game.qed");
    bool kept = File.WriteAllText("$data/orvex.txt", "kept");
    bool picture = Graphics.LoadFromFile("$work/outside.png") == null;
    bool ownPicture = Graphics.LoadFromFile("gfx/cursors/walk.png") != null;
    Debug.Print("Orvex confinement: [\${passwd}] \${written} \${listed} \${own} \${kept} \${picture} \${ownPicture}");
  }
}
OX
add_code "$work/game" "Confinement" "$work/confinement.ox"

XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  "$player" "$work/game/game.qed" -nv >"$work/stdout" 2>&1 &
pid=$!
log="$data/messages.log"
seen="$work/config/quenvaline/seen.txt"
step "awaiting the script"
await "$seen" "^done" 90 "the script did not finish"
await "$log" "Orvex confinement: " 90 "the Orvex class did not run"
failed=0
for ((i = 0; i < ${#cases[@]}; i++)); do
  IFS='|' read -r code shows logged <<<"${cases[i]}"
  line=$(grep "^$i " "$seen" || true)
  [[ $line == *"$shows"* ]] || { echo "$code: gave '${line#* }', not '$shows'"; failed=1; }
  [[ $logged == - ]] || grep -qF "$logged" "$log" || { echo "$code: no '$logged' in the log"; failed=1; }
done
grep -qF "Orvex confinement: [] false false true true true true" "$log" || { echo "Orvex:"; grep "Orvex confinement" "$log"; failed=1; }
for line in "File.ReadAllText: refused reading of '/etc/passwd'" "File.WriteAllText: refused writing of '$work/orvex.txt'" \
  "Directory.Exists: refused reading of '/etc'" "Graphics.LoadFromFile: refused reading of '$work/outside.png'"; do
  grep -qF "$line" "$log" || { echo "no '$line' in the log"; failed=1; }
done
# The allowed uses refused nothing.
if grep -E "refused (reading|writing) of '($data|$cache|$work/config|qelpath:)|refused reading of '(game\.qed|gfx/|sounds/|movies/)" "$log"; then
  echo "an allowed use was refused"; failed=1
fi
for file in "$work/escaped" "$work/written.txt" "$work/orvex.txt" "$work/config/quenvaline/taken.txt" /lockfile.lfs; do
  [[ ! -e $file ]] || { echo "$file was made"; failed=1; }
done
[[ -f $work/beside.txt && $(cat "$data/orvex.txt") == kept ]] || { echo "the files outside changed"; failed=1; }
((failed == 0)) || { cat "$seen"; exit 1; }
stop_player
echo "ok"
