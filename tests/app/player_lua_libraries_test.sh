#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with the bundled game served by an
# editor stand-in, as the "net" switch has it: "controller.lua" requires "lua_libraries.lua"
# through the game-file searcher, which reads "news_url.txt" through the engine's files and
# fetches the page it names from a web server on 127.0.0.1 with curl's multi handle, logging its
# lines through rex_pcre. A page that isn't HTTP is logged as a failed fetch.
#   player_lua_libraries_test.sh <player> <game folder> <packed game> <web server> <editor stand-in>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") packed=$(realpath "$3") web=$(realpath "$4") editor=$(realpath "$5")
source "$(dirname "$0")/player_harness.sh"
servers=()
trap '[[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null; kill "${servers[@]}" 2>/dev/null; rm -rf "$work"' EXIT

# Starts a server that prints its port first, and sets port to it.
#   serve <script> <arguments>...
serve() {
  local out="$work/port$RANDOM" deadline=$(deadline_in 30)
  /usr/bin/python3 "$@" >"$out" </dev/null 2>&1 &
  servers+=($!)
  until [[ -s $out ]]; do
    ((SECONDS < deadline)) || { echo "$1 did not start"; exit 1; }
    sleep 0.1
  done
  port=$(head -n 1 "$out")
}
mkdir -p "$work/site"
printf 'first: hello from the test server\nsecond: and a second line\n' >"$work/site/news.txt"
serve "$web" "$work/site"
base="http://127.0.0.1:$port"

# page, the log lines expected
run() {
  local page="$1" case="$work/case$RANDOM"
  shift
  step "fetching $page"
  mkdir -p "$case/data" "$case/config"
  cp -r "$plain" "$case/game"
  echo "$base/$page" >"$case/game/news_url.txt"
  serve "$editor" "$case/game" "$packed"
  XDG_DATA_HOME="$case/data" XDG_CONFIG_HOME="$case/config" "$player" -nv -net -deb "127.0.0.1:$port" >"$case/out" 2>&1 &
  pid=$!
  local log="$case/data/quenvaline/messages.log" deadline=$(deadline_in 90) line
  for line in "$@"; do
    until grep -qF -- "$line" "$log" 2>/dev/null; do
      kill -0 "$pid" 2>/dev/null || { echo "the player ended early"; cat "$case/out" "$log"; exit 1; }
      check_watchdog "$pid" "$case/out" "$log"
      ((SECONDS < deadline)) || { echo "no '$line' in the log"; explain_hang "$pid" "$case/out" "$log"; exit 1; }
      sleep 0.2
    done
  done
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=
  [[ $status == 0 ]] || { echo "exit status $status after the terminate signal"; cat "$case/out"; exit 1; }
}

# The engine's io.open logs each file it opens under the "net" switch.
run news.txt "lua libraries: Lua 5.3, rex_pcre and curl ready" "news_url.txt r " \
  "news: first - hello from the test server" "news: second - and a second line"
run garbage "news: the page could not be fetched (curl 1)"
echo "ok"
