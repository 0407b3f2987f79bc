#!/usr/bin/env bash
# The bundled game started by an editor ("-net", "-deb", "-nv") under a real X server (run through
# xvfb-run), with the editor stand-in serving its files: with "-prof frame" every frame comes as
# "PFFR" with the main loop's stages and Lua calls inside the main loop's section and the draw
# beside it, and nothing is sent at shutdown; with "-prof lua" the shutdown sends the Lua call
# tree as "PFLU", one node per calling line. A reader of the two grammars parses every payload.
#   player_profiler_test.sh <player> <game folder> <packed game> <editor stand-in>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") packed=$(realpath "$3") editor=$(realpath "$4")
reader="$(dirname "$(realpath "$0")")/profile_payloads.py"
source "$(dirname "$0")/player_harness.sh"
mkdir -p "$work/data" "$work/config"
cp -r "$plain" "$work/game"
log="$work/data/quenvaline/messages.log"
out="$work/stdout"
peer=
trap '[[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null; [[ -n $peer ]] && kill -KILL "$peer" 2>/dev/null; rm -rf "$work"' EXIT

# Starts the stand-in and the player profiling in mode $1.
play_profiling() {
  [[ -z $peer ]] || kill -KILL "$peer"
  rm -f "$work/peer"
  /usr/bin/python3 "$editor" "$work/game" "$packed" </dev/null >"$work/peer" 2>&1 &
  peer=$!
  local deadline
  deadline=$(deadline_in 10)
  until [[ -s $work/peer ]]; do
    ((SECONDS < deadline)) || { echo "the editor stand-in does not listen"; exit 1; }
    sleep 0.1
  done
  XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" -nv -net \
    -deb "127.0.0.1:$(head -n 1 "$work/peer")" -prof "$1" >"$out" 2>&1 &
  pid=$!
  await "$work/peer" "INIT 0 " 120 "the debugger did not start"
}

cat >"$work/game/controller.lua" <<'LUA'
function g()
  local s = 0
  for i = 1, 100 do s = s + i end
  return s
end

-- f's calls of g are on lines 12 and 30.
function f()
  local a = 0


  a = g() + g()

















  a = a + g()
end
registerEventHandler("mainLoop", "f")
LUA

play_profiling frame
deadline=$(deadline_in 60)
until (($(grep -c "^PFFR " "$work/peer") >= 30)); do
  ((SECONDS < deadline)) || { echo "no frames were sent"; cat "$work/peer" "$out"; exit 1; }
  sleep 0.1
done
stop_player
frames=$(/usr/bin/python3 "$reader" "$work/peer") || { echo "a payload does not parse"; exit 1; }
for path in logic logic/MainLoop logic/Animations logic/Texts logic/DeleteActions logic/Sound logic/Tweens draw; do
  grep -qE "^PFFR (.* )?$path( |$)" <<<"$frames" || { echo "no section $path in any frame"; head -n 5 <<<"$frames"; exit 1; }
done
! grep -q "^PFLU" "$work/peer" || { echo "a call tree without Lua profiling"; exit 1; }
step "-prof frame sends each frame's sections"

play_profiling lua
sleep "$(scaled 2)"
stop_player
calls=$(/usr/bin/python3 "$reader" "$work/peer") || { echo "a payload does not parse"; exit 1; }
grep -q "^PFLU " <<<"$calls" || { echo "no call tree at shutdown"; cat "$work/peer"; exit 1; }
for key in "controller:12:g" "controller:30:g"; do
  grep -qE "/$key( |$)" <<<"$calls" || { echo "no node $key in the call tree: $calls"; exit 1; }
done
(($(grep -oE "/controller:12:g( |$)" <<<"$calls" | wc -l) == 1)) || { echo "two calls from line 12 made two nodes"; exit 1; }
! grep -q "^PFFR" "$work/peer" || { echo "frames without frame profiling"; exit 1; }
step "-prof lua sends the call tree at shutdown"
echo "ok"
