# Sourced by what runs tests under an X server of their own: Xvfb picks a free display itself
# (-displayfd), where xvfb-run -a looks for one by its lock files, and two tests that start in the
# same second can both take the same one.
#   start_x_server <folder for its display number> [<server arguments>...]
# sets DISPLAY and x_server (the server's process); the caller stops the server.
start_x_server() {
  local dir="$1"
  shift
  Xvfb -displayfd 3 "$@" -nolisten tcp 3>"$dir/display" 2>"$dir/x_server.log" &
  x_server=$!
  until [[ -s $dir/display ]]; do
    kill -0 "$x_server" 2>/dev/null || { echo "the X server did not start:" >&2; cat "$dir/x_server.log" >&2; return 1; }
    sleep 0.05
  done
  export DISPLAY=":$(<"$dir/display")"
  unset XAUTHORITY
}
