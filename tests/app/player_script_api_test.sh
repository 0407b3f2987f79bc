#!/usr/bin/env bash
# The player under a real X server plays the bundled game with the tests' probes, whose Orvex
# code reaches the script API: the log shows the text hash a python3 model of its steps
# computes, items of a script enum and of Ease found by name (-1 for a missing one), a closure
# that Qel.MainLoop called on 3 frames, the current character's text position on its frame, a
# font's measure of a text, a draw function added by Graphics.AddDrawFunc writing that text with
# Font.Draw, the entity of an object of the running scene (none for one of another scene), its
# body (it has none) and a movie started on it, one closure that Qel.SetDelay called back
# through the game control, and, after a terminate signal, the object a static field kept
# released by the shutdown.
set -euo pipefail
player="$1" packed="$2"
source "$(dirname "$0")/player_harness.sh"

hash=$(python3 - <<'PY'
mask = (1 << 64) - 1
h = 0
for byte in b"Quenvaline":
    h = (h + (byte - 256 if byte >= 128 else byte)) & mask
    h = (h + (h << 10)) & mask
    h ^= h >> 6
h = (h + (h << 3)) & mask
low = ((h & 0xFFFFFFFF) ^ ((h >> 11) & 0xFFFFFFFF))
low = (low + (low << 15)) & 0xFFFFFFFF
print(low - (1 << 32) if low >= 1 << 31 else low)
PY
)
mkdir -p "$work/game" "$work/data" "$work/config"
cp "$packed" "$work/game/"
out="$work/stdout" log="$work/data/quenvaline/messages.log"
step "starting the player"
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$work/game/$(basename "$packed")" -sc Hall >"$out" 2>&1 &
pid=$!
await "$log" "Orvex: the hash code of Quenvaline is $hash\$" 60 "no hash code of Quenvaline, or not $hash"
await "$log" "Orvex: Mood.Index gives Curious 5, Stormy -1; Ease.Index gives BounceOut 4\$" 10 \
  "no enum items by name, or not the values of their items"
await "$log" "Orvex: Qel.MainLoop called 3 frames" 30 "Qel.MainLoop did not call its closure"
await "$log" "Orvex: the current character's text is shown at " 30 "no text position of the current character"
await "$log" "Orvex: Font.Dimension of Quenvaline Demo is " 30 "no font measure of a text"
await "$log" "Orvex: a draw function drew 10 frames with Font.Draw" 30 "the draw function did not run"
await "$log" "Orvex: the entrance runs as an entity: true, the gate's entity is -1, the entrance has a body: false, a movie plays on it: true\$" 10 \
  "no entity, body or movie of the hall's objects as the running game has them"
await "$log" "Orvex: Qel.SetDelay called back after 200 ms" 30 "Qel.SetDelay did not call back"
step "the script API's markers are logged"
# The top middle of a frame on the screen: not the origin a character that does not run gives.
read -r x y < <(sed -n "s/.*Orvex: the current character's text is shown at \(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\)$/\1 \2/p" "$log")
if [ -z "$x" ] || [ "$x" -le 0 ] || [ "$y" -lt 0 ]; then
  echo "the text position $x,$y is not on a running character's frame"; exit 1
fi
step "the current character's text is shown at $x,$y"
# A text of letters has a width and a height, and the font a line height.
read -r w h lh < <(sed -n "s/.*Orvex: Font.Dimension of Quenvaline Demo is \([0-9]*\)x\([0-9]*\), line height \([0-9]*\)$/\1 \2 \3/p" "$log")
if [ -z "$w" ] || [ "$w" -le 0 ] || [ "$h" -le 0 ] || [ "$lh" -le 0 ]; then
  echo "the font measured ${w}x${h} with line height $lh"; exit 1
fi
step "Font.Dimension measured ${w}x${h}, line height $lh"
stop_player
grep -q "Orvex: the object kept for the whole game is released" "$log" ||
  { echo "the shutdown did not release the static field"; cat "$log"; exit 1; }
if grep -E "fail: |nullcheck fail|rangecheck fail" "$log"; then echo "a script call failed"; exit 1; fi
echo "ok"
