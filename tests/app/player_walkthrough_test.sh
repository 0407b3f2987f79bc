#!/usr/bin/env bash
# The bundled game played through under a real X server with xdotool, as a player would, from its
# menu to its end: after the intro the menu shows; Continue and Load with nothing saved say so;
# the options lower the music and raise the text speed; a new game opens in the hall. The hall's
# door looked at and walked through, the garden's roses looked at and used, the gardener and the
# gnome looked at, the gardener given the letter; Escape opens the menu, a click on an empty slot
# and Save put the garden's picture and a name into the list with "Game saved.", Escape goes back
# to the garden. Talked to until he hands over the key, with no line touching the screen's edge,
# the key looked at; the saved game loaded from the list brings back the garden before the dialog,
# and on to the end: the gate back into the hall, the key used with the hall's door, the last
# line, the credits, and the menu again, whose Quit ends the player. A second run shows the saved
# game in the list and the options as the first run left them in "config.ini". Logged at the level
# "warning", the game's data and scripts leave no line in the log, and standard error holds
# nothing (but the sanitiser's list of the suppressions it used, and blank lines).
#   player_walkthrough_test.sh <player> <demo.qel> <the game's staged files>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") files=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
top=152  # the game's first row on the screen
mkdir -p "$work/data" "$work/config"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
log="$work/data/quenvaline/messages.log" out="$work/stdout"

