#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with copies of the bundled game whose
# Orvex code fails in each place the engine calls it: a static constructor, Update, a delayed
# call, a draw function, Qel.MainLoop, the compiled start statement and start condition. Each
# copy adds a class to the game's classes (or replaces a start part) that divides by zero,
# loops for ever, recurses without end or grows without end, under a time limit of 1 s and a
# memory limit of 32 MB ("config.ini"). Each failure is logged with its report, the game goes
# on (its own behaviour logs its 60th update) and a terminate signal ends the player cleanly; an
# Update that runs over the limit every frame is stopped by the signal with its own report, and
# the player then ends in order, not by the signal's watcher at the end of its grace period. Code
# too large to load is refused with a log line and the game plays without it; a long chain
# a + a + ... loads in time. Delayed calls, behaviours and draw functions that add two more of
# themselves each time fail the script once their list is full, and the frames go on.
# That the player ends within 2 s of the signal, and in order where the signal stops the script,
# is a time: only a run with QUENVALINE_TIMED_CHECKS checks it, one case at a time; otherwise
# three cases run side by side, since most of a case is waiting for the player. A hostile part
# that runs every frame makes each frame last the time limit: the game is seen going on after
# 10 of its behaviour's updates there, not 60.
#   player_orvex_guards_test.sh <player> <plain game> <orvex-stream> <demo/orvex>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") orvex_stream=$(realpath "$3") sources=$(realpath "$4")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/orvex_variants.sh"
source "$(dirname "$0")/../support/x_server.sh"
over_time="fail: the script ran longer than 1 s without returning and was stopped"
out_of_memory="fail: out of memory: the game's scripts may hold at most 32 MB"
every_frame="Orvex: 10 updates of the game behaviour"

# where (the place, for the messages), the part ("classes", "statement", "condition" or "lua"),
# the Orvex code added to the game's classes or standing for the start part (or the Lua code
# standing for the game's controller.lua), the report expected,
# the log line that shows the game going on (by default its behaviour's 60th update; "again":
# the report coming back for ten frames), and the report of a script the terminate signal stops
run_case() {
  local case="$1" where="$2" part="$3" code="$4" report="$5" going_on="${6:-Orvex: 60 updates of the game behaviour}"
  local stopped="${7:-}"
  local asan=${ASAN_OPTIONS:-}
  # The harness's waits name the case's own output and player.
  work="$case"
  mkdir -p "$case"
  # A window without the focus pauses its game: each case has an X server of its own.
  trap '[[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null; [[ -z ${x_server:-} ]] || kill "$x_server" 2>/dev/null' EXIT
  start_x_server "$case" -screen 0 1280x1024x24
  # A failed call's frames are abandoned without their cleanup: what the growth, or the closure
  # a storm made for its refused call, held stays.
  case "$report" in
    "$out_of_memory" | *"too many"* | *"more than 1000 "*) asan="${asan:+$asan:}detect_leaks=0" ;;
  esac
  step "$where: $report"
  mkdir -p "$case/data" "$case/config/quenvaline"
  printf 'ScriptTimeLimit = 1\nScriptMemoryLimit = 32\n' >"$case/config/quenvaline/config.ini"
  cp -r "$plain" "$case/game"
  case "$part" in
    classes) { cat "$sources/game_classes.ox"; printf '%s\n' "$code"; } >"$case/code.ox"
             store_code "$case/game" "Game classes" "$case/code.ox" ;;
    statement) printf '%s\n' "$code" >"$case/code.ox"; store_code "$case/game" "Start statement" "$case/code.ox" --block ;;
    condition) printf '%s\n' "$code" >"$case/code.ox"; store_code "$case/game" "Start condition" "$case/code.ox" --block ;;
    lua) printf '%s\n' "$code" >"$case/game/controller.lua" ;;
  esac
  ASAN_OPTIONS="$asan" XDG_DATA_HOME="$case/data" XDG_CONFIG_HOME="$case/config" "$player" "$case/game/game.qed" -nv -sc Hall \
    >"$work/stdout" 2>&1 &
  pid=$! log="$case/data/quenvaline/messages.log" out="$work/stdout"
  # The failure, then the game's own behaviour going on with its frames.
  await "$log" "$report" 120 "$where: no \"$report\" in the log"
  if [[ $going_on == again ]]; then
    # The failed calls' frames keep what they grew, so the script heap stays full and only the
    # failure coming back each frame shows the frames going on.
    local deadline
    deadline=$(deadline_in 120)
    until (($(grep -c -- "$report" "$log") >= 10)); do
      ((SECONDS < deadline)) || { echo "$where: the game did not go on after \"$report\""; cat "$log"; exit 1; }
      sleep 0.1
    done
  else
    await "$log" "$going_on" 120 "$where: the game did not go on after \"$report\""
  fi
  local signalled=$(date +%s%N) status=0
  kill -TERM "$pid"
  wait "$pid" || status=$?
  pid=
  [[ $status == 0 ]] || { echo "$where: exit status $status after the terminate signal"; cat "$out"; exit 1; }
  [[ -z $stopped ]] || grep -q -- "$stopped" "$log" ||
    { echo "$where: no \"$stopped\" after the terminate signal"; cat "$log"; exit 1; }
  if [[ -n ${QUENVALINE_TIMED_CHECKS:-} ]]; then
    local took=$((($(date +%s%N) - signalled) / 1000000))
    ((took <= 2000)) || { echo "$where: the player ended $took ms after the terminate signal"; exit 1; }
    [[ -z $stopped ]] || ! grep -q "did not end within its grace period" "$out" ||
      { echo "$where: the signal's watcher ended the player"; cat "$out"; exit 1; }
  fi
  rm -rf "$case"
}

