#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run): a missing, corrupt, truncated or too
# old game file, or a FIFO, fails start-up with the log's last lines, exit status 255, no "config.ini"
# written, the game file untouched and nothing leaked. The error box it shows is dismissed with
# Return, as a player would; where no box can be drawn, its text is on standard error.
set -euo pipefail
player="$1"
source "$(dirname "$0")/player_harness.sh"
mkdir -p "$work/data" "$work/config" "$work/games"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
unset SDL_VIDEODRIVER
games="$work/games"
project() { printf '<?xml version="1.0"?>\r\n<QuenvalineAdventure version="%s" projectType="0" revision="1"><Game></Game></QuenvalineAdventure>\r\n' "$1"; }
project 98 >"$games/old.qed"
project 200 | head -c 60 >"$games/truncated.qed"
printf 'this is no project file\n' >"$games/corrupt.qed"
before=$(cd "$games" && ls -l --time-style=+%s && md5sum -- *)


# file (in the games folder unless absolute), then the log's expected last lines
run() {
  local file="$1"
  [[ $file == /* ]] || file="$games/$file"
  step "$file"
  shift
  "$player" "$file" 2>"$work/stderr" &
  local pid=$! deadline=$(deadline_in 60) box shown=0
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || {
      echo "$file: the player did not end"
      explain_hang "$pid" "$work/stderr" "$work/data/quenvaline/messages.log"
      kill "$pid"
      exit 1
    }
    # The box is given the focus, as a player's click would, so that neither its place nor the
    # focus the game window left behind decides where Return goes.
    # (xdotool's search misses the box: its name is typed "UTF-8".)
    box=$(xwininfo -root -tree 2>/dev/null | awk '/ "Init failed": /{print $1; exit}') || true
    [[ -z "$box" ]] || { shown=1; xdotool windowfocus "$box" key Return 2>/dev/null || true; }
    sleep 0.2
  done
  local status=0
  wait "$pid" || status=$?
  [[ $status == 255 ]] || { echo "$file: exit status $status, not 255"; cat "$work/stderr"; exit 1; }
  # Where SDL can draw no box, the terminal tells the user.
  ((shown)) || grep -q "^Init failed: Init failed, could not load game.$" "$work/stderr" ||
    { echo "$file: neither a box nor standard error says why the player ended"; cat "$work/stderr"; exit 1; }
  local log="$work/data/quenvaline/messages.log"
  # Standard error says what failed and where the log is, box or not.
  grep -qxF "quenvaline: Loading game from file '$file' failed!" "$work/stderr" && grep -qxF "quenvaline: the log is $log" "$work/stderr" ||
    { echo "$file: standard error says neither what failed nor where the log is"; cat "$work/stderr"; exit 1; }
  tail -n $# "$log" | sed 's/^[0-9:.]*: //' >"$work/tail"
  printf '%s\n' "$@" >"$work/expected"
  diff "$work/expected" "$work/tail" || { echo "$file: log:"; cat "$log"; exit 1; }
}

failed="Init failed, could not load game"
run missing.qeb "Loading game from file '$games/missing.qeb' failed!" "$failed"
run corrupt.qed "Failed to load qed file corrupt" "Loading game from file '$games/corrupt.qed' failed!" "$failed"
run truncated.qed "Failed to load qed file truncated" "Loading game from file '$games/truncated.qed' failed!" "$failed"
run old.qed "only games in Version >= 99 are supported... (please convert your game from 2.x to 3.0 with the converter tool)" \
  "Error loading game data from file '$games/old.qed'" "$failed"

# A FIFO would block the open for ever: it is refused as no regular file. It lies outside the
# games folder, whose files are hashed.
mkfifo "$work/fifo.qel"
run "$work/fifo.qel" "'$work/fifo.qel' is not a regular file; it is not opened" \
  "Failed to initialize the composed file '$work/fifo.qel'. Could not open." \
  "Loading game from file '$work/fifo.qel' failed!" "$failed"

# The command line: the help, an unknown option and an option without its value end the player
# at once; none of them, nor a run that writes its log elsewhere, touches the last run's log.
# Without a screen the failed starts tell on standard error only.
log="$work/data/quenvaline/messages.log"
cp "$log" "$work/last_log"
# command line, expected exit status, then the lines standard output and standard error begin with
expect_exit() {
  local args="$1" expected="$2" status=0
  step "$args"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  SDL_VIDEODRIVER=offscreen "$player" $args >"$work/stdout" 2>"$work/stderr" || status=$?
  [[ $status == "$expected" ]] || { echo "$args: exit status $status, not $expected"; cat "$work/stderr"; exit 1; }
  [[ "$(head -n 1 "$work/stdout")" == "$3" ]] || { echo "$args: standard output:"; cat "$work/stdout"; exit 1; }
  [[ "$(head -n 1 "$work/stderr")" == "$4" ]] || { echo "$args: standard error:"; cat "$work/stderr"; exit 1; }
  cmp -s "$log" "$work/last_log" || { echo "$args: the last run's log changed"; cat "$log"; exit 1; }
}
usage="Usage: quenvaline [options] [game file]"
expect_exit "--help" 0 "$usage" ""
grep -qE '^  -s <number> +load savegame$' "$work/stdout" || { echo "the help has no line for -s"; cat "$work/stdout"; exit 1; }
expect_exit "-w -h" 0 "$usage" ""
expect_exit "-foo $games/corrupt.qed" 255 "" "quenvaline: unknown option '-foo' (quenvaline --help lists the options)"
expect_exit "$games/corrupt.qed -s" 255 "" "quenvaline: the option '-s' needs a value"
expect_exit "-lf $work/other.log $games/missing.qeb" 255 "" "quenvaline: Loading game from file '$games/missing.qeb' failed!"
grep -q "Loading game from file '$games/missing.qeb' failed!" "$work/other.log" || { echo "-lf: no log"; exit 1; }
mkdir "$work/saves"
expect_exit "-sp $work/saves $games/missing.qeb" 255 "" "quenvaline: Loading game from file '$games/missing.qeb' failed!"
grep -qxF "quenvaline: the log is $work/saves/messages.log" "$work/stderr" || { echo "-sp: no log named"; cat "$work/stderr"; exit 1; }

# Past the file-size limit a write fails as on a full disk, and the start ends as it would; the
# signal's default ended the player (status 153) at its log's first line. Standard error goes
# through a pipe, which the limit leaves alone.
step "a log past the file-size limit"
set +e
bash -c 'ulimit -S -f 0 && exec "$@"' _ env SDL_VIDEODRIVER=offscreen "$player" -lf "$work/limited.log" \
  "$games/missing.qeb" 2>&1 >/dev/null | cat >"$work/stderr"
status=${PIPESTATUS[0]}
set -e
[[ $status == 255 ]] || { echo "past the file-size limit: exit status $status, not 255"; cat "$work/stderr"; exit 1; }
grep -qxF "quenvaline: Loading game from file '$games/missing.qeb' failed!" "$work/stderr" ||
  { echo "past the file-size limit: standard error says not what failed"; cat "$work/stderr"; exit 1; }

if find "$work" -name config.ini | grep -q .; then echo "config.ini was written"; exit 1; fi
after=$(cd "$games" && ls -l --time-style=+%s && md5sum -- *)
[[ "$before" == "$after" ]] || { echo "the game folder changed"; diff <(echo "$before") <(echo "$after"); exit 1; }
echo "ok"
