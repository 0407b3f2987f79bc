#!/usr/bin/env bash
# Runs a command under an X server of its own (x_server.sh), taking xvfb-run's "-a" and
# "-s <server arguments>".
#   xvfb_run.sh [-a] [-s "<server arguments>"] <command>...
set -euo pipefail
source "$(dirname "$0")/x_server.sh"
server_args=(-screen 0 1280x1024x24)
while (($#)); do
  case "$1" in
    -a) shift ;;
    -s) read -ra server_args <<<"$2"; shift 2 ;;
    *) break ;;
  esac
done
dir=$(mktemp -d)
trap '[[ -z ${x_server:-} ]] || { kill "$x_server" 2>/dev/null; wait "$x_server" 2>/dev/null; }; rm -rf "$dir"' EXIT
start_x_server "$dir" "${server_args[@]}"
"$@"
