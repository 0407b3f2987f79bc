#!/usr/bin/env bash
# The editor opens the player's text console over the bundled game (xvfb-run with a 1280x1024
# screen, the game's 1280x720 from y 152): a lua-socket editor sends "CONS" "Console;1" and types
# a command line, and the screen shows the line at the top of the window, as the golden screenshot
# tests/app/golden/console_line.png within a fuzz of 3 % a pixel and 1 % of the pixels; Return
# runs the line (no command exists yet: "Invalid Command"), "Console;0" closes the console and
# the first scene is back, and "Diag;1" draws the statistics overlay over it. With UPDATE_GOLDEN=1 the console's screen becomes the new golden one.
#   player_console_test.sh <player> <game folder> <golden folder>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") golden=$(realpath "$3")
editor="$(dirname "$(realpath "$0")")/console_editor.lua"
source "$(dirname "$0")/player_harness.sh"
mkdir -p "$work/data" "$work/config"
log="$work/data/quenvaline/messages.log"
out="$work/stdout"
limit=$((1280 * 1024 / 100))
top=152
peer=
trap '[[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null; [[ -n $peer ]] && { kill -KILL "$peer" 2>/dev/null || true; }; rm -rf "$work"' EXIT

lua5.3 "$editor" "$work" "Console;1|Char;set condition door_open true" "Down;13;0" "Console;0" "Diag;1" >"$work/lua" 2>&1 &
peer=$!
await "$work/lua" "listening on" 10 "the Lua editor does not listen"
xdotool mousemove 640 $((top + 150))
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$game" -nv -sc Hall \
  -deb "127.0.0.1:$(sed -n '1s/listening on //p' "$work/lua")" >"$out" 2>&1 &
pid=$!
await "$work/lua" "^loaded" 120 "the Lua editor did not see the game loaded"

# The screen once two screenshots half a second apart are alike (within the limit: the scene
# may move).
steady() {
  local shot="$work/$1.png" deadline
  deadline=$(deadline_in 60)
  import -window root "$shot"
  while :; do
    sleep 0.5
    import -window root "$work/next.png"
    awk -v d="$(difference "$shot" "$work/next.png")" -v l="$limit" 'BEGIN { exit !(d + 0 <= l) }' && return
    mv "$work/next.png" "$shot"
    ((SECONDS < deadline)) || { echo "$1: the screen does not settle"; explain_hang "$pid" "$out" "$log"; exit 1; }
  done
}
# The number of pixels by which two screenshots differ in the rows of the console's line and
# first output line: the console draws in the window's pixels, above the game's picture.
line_difference() {
  convert "$1" -crop 1280x120+0+0 +repage "$work/a.png"
  convert "$2" -crop 1280x120+0+0 +repage "$work/b.png"
  difference "$work/a.png" "$work/b.png"
}
# Sends step n and waits for the editor to have sent it.
send_step() {
  touch "$work/step-$1"
  await "$work/lua" "^sent $1" 10 "the editor did not send step $1"
}

steady game
send_step 1
# The caret blinks: the screen with it, or without it, within the limit.
deadline=$(deadline_in 60)
while :; do
  import -window root "$work/console.png"
  if [[ ${UPDATE_GOLDEN:-} == 1 ]]; then
    sleep 2
    import -window root "$work/console.png"
    cp "$work/console.png" "$golden/console_line.png"
    break
  fi
  ae=$(difference "$work/console.png" "$golden/console_line.png")
  awk -v d="$ae" -v l="$limit" 'BEGIN { exit !(d + 0 <= l) }' && break
  ((SECONDS < deadline)) || {
    cp "$work/console.png" "${TMPDIR:-/tmp}/player_console_line.png"
    echo "the console differs from the golden screenshot in $ae pixels (at most $limit); kept as" \
      "${TMPDIR:-/tmp}/player_console_line.png"
    explain_hang "$pid" "$out" "$log"
    exit 1
  }
  sleep 0.2
done
changed=$(line_difference "$work/game.png" "$work/console.png")
awk -v d="$changed" 'BEGIN { exit !(d + 0 > 2000) }' || { echo "no command line over the game ($changed pixels)"; exit 1; }
step "the editor opens the console and types a line"

send_step 2
deadline=$(deadline_in 30)
until import -window root "$work/ran.png" && awk -v d="$(line_difference "$work/console.png" "$work/ran.png")" \
  'BEGIN { exit !(d + 0 > 500) }'; do
  ((SECONDS < deadline)) || { echo "Return changed nothing on the screen"; exit 1; }
  sleep 0.2
done
step "Return runs the line"

send_step 3
deadline=$(deadline_in 30)
until import -window root "$work/closed.png" && awk -v d="$(line_difference "$work/game.png" "$work/closed.png")" \
  'BEGIN { exit !(d + 0 < 200) }'; do
  ((SECONDS < deadline)) || { echo "the console stays over the game"; exit 1; }
  sleep 0.2
done
step "Console;0 closes it"

send_step 4
deadline=$(deadline_in 30)
until import -window root "$work/diag.png" && convert "$work/diag.png" -crop 600x600+0+0 +repage "$work/a.png" &&
  convert "$work/game.png" -crop 600x600+0+0 +repage "$work/b.png" &&
  awk -v d="$(difference "$work/a.png" "$work/b.png")" 'BEGIN { exit !(d + 0 > 10000) }'; do
  ((SECONDS < deadline)) || { echo "Diag;1 shows no statistics"; exit 1; }
  sleep 0.2
done
step "Diag;1 shows the statistics overlay"
kill -0 "$pid" || { echo "the player ended"; cat "$out"; exit 1; }
stop_player
echo "ok"
