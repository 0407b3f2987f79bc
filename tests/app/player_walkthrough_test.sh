#!/usr/bin/env bash
# The bundled game played through under a real X server with xdotool, as a player would: the
# hall's door looked at and walked through, the garden's roses looked at and used, the gardener
# looked at, given the letter and talked to until he hands over the key, the key looked at, the
# gate back into the hall, the key used with the hall's door, and the game saved and loaded on
# the way. The key must reach the inventory and the last line be shown. Logged at the level
# "warning", the game's data and scripts leave no line in the log, and standard error holds
# nothing (but the sanitiser's list of the suppressions it used, and blank lines).
#   player_walkthrough_test.sh <player> <demo.qel>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2")
source "$(dirname "$0")/player_harness.sh"
top=152  # the game's first row on the screen
mkdir -p "$work/data" "$work/config"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
log="$work/data/quenvaline/messages.log" out="$work/stdout"
xdotool mousemove 640 $((top + 300))
"$player" "$game" -ll warning >"$out" 2>"$work/stderr" &
pid=$!

# A click at a point of the game, then the seconds a player waits for what it starts.
#   click <x> <y> <s>
click() {
  kill -0 "$pid" 2>/dev/null || { echo "the player ended early"; cat "$out" "$work/stderr" "$log"; exit 1; }
  check_watchdog "$pid" "$out" "$log"
  # Space skips a line still spoken, as an impatient player does, so a slow machine only
  # shortens the lines.
  xdotool key space
  xdotool mousemove "$1" $(($2 + top))
  # Apart by more than the 449 ms in which a second click counts as a double click.
  sleep 0.6
  xdotool click 1
  sleep "$(scaled "$3")"
}
# The screen, and a rectangle of it ("WxH+X+Y" in the game's rows) into a file.
#   region <rectangle> <file>
shot() { import -window root "$work/screen.png"; }
region() { convert "$work/screen.png" -crop "${1%+*}+$((${1##*+} + top))" +repage "$2"; }
walk=(65 670) look=(220 670) use=(375 670) talk=(520 670)
letter=(730 670) key=(885 670) door=(1110 320) gate=(150 470) roses=(960 510) gardener=(1150 530)

step "the intro and the first line"
sleep "$(scaled 10)"
click "${look[@]}" 0; click "${door[@]}" 6
click 1220 38 3  # "Load" before anything was saved
click "${walk[@]}" 0; click "${door[@]}" 10
step "the garden"
click "${look[@]}" 0; click "${roses[@]}" 7
click "${use[@]}" 0; click "${roses[@]}" 6
click "${look[@]}" 0; click "${gardener[@]}" 6
click "${use[@]}" 0; click "${letter[@]}" 0; click "${gardener[@]}" 9
click 1100 38 4  # "Save"
step "the dialog"
click "${talk[@]}" 0; click "${gardener[@]}" 4
for choice in hello key goodbye; do click 150 625 9; done
shot
region 140x84+815+628 "$work/key_slot.png"
region 140x84+1125+628 "$work/empty_slot.png"
awk -v d="$(difference "$work/key_slot.png" "$work/empty_slot.png")" 'BEGIN { exit !(d > 1000) }' ||
  { echo "the gardener did not hand over the key"; cp "$work/screen.png" "${TMPDIR:-/tmp}/player_walkthrough.png"; exit 1; }
click "${look[@]}" 0; click "${key[@]}" 5
click 1220 38 6  # "Load": back to before the dialog, then on to the end
click "${talk[@]}" 0; click "${gardener[@]}" 4
for choice in hello key goodbye; do click 150 625 9; done
step "back in the hall"
click "${walk[@]}" 0; click "${gate[@]}" 10
click "${use[@]}" 0; click "${key[@]}" 0; click "${door[@]}" 0
# The cursor's own action text away from the door, the line is the only white over it.
xdotool mousemove 300 $((top + 560))
white() { convert "$1" -fuzz 8% -fill black +opaque white -fill white -opaque white -format "%[fx:mean*w*h]" info:; }
deadline=$(deadline_in 20)
until shot && region 700x120+580+220 "$work/over_the_door.png" &&
  awk -v n="$(white "$work/over_the_door.png")" 'BEGIN { exit !(n > 600) }'; do
  ((SECONDS < deadline)) || { echo "no last line over the door"; cp "$work/screen.png" "${TMPDIR:-/tmp}/player_walkthrough.png"; exit 1; }
  sleep 0.2
done
step "the last line is shown"
stop_player

[[ ! -s $log ]] || { echo "the game logged warnings or errors:"; cat "$log"; exit 1; }
# The sanitiser's closing list of the leak suppressions it used is the test build's, not the player's.
sed -e '/^-\{10,\}$/,/^-\{10,\}$/d' -e '/^$/d' "$work/stderr" >"$work/stderr.player"
[[ ! -s $work/stderr.player ]] || { echo "the player wrote to standard error:"; cat "$work/stderr.player"; exit 1; }
echo "ok"
