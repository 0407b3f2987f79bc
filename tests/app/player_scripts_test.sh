#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with copies of the bundled game whose
# script never returns: a loop, endless allocation, allocation with the collector stopped, a
# print of 100 MB and a pathological "utf8" pattern, each run once as "controller.lua" and once
# as the action part that starts the game. Under a memory limit of 32 MB and a time limit of
# 1 s ("config.ini"; 20 s times the time scale for the scripts that run out of memory, which a
# sanitised build reaches slowly), each ends with its error in the log; then the first scene
# shows as its golden screenshot and a terminate signal ends the player cleanly. That the error
# comes within twice the time limit of the script's start is a time: only a run with
# QUENVALINE_TIMED_CHECKS (PlayerStopsFreezingScriptsOnTime of scripts/test --long) checks it.
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") golden=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
over_time="the script ran longer than 1 s without returning and was stopped"
# Lua's own buffers give their own text after these words.
out_of_memory="not enough memory"

# The milliseconds of the day of a log line's stamp.
stamp_ms() { awk -F'[:.]' '{ print (($1 * 60 + $2) * 60 + $3) * 1000 + $4; exit }' <<<"$1"; }

# place (controller or action), the script (one line, no double quotes, '<' or '|'), its error
run() {
  local place="$1" script="$2" error="$3" case="$work/case$RANDOM" limit=1
  step "$place: $script"
  local started="print('the freezing script starts') $script"
  # There only to stop a memory limit that failed, the clock of these waits longer on a busy machine.
  [[ $error == "$over_time" ]] || limit=$(scaled 20)
  mkdir -p "$case/data" "$case/config/quenvaline"
  printf 'ScriptTimeLimit = %d\nScriptMemoryLimit = 32\n' "$limit" >"$case/config/quenvaline/config.ini"
  cp -r "$plain" "$case/game"
  if [[ $place == controller ]]; then
    printf '%s\n' "$started" >"$case/game/controller.lua"
  else
    # The start action's second part, which shows a text, runs the script instead.
    sed -i "s|\\(<ActionPart name=\"Unnamed\" id=\"18\" [^>]*\\)ActionPartCommand=\"23\"\\([^>]*\\)ActionPartString=\"\"|\\1ActionPartCommand=\"138\"\\2ActionPartString=\"$started\"|" \
      "$case/game/game.qed"
    grep -q 'ActionPartCommand="138"' "$case/game/game.qed" || { echo "the action part was not replaced"; exit 1; }
  fi
  xdotool mousemove 640 300
  XDG_DATA_HOME="$case/data" XDG_CONFIG_HOME="$case/config" "$player" "$case/game/game.qed" -nv -sc Hall >"$case/out" 2>&1 &
  pid=$!
  local log="$case/data/quenvaline/messages.log" deadline=$(deadline_in 90) what="$place: $script"
  # The script's name and line come first; every script is one line.
  until grep -qF "]:1: $error" "$log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "$what: the player ended early"; cat "$case/out" "$log"; exit 1; }
    check_watchdog "$pid" "$case/out" "$log"
    ((SECONDS < deadline)) || { echo "$what: no error in the log"; explain_hang "$pid" "$case/out" "$log"; exit 1; }
    sleep 0.2
  done
  if [[ -n ${QUENVALINE_TIMED_CHECKS:-} ]]; then
    local took=$(($(stamp_ms "$(grep -F 'the freezing script starts' "$log")") - $(stamp_ms "$(grep -F "]:1: $error" "$log")")))
    took=${took#-}
    ((took <= 2000 * limit)) || { echo "$what: the error came $took ms after the start"; cat "$log"; exit 1; }
  fi
  local shot="$case/screen.png" ae=
  while :; do
    kill -0 "$pid" 2>/dev/null || { echo "$what: the player ended after the error"; cat "$case/out" "$log"; exit 1; }
    check_watchdog "$pid" "$case/out" "$log"
    import -window root "$shot"
    ae=$(difference "$shot" "$golden/first_scene.png")
    awk -v d="$ae" 'BEGIN { exit !(d + 0 <= 1280 * 1024 / 100) }' && break
    ((SECONDS < deadline)) || {
      echo "$what: the first scene differs from its golden screenshot in $ae pixels"
      explain_hang "$pid" "$case/out" "$log"
      exit 1
    }
    sleep 0.3
  done
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=
  [[ $status == 0 ]] || { echo "$what: exit status $status after the terminate signal"; cat "$case/out"; exit 1; }
}

scripts=(
  "while true do end|$over_time"
  "local t = {} while true do t[#t + 1] = {} end|$out_of_memory"
  "collectgarbage('stop') while true do local garbage = {} end|$over_time"
  "print(('x'):rep(100 * 1024 * 1024))|$out_of_memory"
  "utf8.find(('a'):rep(60), ('a*'):rep(60) .. 'b')|$over_time"
)
for place in controller action; do
  for entry in "${scripts[@]}"; do run "$place" "${entry%|*}" "${entry##*|}"; done
done
echo "ok"
