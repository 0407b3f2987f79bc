#!/usr/bin/env bash
# Runs a command under an X server of its own, taking xvfb-run's "-a" and "-s <server arguments>",
# but the server picks a free display itself (-displayfd): xvfb-run -a looks for one by its lock
# files, and two tests that start in the same second can both take the same one.
#   xvfb_run.sh [-a] [-s "<server arguments>"] <command>...
set -euo pipefail
server_args=(-screen 0 1280x1024x24)
while (($#)); do
  case "$1" in
    -a) shift ;;
    -s) read -ra server_args <<<"$2"; shift 2 ;;
    *) break ;;
  esac
done
dir=$(mktemp -d)
Xvfb -displayfd 3 "${server_args[@]}" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
until [[ -s $dir/display ]]; do
  kill -0 "$server" 2>/dev/null || { echo "xvfb_run.sh: the X server did not start:" >&2; cat "$dir/log" >&2; exit 1; }
  sleep 0.05
done
export DISPLAY=":$(<"$dir/display")"
unset XAUTHORITY
"$@"
