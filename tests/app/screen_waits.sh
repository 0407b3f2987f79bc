# Sourced by the player's tests that wait on the screen of a player under a real X server: the
# caller sets limit (pixels that may differ), work, pid, out (the player's output) and log, and
# sources player_harness.sh first.

within() { awk -v d="$1" -v l="$2" 'BEGIN { exit !(d + 0 <= l) }'; }
# Two screenshots differ in at most limit pixels, each within a fuzz of 2 %.
#   near <a.png> <b.png>
near() { within "$(compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 || true)" "$limit"; }
# The screen once two screenshots half a second apart are alike, kept as $work/<name>.png.
#   steady <name>
steady() {
  local shot="$work/$1.png" deadline
  deadline=$(deadline_in 90)
  import -window root "$shot"
  while :; do
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || { echo "$1: the player ended"; cat "$out" "$log"; exit 1; }
    check_watchdog "$pid" "$out" "$log"
    import -window root "$work/next.png"
    near "$shot" "$work/next.png" && return
    mv "$work/next.png" "$shot"
    ((SECONDS < deadline)) || { echo "$1: the screen does not settle"; explain_hang "$pid" "$out" "$log"; exit 1; }
  done
}
# Waits until the screen is unlike the reference (differs in more than the limit), then steady.
#   changed_from <reference.png> <what> <name>
changed_from() {
  local deadline
  deadline=$(deadline_in 60)
  until import -window root "$work/now.png" && ! near "$work/now.png" "$1"; do
    ((SECONDS < deadline)) || { echo "$2: the screen did not change"; explain_hang "$pid" "$out" "$log"; exit 1; }
    check_watchdog "$pid" "$out" "$log"
    sleep 0.2
  done
  steady "$3"
}
