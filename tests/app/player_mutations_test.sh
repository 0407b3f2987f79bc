#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with damaged copies of the bundled
# container: one byte flipped at each of the first 64 offsets and at 64 spread over the file,
# cut at 8 lengths, 4 KB zeroed at 8 places. Each either plays (its scripts load, and a
# terminate signal ends it with status 0) or is refused (status 255 and a log line, the error
# box dismissed with Return), within 60 s; a hang shows the player's stacks, a sanitizer's
# report its output. Given the staged game, the fuzz targets' saved inputs, the editor
# stand-in and the tool that writes a hostile savegame, hostile files, peers, savegames and
# scripts follow: each plays, and its log names what was refused; a finalizer that loops in the
# close of the game's Lua state is stopped there and logged, and one stored into its metatable
# after setmetatable, which Lua runs with its hooks off, ends the player (status 1) with a line. Given orvex-stream and the
# game's Orvex sources too, copies with a hostile class among the game's own follow: one of each
# kind of Orvex fault (a failure, an endless loop or growth, a bad array, a storm, code too large
# to load), which the player logs and survives; what a failed call held stays, so their leaks
# are not checked. That a player that played ends within 2 s of the terminate signal is a time:
# only a run with QUENVALINE_TIMED_CHECKS checks it.
#   player_mutations_test.sh <player> <demo.qel> [<staged game> <tests folder> <editor stand-in>
#                            <hostile_savegame> <orvex-stream> <demo/orvex>]
set -euo pipefail
player=$(realpath "$1") original=$(realpath "$2")
staged=${3:+$(realpath "$3")} tests=${4:+$(realpath "$4")} standin=${5:+$(realpath "$5")}
hostile_savegame=${6:+$(realpath "$6")} orvex_stream=${7:+$(realpath "$7")} sources=${8:+$(realpath "$8")}
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/orvex_variants.sh"
size=$(stat -c %s "$original")

# Writes the mutation named $1 ("flip-<offset>", "cut-<length>" or "zero-<offset>") to $2.
mutate() {
  python3 - "$original" "$2" "$1" <<'PY'
import sys
source, out, name = sys.argv[1:]
data = bytearray(open(source, "rb").read())
kind, number = name.split("-")
number = int(number)
if kind == "flip":
    data[number] ^= 0xFF
elif kind == "cut":
    del data[number:]
else:
    data[number:number + 4096] = bytes(4096)
open(out, "wb").write(data)
PY
}

cases=()
for ((at = 0; at < 64; ++at)); do cases+=("flip-$at"); done
for ((k = 0; k < 64; ++k)); do cases+=("flip-$((64 + k * (size - 64) / 64))"); done
for length in 0 1 16 100 $((size / 4)) $((size / 2)) $((size - 100)) $((size - 1)); do cases+=("cut-$length"); done
for ((k = 0; k < 8; ++k)); do cases+=("zero-$((k * (size - 4096) / 8))"); done

played=0 refused=0
# Plays $game (the container, or a staged copy's game.qed) in $home with the options given;
# the player ends by playing (status 0 after a terminate signal) or by refusing it, or, when
# $ends is set, by ending itself with that status. A game that plays is ended once its log
# matches $awaited, when that is set, and may have taken at most $most_kb kB of memory at its
# peak, when that is set.
#   play <name> <player options>...
play() {
  local name=$1
  shift
  log="$home/data/quenvaline/messages.log" out="$home/out"
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" ${launcher[@]+"${launcher[@]}"} "$player" ${game:+"$game"} "$@" \
    >"$out" 2>&1 &
  pid=$!
  deadline=$(deadline_in 60) loaded=0
  while kill -0 "$pid" 2>/dev/null; do
    check_watchdog "$pid" "$out" "$log"
    ((SECONDS < deadline)) || { echo "$name: no answer within $(scaled 60) s"; explain_hang "$pid" "$out" "$log"; exit 1; }
    if ((!loaded)) && grep -q "Scripts loaded. Needed time: " "$log" 2>/dev/null; then
      loaded=1
      sleep 2  # a few frames of the game
      until [[ -z ${awaited:-} ]] || grep -q -- "$awaited" "$log" || ((SECONDS >= deadline)); do sleep 0.2; done
      check_watchdog "$pid" "$out" "$log"
      peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
      [[ -z ${most_kb:-} || -z $peak ]] || ((peak <= most_kb)) ||
        { echo "$name: the player took $peak kB at its peak, more than $most_kb kB"; exit 1; }
      kill -TERM "$pid" 2>/dev/null || true  # a row that ends itself may be gone
      signalled=$(date +%s%N)
      deadline=$(deadline_in 30)
    fi
    box=$(xwininfo -root -tree 2>/dev/null | awk '/ "Init failed": /{print $1; exit}') || true
    [[ -z "$box" ]] || xdotool windowfocus "$box" key Return 2>/dev/null || true
    sleep 0.2
  done
  status=0
  wait "$pid" || status=$?
  pid=
  if ((loaded)) && [[ -n ${QUENVALINE_TIMED_CHECKS:-} ]]; then
    local took=$((($(date +%s%N) - signalled) / 1000000))
    ((took <= 2000)) || { echo "$name: the player ended $took ms after the terminate signal"; exit 1; }
  fi
  if [[ -n ${ends:-} ]]; then
    [[ $status == "$ends" ]] || { echo "$name: exit status $status, not $ends"; cat "$out"; tail -n 20 "$log"; exit 1; }
  elif ((loaded)) && [[ $status == 0 ]]; then
    played=$((played + 1))
  elif ((!loaded)) && [[ $status == 255 ]] && grep -q "Init failed, could not load game" "$log"; then
    refused=$((refused + 1))
  else
    echo "$name: exit status $status (scripts loaded: $loaded)"; cat "$out"; tail -n 20 "$log" 2>/dev/null; exit 1
  fi
}

