#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with a copy of the bundled game whose
# object "Entrance" carries components: a start transform and a falling physics body with a
# box. Its "controller.lua" watches the object's offset, which the body's fall writes back: it
# starts at the transform's position and drops as gravity gives. A behaviour component of the
# game's own script class Glint draws a magenta line between its two points at the opacity
# its float parameter gives. A text component shows the game's text "Hall" as the object's text,
# which the script's textStarted handler hears.
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") orvex_stream=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
seen="$work/data/quenvaline/seen.txt"  # the player's data folder: a game writes nowhere else
mkdir -p "$work/data" "$work/config"
cp -r "$plain" "$work/game"
component() {  # id type text [linked text id]
  printf '\t\t<Component name="c%s" id="%s" order="%s" lastModified="-1" ComponentType="%s" ComponentData="%s">\r\n' \
    "$1" "$1" "$1" "$2" "$3"
  printf '\t\t\t<ComponentLinks>\r\n'
  [[ -z ${4:-} ]] || printf '\t\t\t\t<Link parentLink="F" id="%s" tableId="14" LinkAny="F"/>\r\n' "$4"
  printf '\t\t\t</ComponentLinks>\r\n\t\t</Component>\r\n'
}
{
  component 10 100 "{'b':{'x':-20,'y':-20,'w':40,'h':40},'d':1}"
  component 11 3 "{'gs':1}"
  # Its apostrophe survives: the text is JSON already.
  component 12 0 '{&quot;pos&quot;:{&quot;x&quot;:10,&quot;y&quot;:20},&quot;sc&quot;:1,&quot;note&quot;:&quot;Bob&apos;s&quot;}'
  component 13 8 "{'sh':'Glint','opacity':1.0,'from':{'x':100,'y':300},'to':{'x':1100,'y':300}}"
  component 14 1 "{'tx':0,'a':2}" 0
} >"$work/components.xml"
cat >"$work/glint.ox" <<'OX'
class Glint : ObjectBehaviour
{
  float shade;
  point start;
  point end;
  Glint(Object owner, int id, float opacity, point from, point to) : ObjectBehaviour(owner, id)
  {
    shade = opacity;
    start = from;
    end = to;
  }
  override void Render() { Graphics.DrawLine(start, end, 0xFF00FF, shade); }
}
OX
"$orvex_stream" --stored "$work/glint.ox" >"$work/glint.code"
python3 - "$work/game/game.qed" "$work/components.xml" "$work/glint.code" <<'PY'
import re, sys
path, components = sys.argv[1], open(sys.argv[2], newline="").read()
code = open(sys.argv[3]).read().strip()
text = open(path, newline="").read()
containers = re.search(r'\t<BlockContainers newId="(\d+)" versionedId="-1" tableId="40">\r\n', text)
assert containers, "no block containers table"
new = int(containers.group(1))
glint = ('\t\t<BlockContainer name="Glint" id="%d" order="0" lastModified="-1" BlockContainerCode="%s" BlockContainerSource="">\r\n'
         '\t\t\t<BlockContainerBlocks>\r\n\t\t\t</BlockContainerBlocks>\r\n\t\t</BlockContainer>\r\n' % (new, code))
end = text.index("\t</BlockContainers>", containers.end())
text = (text[:containers.start()] + '\t<BlockContainers newId="%d" versionedId="-1" tableId="40">\r\n' % (new + 1) +
        text[containers.end():end] + glint + text[end:])
# After the game's own components, whose ids lie below 10.
head = re.search(r'\t<Components newId="\d+" versionedId="-1" tableId="43">\r\n', text)
assert head, "no components table"
end = text.index("\t</Components>", head.end())
text = text[:head.start()] + '\t<Components newId="15" versionedId="-1" tableId="43">\r\n' + text[head.end():end] + components + text[end:]
slot = text.index("<ObjectComponents>", text.index('<Object name="Entrance"')) + len("<ObjectComponents>")
links = "".join('\r\n\t\t\t\t<Link parentLink="T" id="%d" tableId="43" LinkAny="F"/>' % i for i in range(10, 15))
text = text[:slot] + links + text[slot:]
open(path, "w", newline="").write(text)
PY
cat >"$work/game/controller.lua" <<LUA
local out = io.open('$seen', 'w')
local function note(...) out:write(table.concat({...}, ' '), '\n') out:flush() end
local frames, start, done = 0, nil, false
function afterFrame()
  frames = frames + 1
  local offset = getObject('Objects[Entrance]').Offset
  if not start then
    start = getTime()
    note('start', offset.x, offset.y)
  elseif not done and getTime() - start > 1500 then
    done = true
    -- The blend between two steps may truncate 10 px to 9.
    note('fell', tostring(math.abs(offset.x - 10) <= 1), tostring(offset.y > 200))
    note('done')
  end
end
registerEventHandler('mainLoop', 'afterFrame')
local heard = false
function textShown(text)
  local owner = text.Owner
  if not heard and owner and owner:getName() == 'Entrance' then
    heard = true
    note('text', text:getId().id)
  end
end
registerEventHandler('textStarted', 'textShown')
LUA
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$work/game/game.qed" -sc Hall >"$work/out" 2>&1 &
pid=$!
log="$work/data/quenvaline/messages.log"
deadline=$(deadline_in 90)
until grep -qx done "$seen" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || { echo "the player ended early"; cat "$work/out" "$log"; exit 1; }
  check_watchdog "$pid" "$work/out" "$log"
  ((SECONDS < deadline)) || { echo "no end from the script"; cat "$seen"; explain_hang "$pid" "$work/out" "$log"; exit 1; }
  sleep 0.2
done
# Glint's line: 1000 game pixels of magenta, whatever the window's scale.
import -window root "$work/shot.png"
size=$(identify -format '%wx%h' "$work/shot.png")
differ=$(compare -metric AE -fuzz 10% "$work/shot.png" -size "$size" xc:'#FF00FF' null: 2>&1 || true)
magenta=$((${size%x*} * ${size#*x} - ${differ%.*}))
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || { echo "exit status $status after the terminate signal"; cat "$work/out"; exit 1; }
expected=$'text 0\nstart 10 20\nfell true true\ndone'
[[ $(cat "$seen") == "$expected" ]] || { echo "what the script saw:"; cat "$seen"; cat "$log"; exit 1; }
((magenta > 300)) || { echo "no line of the Glint behaviour: $magenta magenta pixels"; exit 1; }
if grep -q "skipped\|Box shape" "$log"; then echo "a component was skipped:"; grep "skipped\|Box shape" "$log"; exit 1; fi
echo "ok"
