#!/usr/bin/env bash
# The player started by an editor ("-deb", "-nv") under a real X server (run through xvfb-run):
# chan-peer, the editor's end of our own, sees its log lines and ends it with "EXIT"; an editor
# written with Debian's lua-socket gets the frames as framed, has its own frames taken, whole
# and in order (the first 16 it sends that no editor sends are logged, the rest in one line),
# and is cut off for a stream no editor writes while the game plays on; an editor
# of another user is refused.
set -euo pipefail
player="$1" game="$2" chan_peer="$3"
lua_peer="$(dirname "$0")/editor_peer.lua"
source "$(dirname "$0")/player_harness.sh"
mkdir -p "$work/data" "$work/config"
log="$work/data/quenvaline/messages.log"
peer=
trap '[[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null; [[ -n $peer ]] && kill -KILL "$peer" 2>/dev/null; rm -rf "$work"' EXIT

# The port a peer printed on its first line.
port_of() { sed -n '1s/.*listening on \(127.0.0.1:\)\{0,1\}\([0-9]*\)$/\2/p' "$1"; }
start_player() {
  XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" -deb "127.0.0.1:$1" -nv "$game" \
    >"$work/stdout" 2>&1 &
  pid=$!
}

step "chan-peer listens"
mkfifo "$work/to-peer"
"$chan_peer" <"$work/to-peer" >"$work/peer" 2>&1 &
peer=$!
exec 3>"$work/to-peer"
await "$work/peer" "listening on" 10 "chan-peer does not listen"
port=$(port_of "$work/peer")
ss -ltnH "sport = :$port" | grep -q "127.0.0.1:$port" || { echo "not listening on 127.0.0.1:$port"; ss -ltn; exit 1; }
start_player "$port"
await "$work/peer" "^LOGM [0-9]* .*Time needed for loading game" 60 "no log line of the load reached the editor"
step "the log lines reach chan-peer"
grep -q "^connected 127.0.0.1:" "$work/peer" || { echo "no peer name"; cat "$work/peer"; exit 1; }
echo "EXIT" >&3
await_exit_after_editor "$work/stdout"
step "EXIT ends the player with status 0"
exec 3>&-
kill "$peer"
wait "$peer" 2>/dev/null || true
peer=

step "the Lua editor listens"
rm -f "$log"
lua5.3 "$lua_peer" "$work" >"$work/lua" 2>&1 &
peer=$!
await "$work/lua" "listening on" 10 "the Lua editor does not listen"
start_player "$(port_of "$work/lua")"
await "$work/lua" "^loaded" 120 "the Lua editor did not see the game loaded"
loaded_rss=$(ps -o rss= -p "$pid")
await "$work/lua" "cut off" 120 "the Lua editor was not cut off"
step "the Lua editor is cut off"
[[ $(od -An -tx1 -N4 "$work/first-message" | tr -d ' ') == 4c4f474d ]] || { echo "not LOGM"; od -An -tx1 -N8 "$work/first-message"; exit 1; }
length=$(od -An -tu4 --endian=little -j4 -N4 "$work/first-message" | tr -d ' ')
[[ $((length + 8)) == $(stat -c %s "$work/first-message") ]] || { echo "length $length does not frame the message"; exit 1; }
# The first 16 are logged one by one, the rest in one line; the zeros after them are still read
# as a frame's header, so every frame before was taken whole.
[[ $(wc -l <"$work/dropped") == 16 ]] || { echo "not the first 16 frames logged"; wc -l "$work/dropped"; exit 1; }
sort -c "$work/dropped" || { echo "frames taken out of order"; exit 1; }
[[ $(sort -u "$work/dropped" | wc -l) == 16 ]] || { echo "a frame was taken twice"; exit 1; }
[[ $(grep -c "they are dropped without a word" "$log") == 1 ]] || { echo "not one line for the rest"; exit 1; }
sleep "$(scaled 2)"
kill -0 "$pid" 2>/dev/null || { echo "the player ended with its editor"; cat "$work/stdout" "$log"; exit 1; }
[[ $(grep -c "the game goes on without the editor" "$log") == 1 ]] || { echo "not one line for the loss"; grep "Editor channel" "$log" | grep -v dropped; exit 1; }
grep -q "a message tagged 0x00000000 is no message" "$log" || { echo "no reason for the cut"; grep "Editor channel" "$log" | grep -v dropped; exit 1; }
# Nothing the editor sent is kept beyond the message cap; the sanitised build's own resident size
# is well above it, so the growth since the load is what counts.
rss=$(ps -o rss= -p "$pid")
echo "resident size ${loaded_rss} kB when loaded, ${rss} kB after the editor's streams"
((rss - loaded_rss < (256 + 16) * 1024)) || { echo "the player grew by $((rss - loaded_rss)) kB"; exit 1; }
stop_player
step "the game plays on without its editor"
wait "$peer" 2>/dev/null || true
peer=

if [[ $(id -u) == 0 ]] && id nobody >/dev/null 2>&1; then
  step "an editor of another user"
  rm -f "$log"
  runuser -u nobody -- lua5.3 -e '
    local socket = require("socket"); local s = assert(socket.bind("127.0.0.1", 0)); local _, p = s:getsockname()
    io.stdout:write("listening on ", p, "\n"):flush(); local c = s:accept(); socket.sleep(60)' \
    >"$work/other" 2>&1 &
  peer=$!
  await "$work/other" "listening on" 10 "the other user's editor does not listen"
  start_player "$(port_of "$work/other")"
  await "$log" "refused: the editor at 127.0.0.1:[0-9]* runs as user $(id -u nobody), not as this player's user 0" 30 \
    "the other user's editor was not refused"
  await "$log" "Time needed for loading game" 60 "the game did not load"
  stop_player
  kill "$peer"
  wait "$peer" 2>/dev/null || true
  peer=
fi
echo "ok"