# Runs a case (the arguments of run_case after its folder) beside the others, at most $side_by_side
# at once; a failed case's output is shown and fails the test at the end.
side_by_side=3
[[ -z ${QUENVALINE_TIMED_CHECKS:-} ]] || side_by_side=1
cases=0 failed=0
run() {
  while (($(jobs -rp | wc -l) >= side_by_side)); do wait -n || failed=1; done
  cases=$((cases + 1))
  local case="$work/case$cases"
  (run_case "$case" "$@") >"$case.out" 2>&1 || { echo "FAILED: $1: $4"; cat "$case.out"; exit 1; } &
}

# A behaviour of the game whose Update runs the statement $1.
updating() {
  printf 'class Hostile : GameBehaviour { Hostile(Game owner) : GameBehaviour(owner) { } override void Update(int delta) { %s } }\n' "$1"
  printf 'class Attach { static { game.AttachBehaviour(new Hostile(game)); } }\n'
}

run "a static constructor" classes "class Hostile { static int zero; static { Debug.Print((7 / zero).ToString()); } }" \
  "fail: division by zero"
run "a static constructor" classes "class Hostile { static int n; static { while (true) { n = n + 1; } } }" "$over_time"
run "a static constructor" classes "class Hostile { static { string[] a = new string[](1073741824); } }" "$out_of_memory"
run "a static constructor" classes "class Hostile { static { int[] a = new int[](0 - 1); a[0] = 1; } }" "rangecheck fail"
run "Update" classes "$(updating "while (true) { }")" "$over_time" "$every_frame" \
  "fail: the script was stopped: the player is ending"
run "Update" classes "$(updating "Update(delta);")" "fail: stack overflow in Hostile::Update" "$every_frame"
run "Update" classes "$(updating "List<string> l = new List<string>(); while (true) { l.Add(\"grow\"); }")" "$out_of_memory" again
run "a delayed call" classes "class Hostile { static void Later() { while (true) { } } static { Qel.SetDelay(10.0, () => Hostile.Later()); } }" \
  "$over_time"
run "a draw function" classes "class Hostile { static void Draw() { while (true) { } } static { Graphics.AddDrawFunc(() => Hostile.Draw(), 1); } }" \
  "$over_time" "$every_frame"
run "Qel.MainLoop" classes \
  "class Hostile { static Hostile kept; void Frame() { while (true) { } } static { Hostile h = new Hostile(); kept = h; Qel.MainLoop += h.Frame; } }" \
  "$over_time" "$every_frame"
run "the start statement" statement "while (true) { }" "$over_time"
run "the start condition" condition "int zero = 0; return 1 / zero == 0;" "fail: division by zero"
run "loading" classes "$(for ((n = 0; n < 10001; ++n)); do echo "class Many$n { }"; done)" \
  "The game's code declares [0-9]* classes; at most 10000 are loaded" "Scripts loaded. Needed time: "
run "loading" classes "class Chain { static { int a = 1; Debug.Print(\"Orvex: the chain gives \" + ($(
  for ((n = 0; n < 990; ++n)); do printf 'a + '; done)a).ToString()); } }" "Orvex: the chain gives 991"
storm="fail: Qel.SetDelay: too many delayed calls are waiting"
run "a delayed call" classes \
  "class Storm { static void Twice() { Qel.SetDelay(0.0, () => Storm.Twice()); Qel.SetDelay(0.0, () => Storm.Twice()); } static { Twice(); } }" \
  "$storm" "Orvex: 60 updates of the game behaviour"
run "Lua's setDelay" lua "function twice() setDelay(0, twice) setDelay(0, twice) end twice()" \
  "setDelay: too many delayed calls are waiting" "Orvex: 60 updates of the game behaviour"
run "Update" classes "class Breeder : GameBehaviour { Breeder(Game owner) : GameBehaviour(owner) { }
  override void Update(int delta) { game.AttachBehaviour(new Breeder(game)); game.AttachBehaviour(new Breeder(game)); } }
class Attach { static { game.AttachBehaviour(new Breeder(game)); } }" \
  "AttachBehaviour: more than 1000 behaviours are attached" "Orvex: 60 updates of the game behaviour"
run "a draw function" classes \
  "class Spawner { static void Spawn() { Graphics.AddDrawFunc(() => Spawner.Spawn(), 1); Graphics.AddDrawFunc(() => Spawner.Spawn(), 1); } static { Spawn(); } }" \
  "AddDrawFunc: more than 1000 draw functions in layer 1" "Orvex: 60 updates of the game behaviour"
while (($(jobs -rp | wc -l))); do wait -n || failed=1; done
((failed == 0)) || exit 1
cat "$work"/case*.out
echo "ok"
