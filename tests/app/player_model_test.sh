#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) with a copy of the bundled game whose
# hero wears a 3D model: X/anim_test.x of Debian's assimp-testmodels, its first animation named
# by every animation of the outfit. The hero's animation imports the model and prepares it on
# the GPU, which the log tells, and draws it where the hero stands.
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2") model=$3
source "$(dirname "$0")/player_harness.sh"
mkdir -p "$work/data" "$work/config"
cp -r "$plain" "$work/game"
mkdir -p "$work/game/models"
cp "$model" "$work/game/models/hero.x"
python3 - "$work/game/game.qed" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, newline="").read()
outfit = '<Outfit name="Unnamed" id="0" order="0" lastModified="-1" OutfitCharacterSpeed="350" OutfitModel=""'
assert outfit in text, "no first outfit"
text = text.replace(outfit, outfit[:-2] + '"models/hero.x"')
text = re.sub(r'AnimationModelAnimIndex="-1"', 'AnimationModelAnimIndex="0"', text)
open(path, "w", newline="").write(text)
PY
step "the player starts"
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$work/game/game.qed" -nv -sc Hall >"$work/out" 2>&1 &
pid=$!
log="$work/data/quenvaline/messages.log"
loaded='Model "models/hero.x" loaded successfully.'
deadline=$(deadline_in 60)
until grep -qF "$loaded" "$log" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || { echo "the player ended early"; cat "$work/out" "$log"; exit 1; }
  check_watchdog "$pid" "$work/out" "$log"
  ((SECONDS < deadline)) || { echo "the model was not prepared"; explain_hang "$pid" "$work/out" "$log"; exit 1; }
  sleep 0.2
done
step "the model is prepared"
# A few frames more: the hero's animation plays the model's animation.
sleep "$(scaled 1)"
kill -0 "$pid" 2>/dev/null || { echo "the player ended after preparing the model"; cat "$work/out" "$log"; exit 1; }
# The scene fades in after the model is ready.
deadline=$(deadline_in 30)
until import -window root "$work/model.png" &&
  awk -v m="$(convert "$work/model.png" -format "%[fx:mean]" info:)" 'BEGIN { exit !(m > 0.05) }'; do
  ((SECONDS < deadline)) || { echo "the scene never showed"; exit 1; }
  sleep 0.5
done
sleep "$(scaled 2)"
import -window root "$work/model.png"
# Where the hero stands the brown floor gives way to the model's grey: the model image reaches
# its picture, and its origin is at the hero's feet.
grey=$(convert "$work/model.png" -crop 140x70+580+690 +repage -fx "abs(r-b) < 0.06 ? 1 : 0" -format "%[fx:mean]" info:)
awk -v g="$grey" 'BEGIN { exit !(g > 0.5) }' || {
  cp "$work/model.png" "${TMPDIR:-/tmp}/player_model.png"
  echo "no model at the hero's feet (grey $grey); the screen is kept as ${TMPDIR:-/tmp}/player_model.png"
  exit 1
}
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || { echo "exit status $status after the terminate signal"; cat "$work/out"; exit 1; }
if grep -q "model \"\|Model \".*not loaded" "$log"; then echo "the model logged a fault:"; grep "model \"\|not loaded" "$log"; exit 1; fi
[[ $(grep -cF "$loaded" "$log") == 1 ]] || { echo "the model was prepared more than once"; grep -F "$loaded" "$log"; exit 1; }
echo "ok"
