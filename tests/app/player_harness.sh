# Sourced by the player's tests run under a real X server: their work folder, what a hung player
# was doing, and the watchdog of test builds, which reports a frame that does not end on
# standard error.

# Each test works in a folder of its own, removed at the end together with the player it
# started last ($pid); OpenAL Soft's null device stands for the sound card.
work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null

# A loaded or small machine gives the player more time: ctest's limits and the waits here are
# multiplied by the factor scripts/time-scale measured.
scale=${QUENVALINE_TEST_TIME_SCALE:-1}
# The seconds a wait that takes s seconds on an ordinary idle machine may take here.
#   scaled <s>
scaled() { echo $(($1 * scale)); }
# The end of such a wait, in bash's SECONDS.
#   deadline_in <s>
deadline_in() { echo $((SECONDS + $1 * scale)); }
# Marks a step on standard output with the time since the last one, so a test that runs out
# of time shows where its time went.
#   step <what>
step_started=$SECONDS
step() {
  echo "[${SECONDS} s, +$((SECONDS - step_started)) s] $*"
  step_started=$SECONDS
}

# Shows the windows, the stacks of the player's threads and children, its output and its log.
#   explain_hang <pid> <output file> <log file>
explain_hang() {
  local pid=$1 out=$2 log=$3 process
  # Each step may find nothing (a process that ended meanwhile): the test goes on to its end.
  echo "windows:"; xwininfo -root -tree 2>&1 | grep -v '(has no name)' || true
  echo "focus: $(xdotool getwindowfocus 2>&1 | head -c 200)"
  for process in "$pid" $(pgrep -P "$pid"); do
    echo "stacks of process $process:"
    timeout 120 gdb -q -batch -p "$process" -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#|ptrace)' || true
  done
  echo "output:"; cat "$out" 2>/dev/null || true
  echo "log:"; cat "$log" 2>/dev/null || true
}

# Fails the test, with the stacks, once the watchdog reported a frame of the player.
#   check_watchdog <pid> <output file> <log file>
check_watchdog() {
  grep -q '^watchdog: ' "$2" 2>/dev/null || return 0
  grep '^watchdog: ' "$2"
  explain_hang "$@"
  kill -KILL "$1" 2>/dev/null || true
  exit 1
}

# The number of pixels (a float in ImageMagick's notation) by which two screenshots differ.
difference() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 || true; }

# Ends the player ($pid, its output in $out) with a terminate signal; fails the test unless it
# exits with status 0.
stop_player() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=
  [[ $status == 0 ]] || { echo "exit status $status after the terminate signal"; cat "$out"; exit 1; }
}

# Waits until file has a line matching pattern, failing with what is known after s seconds;
# the player ($pid, when set) must run meanwhile, its output in $work/stdout, its log in $log.
#   await <file> <pattern> <s> <what>
await() {
  local deadline
  deadline=$(deadline_in "$3")
  until grep -q -- "$2" "$1" 2>/dev/null; do
    [[ -z $pid ]] || kill -0 "$pid" 2>/dev/null || { echo "$4: the player ended"; cat "$1" "$work/stdout" "$log"; exit 1; }
    ((SECONDS < deadline)) || { echo "$4"; cat "$1" "$work/stdout" "$log" 2>/dev/null; exit 1; }
    check_watchdog "$pid" "$work/stdout" "$log"
    sleep 0.1
  done
}

# Waits for the player ($pid) that its editor sent "EXIT" to end with status 0, failing after
# 60 s or for another status: a sanitised player on a loaded machine takes over 10 s to end.
#   await_exit_after_editor <output file>
await_exit_after_editor() {
  local status=0 deadline
  deadline=$(deadline_in 60)
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || { echo "EXIT did not end the player"; exit 1; }
    sleep 0.1
  done
  wait "$pid" || status=$?
  pid=
  [[ $status == 0 ]] || { echo "exit status $status after EXIT"; cat "$1"; exit 1; }
}

# Polls the screen until the test on it holds, failing with what is known after 90 s; the test
# command sees the screenshot as $shot, and a screen that never passed is kept in TMPDIR under
# the test's prefix. The player ($pid, its output in $out, its log in $log) must run meanwhile.
#   await_screen <prefix> <name> <test command...>
await_screen() {
  local prefix="$1" name="$2" deadline
  deadline=$(deadline_in 90)
  shift 2
  step "awaiting $name"
  while :; do
    kill -0 "$pid" 2>/dev/null || { echo "$name: the player ended early"; cat "$out" "$log"; exit 1; }
    check_watchdog "$pid" "$out" "$log"
    shot="$work/$name.png"
    import -window root "$shot"
    "$@" && return
    ((SECONDS < deadline)) || {
      cp "$shot" "${TMPDIR:-/tmp}/${prefix}_$name.png"
      echo "$name: not shown; the screen is kept as ${TMPDIR:-/tmp}/${prefix}_$name.png"
      explain_hang "$pid" "$out" "$log"
      exit 1
    }
    sleep 0.3
  done
}
