#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with a copy of the bundled game whose
# "controller.lua" registers one main-loop handler twice, a key handler that keeps Escape from
# the engine, a mouse handler for left-button presses only, and starts an action, a variable
# tween and an object tween; xdotool presses Escape and clicks both buttons. What the script
# saw, written to a file, equals its golden copy.
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") golden=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
seen="$work/data/quenvaline/seen.txt"  # the player's data folder: a game writes nowhere else
mkdir -p "$work/data" "$work/config"
cp -r "$plain" "$work/game"
cat >"$work/game/controller.lua" <<LUA
local out = io.open('$seen', 'w')
local function note(...) out:write(table.concat({...}, ' '), '\n') out:flush() end
local calls, frames, lefts, escapes, finished = 0, 0, 0, 0, false
function onFrame()
  calls = calls + 1
  if calls ~= frames + 1 then note('main loop called', calls - frames, 'times in one frame') end
end
function afterFrame()
  frames = frames + 1
  if frames == 1 then
    tweenStart = getTime()
    local running = startAction(getObject('Actions[Look at the door]'))
    note('action started', tostring(not running:isEmpty()))
    startTween('tweened.value', 0, 10, 300, easeLinearIn)
    game:to(300, {ScrollSpeed = 37})
    note('ready')
  end
  if not finished and lefts > 0 and escapes > 1 and getTime() - tweenStart > 600 then
    finished = true
    note('tween', string.format('%.17g', tweened.value), 'object tween', tostring(game.ScrollSpeed))
    note('done')
  end
end
function onKey(kind, character, key, modifiers)
  if key ~= eKeyEscape then return false end
  escapes = escapes + 1
  note('escape', kind == eEvtKeyDown and 'down' or kind == eEvtKeyUp and 'up' or tostring(kind))
  return true
end
function onMouse(kind, position)
  lefts = lefts + 1
  note('mouse', tostring(kind))
end
tweened = {}
registerEventHandler('mainLoop', 'onFrame')
registerEventHandler('mainLoop', 'onFrame')
registerEventHandler('mainLoop', 'afterFrame')
registerEventHandler('keyEvent', 'onKey')
registerEventHandler('mouseEvent', 'onMouse', {eEvtMouseLeftButtonDown})
LUA
xdotool mousemove 640 300
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$work/game/game.qed" >"$work/out" 2>&1 &
pid=$!
log="$work/data/quenvaline/messages.log"
# Until the line appears in what the script saw, or the player fails.
await() {
  local deadline=$(deadline_in 90)
  step "awaiting '$1'"
  until grep -qx "$1" "$seen" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "the player ended early"; cat "$work/out" "$log"; exit 1; }
    grep -q '^watchdog: ' "$work/out" 2>/dev/null && cat "$seen"
    check_watchdog "$pid" "$work/out" "$log"
    ((SECONDS < deadline)) || { echo "no '$1' from the script"; cat "$seen"; explain_hang "$pid" "$work/out" "$log"; exit 1; }
    sleep 0.2
  done
}
await ready
window=$(timeout "$(scaled 60)" xdotool search --sync --onlyvisible --class quenvaline | head -n 1 || true)
[[ -n $window ]] && xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key Escape
# One press a frame: the player keeps one pending button event per frame, so down and up apart.
for button in 3 1; do
  xdotool mousedown "$button"
  sleep 0.5
  xdotool mouseup "$button"
  sleep 0.5
done
await done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || { echo "exit status $status after the terminate signal"; cat "$work/out"; exit 1; }
diff -u "$golden/script_commands.txt" "$seen" || { echo "what the script saw differs"; cat "$log"; exit 1; }
echo "ok"