for name in "${cases[@]}"; do
  home="$work/$name"
  mkdir -p "$home/data" "$home/config" "$home/game"
  mutate "$name" "$home/game/demo.qel"
  game="$home/game/demo.qel"
  play "$name"
  rm -rf "$home"
done
echo "ok: ${#cases[@]} damaged containers, $played played, $refused refused"
[[ -n $staged ]] || exit 0

# Hostile files and peers: each row prepares $home (and a staged copy of the game in
# $home/game, which $game starts), sets the player's options, and names the log line that tells
# what was refused.
#   hostile_<name>
replace_in_game() {
  python3 - "$home/game/game.qed" "$1" "$2" <<'PY'
import sys
path, old, new = sys.argv[1:]
text = open(path, newline="").read()
assert old in text, old
open(path, "w", newline="").write(text.replace(old, new))
PY
}
# A movie whose picture stream gives no picture, as the intro, with and without a sound device.
hostile_movie() {
  cp "$tests/sound/movie/fuzz/corpus/movieinput_fuzz/nopictures.mkv" "$home/game/movies/intro.mkv"
  options=()
}
hostile_movie_nodevice() { hostile_movie; }
# The hall's picture as an SVG document of 20000 x 20000 pixels.
hostile_svg() {
  printf '<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000"><rect width="9" height="9"/></svg>' \
    >"$home/game/gfx/hall.svg"
  replace_in_game "gfx/hall.png" "gfx/hall.svg"
  options=(-nv -sc Hall)
}
# The game's font as a BDF font of 1-bit glyphs at the game's 26 pixels, drawn without a border.
hostile_font() {
  python3 - "$home/game/fonts/DejaVuSans.ttf" <<'PY'
import sys
glyphs = "".join(
    "STARTCHAR c%d\nENCODING %d\nSWIDTH 500 0\nDWIDTH 12 0\nBBX 11 26 0 -6\nBITMAP\n%sENDCHAR\n"
    % (code, code, "".join("%04X\n" % (0xFFE0 >> (row % 3)) for row in range(26))) for code in range(32, 127))
open(sys.argv[1], "w").write(
    "STARTFONT 2.1\nFONT -test-bits-medium-r-normal--26-260-72-72-c-120-iso10646-1\nSIZE 26 72 72\n"
    "FONTBOUNDINGBOX 11 26 0 -6\nSTARTPROPERTIES 2\nFONT_ASCENT 20\nFONT_DESCENT 6\nENDPROPERTIES\n"
    "CHARS 95\n" + glyphs + "ENDFONT\n")
PY
  replace_in_game 'FontBorder="T"' 'FontBorder="F"'
  options=(-nv -sc Hall)
}
# The hero wearing a model from the model reader's saved inputs: a Collada file nested 20000
# deep, a PLY file with fewer vertices than it declares.
hostile_model_file() {
  mkdir -p "$home/game/models"
  cp "$tests/assets/models3d/fuzz/corpus/model_fuzz/$1" "$home/game/models/hero.${1##*.}"
  replace_in_game 'OutfitModel=""' "OutfitModel=\"models/hero.${1##*.}\""
  options=(-nv -sc Hall)
}
hostile_model() { hostile_model_file deep.dae; }
hostile_model_ply() { hostile_model_file short.ply; }
# A settings file larger than the file-size limit, rewritten at start-up.
hostile_size_limit() {
  mkdir -p "$home/config/quenvaline"
  python3 -c "import sys; open(sys.argv[1], 'w').write('# padding\n' * 120000)" "$home/config/quenvaline/config.ini"
  options=(-nv)
}
# A savegame whose saved Lua tables form a cycle, started with "-s 1".
hostile_savegame_cycle() {
  mkdir -p "$home/config/quenvaline"
  "$hostile_savegame" "$staged/game.qed" "$home/config/quenvaline" 1
  game=$original
  options=(-nv -s 1)
}
# Copies of the game whose controller.lua ends with a script at Lua's edges, under a time limit
# of 1 s.
late_finalizer="local meta = {__gc = true} lateObject = setmetatable({}, meta) meta.__gc = function() while true do end end"
declare -A lua_edge=(
  [lua_recursion]="local function r(n) return r(n + 1) + 1 end r(1)"
  [lua_sethook]="pcall(debug.sethook) while true do end"
  [lua_pattern]="string.find(('a'):rep(60), ('a*'):rep(60) .. 'b')"
  [lua_regex_gc]="local r = rex_pcre.new('a') r:__gc() r:exec('a')"
  [lua_finalizer]="looping = setmetatable({}, {__gc = function() while true do end end})"
  [lua_finalizer_load]="setmetatable({}, {__gc = function() while true do end end}) collectgarbage()"
  # A __gc stored after setmetatable runs with Lua's hooks off: the watchdog ends the player.
  [lua_finalizer_late_load]="$late_finalizer lateObject = nil collectgarbage()"
  [lua_finalizer_late_frame]="$late_finalizer setDelay(500, function() lateObject = nil collectgarbage() end)"
)
hostile_lua() {
  printf '%s\n' "${lua_edge[$1]}" >>"$home/game/controller.lua"
  mkdir -p "$home/config/quenvaline"
  printf 'ScriptTimeLimit = 1\n' >"$home/config/quenvaline/config.ini"
  options=(-nv)
}
for edge in "${!lua_edge[@]}"; do eval "hostile_$edge() { hostile_lua $edge; }"; done
# Copies of the game with a hostile class added to the game's own classes.
declare -A orvex_fault=(
  [orvex_division]="class Hostile { static int zero; static { Debug.Print((7 / zero).ToString()); } }"
  [orvex_loop]="class Hostile { static int n; static { while (true) { n = n + 1; } } }"
  [orvex_recursion]="class Hostile { static int Deep(int k) { return Deep(k + 1) + 1; } static { Deep(0); } }"
  [orvex_growth]="class Hostile { static { string s = \"grow\"; while (true) { s = s + s; } } }"
  [orvex_huge_array]="class Hostile { static { string[] a = new string[](1073741824); int[] b = new int[](2147483647); } }"
  [orvex_negative_array]="class Hostile { static { int[] a = new int[](0 - 1); a[0] = 1; } }"
  [orvex_delay_storm]="class Hostile { static void Twice() { Qel.SetDelay(0.0, () => Hostile.Twice()); Qel.SetDelay(0.0, () => Hostile.Twice()); } static { Twice(); } }"
  [orvex_behaviour_storm]="class Hostile : GameBehaviour { Hostile(Game owner) : GameBehaviour(owner) { } override void Update(int delta) { game.AttachBehaviour(new Hostile(game)); game.AttachBehaviour(new Hostile(game)); } static { game.AttachBehaviour(new Hostile(game)); } }"
  [orvex_classes]="$(for ((n = 0; n < 10001; ++n)); do echo "class Many$n { }"; done)"
  [orvex_chain]="class Hostile { static { int a = 1; int b = $(for ((n = 0; n < 990; ++n)); do printf 'a + '; done)a; } }"
)
hostile_orvex() {
  { cat "$sources/game_classes.ox"; printf '%s\n' "${orvex_fault[$1]}"; } >"$home/code.ox"
  store_code "$home/game" "Game classes" "$home/code.ox"
  options=(-nv)
}
for fault in "${!orvex_fault[@]}"; do eval "hostile_$fault() { hostile_orvex $fault; }"; done
# An editor that floods the channel with messages no editor sends and with breakpoints (in a
# script no game has, so that none stops it).
hostile_editor() {
  python3 - "$home/flood" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    out.write("LOGM flood\n" * 5000)
    for start in range(0, 200000, 5000):
        out.write("LSET " + "".join("nowhere.lua;%d;" % i for i in range(start, start + 5000)) + "\n")
PY
  mkfifo "$home/editor_in"
  python3 "$standin" "$staged" "$original" <"$home/editor_in" >"$home/editor_out" 2>"$home/editor_err" &
  standin_pid=$!
  # The flood once the game has started.
  (until grep -q '^INIT' "$home/editor_out" 2>/dev/null; do sleep 0.1; done; cat "$home/flood") >"$home/editor_in" &
  flood_pid=$!
  until [[ -s $home/editor_out ]]; do sleep 0.1; done
  game=$original
  options=(-nv -deb "127.0.0.1:$(head -n 1 "$home/editor_out")")
}
# A channel to a port where no editor listens, in a network of its own whose ephemeral range is
# that port alone: the player's socket meets itself, as a connection into the ephemeral range can.
self_port=40000
hostile_editor_self() {
  launcher=(unshare -rn sh -c 'ip link set lo up && echo "$1 $1" >/proc/sys/net/ipv4/ip_local_port_range && shift &&
    exec "$@"' _ "$self_port")
  options=(-nv -deb "127.0.0.1:$self_port")
}
declare -A expected=(
  [movie]="Scripts loaded. Needed time: "
  [movie_nodevice]="Scripts loaded. Needed time: "
  [svg]="Picture hall.svg declares 20000x20000 pixels"
  [font]="Scripts loaded. Needed time: "
  [model]="The model nests its elements more than 256 deep."
  [model_ply]="The PLY file holds fewer elements than its header declares."
  [size_limit]="couldn't write .*config.tmp"
  [editor]="the editor set more than 131072 breakpoints"
  [editor_self]="refused: the channel at 127.0.0.1:$self_port is the player's own socket"
  [savegame_cycle]="the saved variable 'g' holds a table that refers to itself or is shared"
  [lua_recursion]="stack overflow"
  [lua_sethook]="the script ran longer than 1 s without returning and was stopped"
  [lua_pattern]="the script ran longer than 1 s without returning and was stopped"
  [lua_regex_gc]="the regex was collected (its __gc ran)"
  [lua_finalizer]="Scripts loaded. Needed time: "
  [lua_finalizer_load]="error in __gc metamethod .*the script ran longer than 1 s without returning and was stopped"
  [lua_finalizer_late_load]="A script's call did not return within its time limit, where Lua cannot stop it"
  [lua_finalizer_late_frame]="A script's call did not return within its time limit, where Lua cannot stop it"
)
rows=(movie movie_nodevice svg font model model_ply size_limit editor savegame_cycle lua_recursion lua_sethook lua_pattern
  lua_regex_gc lua_finalizer lua_finalizer_load lua_finalizer_late_load lua_finalizer_late_frame)
# A network namespace of its own needs unprivileged user namespaces.
if unshare -rn true 2>/dev/null; then
  rows+=(editor_self)
else
  echo "hostile editor_self: left out, this machine gives no network namespace of one's own"
fi
if [[ -n $sources ]]; then
  for fault in "${!orvex_fault[@]}"; do
    rows+=("$fault")
    expected[$fault]="Scripts loaded. Needed time: "
  done
fi
for name in "${rows[@]}"; do
  home="$work/hostile_$name"
  mkdir -p "$home/data" "$home/config"
  cp -r "$staged" "$home/game"
  game="$home/game/game.qed" launcher=()
  hostile_$name
  awaited=${expected[$name]} ends=
  [[ $name != lua_finalizer_late_* ]] || ends=1
  # Rasterised just for its size, the vast SVG took 1.6 GB.
  most_kb=
  [[ $name != svg ]] || most_kb=1000000
  case $name in
    movie_nodevice) ALSOFT_DRIVERS=none play "$name" "${options[@]}" ;;
    size_limit) ulimit -S -f 512; play "$name" "${options[@]}"; ulimit -S -f unlimited ;;
    orvex_*) ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" play "$name" "${options[@]}" ;;
    *) play "$name" "${options[@]}" ;;
  esac
  grep -q -- "${expected[$name]}" "$home/data/quenvaline/messages.log" ||
    { echo "hostile $name: the log never says \"${expected[$name]}\""; tail -n 30 "$home/data/quenvaline/messages.log"; exit 1; }
  if [[ $name == editor ]]; then
    kill "$flood_pid" "$standin_pid" 2>/dev/null || true
    wait "$flood_pid" "$standin_pid" 2>/dev/null || true
    [[ $(grep -c "they are dropped without a word" "$home/data/quenvaline/messages.log") == 1 ]] ||
      { echo "hostile editor: the flood of dropped messages is not logged once"; exit 1; }
  fi
  [[ $name != editor_self || $(grep -c "is the player's own socket" "$home/data/quenvaline/messages.log") == 1 ]] ||
    { echo "hostile editor_self: the refusal is not logged once"; exit 1; }
  [[ $name != lua_finalizer ]] || grep -q "A script's __gc finalizer failed: " "$home/data/quenvaline/messages.log" ||
    { echo "hostile lua_finalizer: the log never says the finalizer was stopped"; exit 1; }
  rm -rf "$home"
done
awaited= most_kb= launcher=() ends=
echo "ok: ${#rows[@]} hostile files, peers, savegames and scripts played"
