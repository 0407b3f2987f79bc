#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) loads the bundled game, once packed and
# once as its plain project file, each from a test copy whose "controller.lua" leaves a marker in
# the player's savegame folder:
# the log shows the engine types registered without resolve errors, the interfaces and scripts
# loaded, the marker is there, the current character and a scene that the script reads through
# getObject are in the log, no service was used before it was installed, and a terminate signal
# ends the player cleanly.
set -euo pipefail
player="$1" plain="$2" packed="$3"
source "$(dirname "$0")/player_harness.sh"

# folder, game file in it
run() {
  local folder="$1" file="$1/$2"
  step "$file: starting the player"
  mkdir -p "$folder/data" "$folder/config"
  cat >"$folder/controller.lua" <<'EOF'
local f = io.open(localAppSupportDir .. '/controller.marker', 'w') f:write('ran') f:close()
print('the current character: ' .. game:getObject('.GameCurrentCharacter'):getName())
print('a scene: ' .. getObject('Scenes[Garden]'):getName())
EOF
  XDG_DATA_HOME="$folder/data" XDG_CONFIG_HOME="$folder/config" "$player" "$file" >"$folder/stdout" 2>&1 &
  local pid=$! deadline=$(deadline_in 60) log="$folder/data/quenvaline/messages.log"
  until grep -q "Scripts loaded. Needed time: " "$log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "$file: the player ended early"; cat "$folder/stdout" "$log"; exit 1; }
    check_watchdog "$pid" "$folder/stdout" "$log"
    ((SECONDS < deadline)) || {
      echo "$file: the scripts never loaded"
      explain_hang "$pid" "$folder/stdout" "$log"
      kill -KILL "$pid"
      exit 1
    }
    sleep 0.2
  done
  step "$file: the scripts are loaded"
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [[ $status == 0 ]] || { echo "$file: exit status $status after the terminate signal"; cat "$folder/stdout"; exit 1; }
  grep -q "Interfaces loaded. Needed time: " "$log" || { echo "$file: no interfaces"; cat "$log"; exit 1; }
  grep -q "Time needed for registering the engine types: " "$log" || { echo "$file: no engine types"; cat "$log"; exit 1; }
  if grep -F "Engine type registration: " "$log"; then echo "$file: the engine types did not resolve"; exit 1; fi
  [[ $(cat "$folder/config/quenvaline/controller.marker" 2>/dev/null) == ran ]] || { echo "$file: controller.lua did not run"; exit 1; }
  local read
  for read in "the current character: Hero" "a scene: Garden"; do
    grep -qF "$read" "$log" || { echo "$file: controller.lua did not log '$read'"; cat "$log"; exit 1; }
  done
  if grep -F "used before it is installed" "$log"; then echo "$file: a service was used before it was installed"; exit 1; fi
}

cp -r "$plain" "$work/plain"
run "$work/plain" game.qed
mkdir "$work/packed"
cp "$packed" "$work/packed/"
run "$work/packed" "$(basename "$packed")"
echo "ok"
