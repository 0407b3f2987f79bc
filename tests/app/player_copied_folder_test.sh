#!/usr/bin/env bash
# The player's folder copied elsewhere, as a player who moves the game would: the copy plays the
# game beside it, its Orvex code as machine code and interpreted. In native mode the code
# generator it maps is the one in the copied folder, never the build tree's; interpreted, none.
#   player_copied_folder_test.sh <the player's folder>
set -euo pipefail
folder=$(realpath "$1")
source "$(dirname "$0")/player_harness.sh"
copy="$work/moved/Quenvaline"
mkdir -p "$copy"
# What the player loads at run time, without the build's own files.
(cd "$folder" && cp -r quenvaline quenvaline_mir_jit.so config.ini demo.qel ./*.lua devtools "$copy/")

# mode ("native" or "interpreted"), then whether the copied code generator is mapped
run() {
  local mode="$1" mapped="$2" sp="$work/$1" deadline
  step "Orvex $mode"
  mkdir -p "$sp"
  QUENVALINE_SCRIPT_CODE="$mode" "$copy/quenvaline" -w -sp "$sp" >"$work/stdout" 2>&1 &
  pid=$! log="$sp/messages.log"
  await "$log" "Compiled action parts: decoded in" 120 "$mode: the game's Orvex code was not compiled"
  await "$log" "Time needed for loading game" 120 "$mode: the game did not load"
  ! grep -q "native code generator" "$log" "$work/stdout" || { echo "$mode:"; cat "$log" "$work/stdout"; exit 1; }
  # The module loads at the first call of a module's function: the static constructors.
  deadline=$(deadline_in 30)
  until [[ $mapped == no ]] || grep -q "$copy/quenvaline_mir_jit.so" "/proc/$pid/maps"; do
    ((SECONDS < deadline)) || { echo "$mode: the copied code generator is not mapped"; grep -i mir_jit "/proc/$pid/maps"; exit 1; }
    sleep 0.2
  done
  ! grep "quenvaline_mir_jit" "/proc/$pid/maps" | grep -qv "$copy/" ||
    { echo "$mode: a code generator outside the copied folder is mapped"; grep mir_jit "/proc/$pid/maps"; exit 1; }
  [[ $mapped == yes ]] || ! grep -q quenvaline_mir_jit "/proc/$pid/maps" ||
    { echo "$mode: the code generator is mapped"; exit 1; }
  out="$work/stdout"
  stop_player
}

run native yes
run interpreted no
echo "ok"
