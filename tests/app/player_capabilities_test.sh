#!/usr/bin/env bash
# The player under a real X server (run through xvfb-run) shows what the bundled game builds
# from its authors' tools, each in the scene it lives in, against references ImageMagick makes
# of the game's own pictures:
#   - the garden's particle system: its glow lights the rose bush, added to the background, and
#     moves from one screenshot to the next;
#   - the hall door's script component: a behaviour of the game's Orvex class DoorLight draws
#     the light along the door's open edge, its colour at its opacity over the hall's picture;
#   - the songbird's skeleton: the bird on the garden's post, where the picture shows the sky,
#     drawn from its parts and moving from one screenshot to the next as its bones nod and flap;
#   - the garden gnome's 3D model: the log says it loaded, and where the garden's picture has
#     only grass and sky the model shows its red hat and its blue coat, lit from the right, so
#     that the coat's right half is brighter than its left.
#   player_capabilities_test.sh <player> <demo.qel> <the game's staged files>
set -euo pipefail
player=$(realpath "$1") game=$(realpath "$2") stage=$(realpath "$3")
source "$(dirname "$0")/player_harness.sh"
top=152  # the game's first row on the screen

# The glow: the pixels of the region around the emitter that are brighter than the garden's
# picture there (the particles add their light), over a hundredth of the region, and a region
# unlike the one the last screenshot showed.
convert "$stage/gfx/garden.png" -crop 120x140+840+420 +repage "$work/garden.png"
previous=
glowing() {
  convert "$shot" -crop 120x140+840+$((420 + top)) +repage "$work/seen.png"
  local lit moved=0
  lit=$(convert "$work/seen.png" "$work/garden.png" -fx "u.r + u.g + u.b - v.r - v.g - v.b > 0.15" \
    -format "%[fx:mean]" info:)
  [[ -z $previous ]] || moved=$(difference "$work/seen.png" "$previous")
  cp "$work/seen.png" "$work/previous.png"
  previous="$work/previous.png"
  awk -v lit="$lit" -v moved="$moved" 'BEGIN { exit !(lit > 0.01 && moved > 20) }'
}

# The door's light, in the hall: four columns from (1176, 184) to
# (1179, 466) of #F0D060 at 85 % over the hall's picture.
convert "$stage/gfx/hall.png" -crop 4x283+1176+184 +repage \
  \( -size 4x283 "xc:#F0D060" -alpha set -channel A -evaluate set 85% +channel \) -composite "$work/light.png"
lit_door() {
  convert "$shot" -crop 4x283+1176+$((184 + top)) +repage "$work/seen.png"
  (($(difference "$work/seen.png" "$work/light.png") <= 20))
}

# The bird: over a fifth of the region above the post unlike the garden's picture
# there, and a region unlike the one the last screenshot showed.
convert "$stage/gfx/garden.png" -crop 90x56+110+322 +repage "$work/post.png"
moving_bird() {
  convert "$shot" -crop 90x56+110+$((322 + top)) +repage "$work/bird.png"
  local drawn moved=0
  drawn=$(convert "$work/bird.png" "$work/post.png" -compose difference -composite -threshold 10% \
    -format "%[fx:mean]" info:)
  [[ ! -e $work/last_bird.png ]] || moved=$(difference "$work/bird.png" "$work/last_bird.png")
  cp "$work/bird.png" "$work/last_bird.png"
  awk -v drawn="$drawn" -v moved="$moved" 'BEGIN { exit !(drawn > 0.2 && moved > 20) }'
}

# The gnome: his region's share of hat red and of coat blue, and the mean blue of the coat in
# each half of it.
#   share <picture> <condition>; coat_light <picture>
share() { convert "$1" -fx "$2" -format "%[fx:mean]" info:; }
coat="r < 0.3 && b > g + 0.12"
coat_light() {
  awk -v sum="$(share "$1" "($coat) ? b : 0")" -v n="$(share "$1" "$coat")" 'BEGIN { print (n > 0 ? sum / n : 0) }'
}
lit_gnome() {
  grep -qF 'Model "models/gnome.gltf' "$log" || return 1
  convert "$shot" -crop 80x140+660+$((465 + top)) +repage "$work/gnome.png"
  convert "$work/gnome.png" -crop 40x140+0+0 +repage "$work/gnome_left.png"
  convert "$work/gnome.png" -crop 40x140+40+0 +repage "$work/gnome_right.png"
  awk -v red="$(share "$work/gnome.png" "r > 0.55 && g < 0.25 && b < 0.25")" -v blue="$(share "$work/gnome.png" "$coat")" \
    -v left="$(coat_light "$work/gnome_left.png")" -v right="$(coat_light "$work/gnome_right.png")" \
    'BEGIN { exit !(red > 0.02 && blue > 0.1 && left > 0 && right > left + 0.05) }'
}

# capability, the player's options that reach it, the test of the screen
capabilities=(
  "particles|-sc Garden|glowing"
  "a script component|-sc Hall|lit_door"
  "a skeleton|-sc Garden|moving_bird"
  "a 3D model|-sc Garden|lit_gnome"
)
for entry in "${capabilities[@]}"; do
  IFS='|' read -r name options check <<<"$entry"
  [[ $options != - ]] || options=
  step "$name"
  case="$work/case$RANDOM"
  mkdir -p "$case/data" "$case/config"
  # Away from what is looked at: the cursor's label would cover it.
  xdotool mousemove 640 $((top + 150))
  XDG_DATA_HOME="$case/data" XDG_CONFIG_HOME="$case/config" "$player" "$game" -nv $options >"$work/stdout" 2>&1 &
  pid=$! out="$work/stdout" log="$case/data/quenvaline/messages.log"
  await_screen player_capabilities "${name// /_}" "$check"
  if grep -i "error\|warning" "$log"; then echo "$name: errors logged"; exit 1; fi
  stop_player
done
echo "ok"