# Starts the player; the intro plays the first time.
start() {
  xdotool mousemove 1270 $((top + 715))
  "$player" "$game" -ll warning "$@" >>"$out" 2>>"$work/stderr" &
  pid=$!
}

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
key() {
  xdotool key "$1"
  sleep "$(scaled "$2")"
}
# The screen, and a rectangle of it ("WxH+X+Y" in the game's rows) into a file.
#   region <rectangle> <file>
shot() { import -window root "$work/screen.png"; }
region() { convert "$work/screen.png" -crop "${1%+*}+$((${1##*+} + top))" +repage "$2"; }
fail() {
  echo "$1"
  cp "$work/screen.png" "${TMPDIR:-/tmp}/player_walkthrough.png"
  echo "the screen is kept as ${TMPDIR:-/tmp}/player_walkthrough.png"
  exit 1
}
# Waits until a rectangle of the screen shows that rectangle of a picture (the whole picture
# when it has the rectangle's size), the pointer away in the corner.
#   shows <rectangle> <picture> <what>
shows() {
  local size=${1%%+*} at=${1#*+} deadline
  deadline=$(deadline_in 30)
  if [[ $(identify -format %wx%h "$2") == "$size" ]]; then cp "$2" "$work/expected.png"
  else convert "$2" -crop "$size+$at" +repage "$work/expected.png"; fi
  xdotool mousemove 1270 $((top + 715))
  until shot && region "$1" "$work/shown.png" &&
    awk -v d="$(difference "$work/shown.png" "$work/expected.png")" -v n="$((${size%x*} * ${size#*x} / 100))" \
      'BEGIN { exit !(d + 0 <= n) }'; do
    ((SECONDS < deadline)) || fail "$3 is not shown"
    sleep 0.3
  done
}
# The white pixels of a picture: a line of the game's font over its darker pictures.
white() { convert "$1" -fuzz 8% -fill black +opaque white -fill white -opaque white -format "%[fx:mean*w*h]" info:; }
# Waits until a rectangle of the screen holds a text.
#   says <rectangle> <what>
says() {
  local deadline
  deadline=$(deadline_in 10)
  until shot && region "$1" "$work/said.png" && awk -v n="$(white "$work/said.png")" 'BEGIN { exit !(n > 300) }'; do
    ((SECONDS < deadline)) || fail "no $2"
    sleep 0.2
  done
}
menu=$files/gfx/menu.png title=1280x140+0+0 message=640x44+528+620 slot=256x144+560+200 sky=600x250+300+130
panel=600x60+600+640  # a stretch of the dialog's panel that no choice reaches
music_bar=480x20+480+228 speed_bar=480x20+480+508
walk=(65 670) look=(220 670) use=(375 670) talk=(520 670)
letter=(730 670) key=(885 670) door=(1110 320) gate=(150 470) roses=(960 510) gardener=(1090 530) gnome=(700 560)

step "the intro, then the menu"
start
shows "$title" "$menu" "the menu after the intro"
click 200 310 0; says "$message" "answer to Continue with nothing saved"
click 150 380 0; says "$message" "answer to Load with nothing chosen"
step "the options"
click 160 520 0
shows "$title" "$files/gfx/options.png" "the options"
shot && region "$music_bar" "$work/music_before.png" && region "$speed_bar" "$work/speed_before.png"
click 440 238 1; click 440 238 1  # the music down by 20
click 1000 518 1  # the text faster
shot && region "$music_bar" "$work/music_after.png" && region "$speed_bar" "$work/speed_after.png"
for bar in music speed; do
  awk -v d="$(difference "$work/${bar}_before.png" "$work/${bar}_after.png")" 'BEGIN { exit !(d > 500) }' ||
    fail "the $bar bar did not change"
done
click 150 610 0  # "Back"
shows "$title" "$menu" "the menu after the options"

step "a new game"
click 200 240 8
click "${look[@]}" 0; click "${door[@]}" 6
click 1220 38 3  # the game's own "Load" before anything was saved
click "${walk[@]}" 0; click "${door[@]}" 0
shows "$sky" "$files/gfx/garden.png" "the garden through the door"
step "the garden"
click "${look[@]}" 0; click "${roses[@]}" 7
click "${use[@]}" 0; click "${roses[@]}" 6
click "${look[@]}" 0; click "${gardener[@]}" 6
click "${look[@]}" 0; click "${gnome[@]}" 6
click "${use[@]}" 0; click "${letter[@]}" 0; click "${gardener[@]}" 9
step "saving from the menu"
key Escape 0
shows "$title" "$menu" "the menu on Escape"
click 700 500 0  # an empty slot
click 150 450 0  # "Save"
says "$message" "confirmation of the save"
shows "$slot" "$files/gfx/garden_saved.png" "the saved garden in the list"
shot && region 256x30+560+346 "$work/name.png"
convert "$menu" -crop 256x30+560+346 +repage "$work/no_name.png"
awk -v d="$(difference "$work/name.png" "$work/no_name.png")" 'BEGIN { exit !(d > 300) }' ||
  fail "the saved game has no name below its picture"
key Escape 0
shows "$sky" "$files/gfx/garden.png" "the garden after Escape from the menu"
# Watches for the seconds a player waits after a choice that no line comes within 16 pixels of
# the screen's right edge: none of its letters' dark outline there, over the garden's sky. With
# "then-choices" the watch ends once the lines are over and the dialog's choices show again.
#   choose <s> [then-choices]
convert "$files/gfx/dialog.png" -crop "${panel%%+*}+600+36" +repage "$work/panel.png"
choose() {
  local deadline spoken=0
  click 150 625 0
  deadline=$(deadline_in "$1")
  while ((SECONDS < deadline)); do
    shot && region 16x200+1264+300 "$work/edge.png"
    (($(convert "$work/edge.png" -fx "r + g + b < 0.3" -format "%[fx:mean*w*h]" info:) == 0)) ||
      fail "a line touches the screen's right edge"
    [[ ${2:-} == then-choices ]] || continue
    region "$panel" "$work/shown_panel.png"
    if awk -v d="$(difference "$work/shown_panel.png" "$work/panel.png")" 'BEGIN { exit !(d + 0 <= 360) }'; then
      ((spoken == 0)) || return 0
    else
      spoken=1
    fi
  done
}
step "the dialog"
click "${talk[@]}" 0; click "${gardener[@]}" 4
choose 9 then-choices; choose 9 then-choices; choose 9  # hello, the key, goodbye
shot
region 140x84+815+628 "$work/key_slot.png"
region 140x84+1125+628 "$work/empty_slot.png"
awk -v d="$(difference "$work/key_slot.png" "$work/empty_slot.png")" 'BEGIN { exit !(d > 1000) }' ||
  fail "the gardener did not hand over the key"
click "${look[@]}" 0; click "${key[@]}" 5
step "loading from the menu"
key Escape 2
click 700 270 0  # the saved game
click 150 380 6  # "Load": back to before the dialog, then on to the end
shot
region 140x84+815+628 "$work/key_slot.png"
awk -v d="$(difference "$work/key_slot.png" "$work/empty_slot.png")" 'BEGIN { exit !(d < 500) }' ||
  fail "the loaded game still has the key"
click "${talk[@]}" 0; click "${gardener[@]}" 4
choose 9 then-choices; choose 9 then-choices; choose 9  # hello, the key, goodbye
step "back in the hall"
click "${walk[@]}" 0; click "${gate[@]}" 10
click "${use[@]}" 0; click "${key[@]}" 0; click "${door[@]}" 0
# The cursor's own action text away from the door, the line is the only white over it.
xdotool mousemove 300 $((top + 560))
deadline=$(deadline_in 20)
until shot && region 700x120+580+220 "$work/over_the_door.png" &&
  awk -v n="$(white "$work/over_the_door.png")" 'BEGIN { exit !(n > 600) }'; do
  ((SECONDS < deadline)) || fail "no last line over the door"
  sleep 0.2
done
step "the last line, then the end"
shows 1280x400+0+150 "$files/gfx/ending.png" "the credits"
shows "$title" "$menu" "the menu after the credits"
click 150 590 0  # "Quit"
deadline=$(deadline_in 60)
while kill -0 "$pid" 2>/dev/null; do ((SECONDS < deadline)) || fail "Quit did not end the player"; sleep 0.2; done
status=0
wait "$pid" || status=$?
pid=
((status == 0)) || { echo "exit status $status after Quit"; cat "$out"; exit 1; }
grep -q '^MusicVolume = 80' "$work/config/quenvaline/config.ini" ||
  { echo "config.ini does not keep the music at 80:"; cat "$work/config/quenvaline/config.ini"; exit 1; }

step "a second run"
start -nv
shows "$title" "$menu" "the menu of the second run"
shows "$slot" "$files/gfx/garden_saved.png" "the saved garden in the second run's list"
click 160 520 0
shows "$music_bar" "$work/music_after.png" "the music as the first run left it"
stop_player

[[ ! -s $log ]] || { echo "the game logged warnings or errors:"; cat "$log"; exit 1; }
# The sanitiser's closing list of the leak suppressions it used is the test build's, not the player's.
sed -e '/^-\{10,\}$/,/^-\{10,\}$/d' -e '/^$/d' "$work/stderr" >"$work/stderr.player"
[[ ! -s $work/stderr.player ]] || { echo "the player wrote to standard error:"; cat "$work/stderr.player"; exit 1; }
echo "ok"
