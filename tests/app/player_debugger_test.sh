#!/usr/bin/env bash
# The bundled game started by an editor ("-net", "-deb", "-nv") under a real X server (run through
# xvfb-run), with the editor stand-in serving its files: the game waits for "STRT", a breakpoint
# set before it stops in the game's main-loop handler with the stack text and its hook frame, an
# expression is evaluated there, the game goes on after "LCON" and a pause stops it again with
# the handler's work done; "EXIT" ends it.
#   player_debugger_test.sh <player> <game folder> <packed game> <editor stand-in>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") packed=$(realpath "$3") editor=$(realpath "$4")
source "$(dirname "$0")/player_harness.sh"
mkdir -p "$work/data" "$work/config"
cp -r "$plain" "$work/game"
cat >"$work/game/controller.lua" <<'LUA'
function debuggerProbe()
  local step = 1
  probed = (probed or 0) + step
end
registerEventHandler("mainLoop", "debuggerProbe")
LUA
log="$work/data/quenvaline/messages.log"
peer=
trap '[[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null; [[ -n $peer ]] && kill -KILL "$peer" 2>/dev/null; rm -rf "$work"' EXIT

mkfifo "$work/to-peer"
/usr/bin/python3 "$editor" "$work/game" "$packed" --hold-start <"$work/to-peer" >"$work/peer" 2>&1 &
peer=$!
exec 3>"$work/to-peer"
deadline=$(deadline_in 10)
until [[ -s $work/peer ]]; do
  ((SECONDS < deadline)) || { echo "the editor stand-in does not listen"; exit 1; }
  sleep 0.1
done
port=$(head -n 1 "$work/peer")
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" -nv -net -deb "127.0.0.1:$port" >"$work/stdout" 2>&1 &
pid=$!
await "$work/peer" "INIT 0 " 120 "the debugger did not start"
step "the debugger starts and waits"
sleep "$(scaled 1)"
grep -qF "Time needed for loading game" "$log" || { echo "the game was not loaded first"; cat "$log"; exit 1; }
! grep -q "^LSTA" "$work/peer" || { echo "a stop before STRT"; exit 1; }
echo "LSET controller;3;" >&3
echo "STRT" >&3
await "$work/peer" "LBRK 0 " 60 "the breakpoint did not stop the game"
# Source "controller", function "debuggerProbe" on line 3 with its local "step", and the
# main loop's hook frame last.
stack=$(grep "^LSTA " "$work/peer" | head -n 1)
for piece in "10;controller;13;debuggerProbe;3;" "4;step;3;8;1.000000;" "9;#MainLoop;0;;-1;0;;0;;"; do
  [[ $stack == *"$piece"* ]] || { echo "no '$piece' in the stack text: $stack"; exit 1; }
done
[[ $stack == *"9;#MainLoop;0;;-1;0;;0;;" ]] || { echo "the hook frame is not last: $stack"; exit 1; }
step "the breakpoint stops the main-loop handler"
echo "LVAL probed" >&3
await "$work/peer" "LVAL 15 6;probed;3;nil;" 30 "no value of the expression"
echo "LDEL controller;3;" >&3
# The handler ran on once LCON finished its first call; a loaded machine may pause it inside its
# second call before that adds to "probed", so the game goes on again until one pause finds
# the second call's work done.
stops=1 answers=0 answer=
for attempt in 1 2 3 4 5; do
  echo "LCON" >&3
  sleep "$(scaled 2)"
  echo "LPAU" >&3
  ((stops += 1))
  deadline=$(deadline_in 60)
  until (($(grep -c "^LBRK " "$work/peer") >= stops)); do
    ((SECONDS < deadline)) || { echo "the pause did not stop the game"; cat "$work/peer"; exit 1; }
    sleep 0.1
  done
  echo "LVAL probed > 1" >&3
  ((answers += 1))
  deadline=$(deadline_in 30)
  until (($(grep -c "^LVAL 18 10;probed > 1;" "$work/peer") >= answers)); do
    ((SECONDS < deadline)) || { echo "no value of probed > 1"; cat "$work/peer"; exit 1; }
    sleep 0.1
  done
  answer=$(grep "^LVAL 18 10;probed > 1;" "$work/peer" | tail -n 1)
  [[ $answer != "LVAL 18 10;probed > 1;1;1;" ]] || break
done
[[ $answer == "LVAL 18 10;probed > 1;1;1;" ]] || { echo "the handler did not run on after LCON"; cat "$work/peer"; exit 1; }
step "the game goes on and pauses"
echo "EXIT" >&3
await_exit_after_editor "$work/stdout"
step "EXIT ends the player"
echo "ok"
