#!/usr/bin/env bash
# Makes the bundled game's files at build time and packs them: its pictures drawn with
# ImageMagick, its sounds made with sox, its movies with ffmpeg, its 3D model by make_gnome.py,
# every spoken line of the project file read out by espeak-ng, DejaVu Sans as its font.
#   make_game.sh <source folder> <stage folder> <player folder> <quenvaline_pack> <orvex-stream>
# CONVERT, SOX, FFMPEG, ESPEAK and PYTHON name the tools.
set -euo pipefail
source_dir="$1" stage="$2" player_dir="$3" pack="$4" orvex_stream="$5"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
rm -rf "$stage"
mkdir -p "$stage"/{gfx/hero,gfx/bird,models,fonts,sounds,speech,movies}
cd "$stage"
# No time chunks: the same drawing gives the same bytes.
png=(-define png:exclude-chunks=date,time)

# Backgrounds and the command bar.
"$CONVERT" -size 1280x720 "gradient:#3b2a1e-#8a6a4a" \
  -fill "#2a1a10" -draw "rectangle 1040,180 1180,470" -fill "#c8a050" -draw "circle 1160,330 1166,330" \
  -fill "#5a4030" -draw "rectangle 0,470 1280,720" "${png[@]}" gfx/hall.png
"$CONVERT" -size 1280x720 "gradient:#9ad0f0-#4a8a3a" \
  -fill "#3a6a2a" -draw "rectangle 0,540 1280,720" -fill "#6a4a2a" -draw "rectangle 100,380 200,560" \
  -fill "#2a5a20" -draw "ellipse 970,530 130,40 0,360" \
  -fill "#c02030" -draw "circle 890,510 902,510" -draw "circle 950,500 962,500" -draw "circle 1010,512 1022,512" \
  -draw "circle 1060,505 1072,505" "${png[@]}" gfx/garden.png
# The board nailed to the garden's post, on the magenta its sprite keys out.
"$CONVERT" -size 120x44 "xc:#ff00ff" +antialias -fill "#8a6030" -stroke "#4a3018" -strokewidth 2 \
  -draw "roundrectangle 1,1 118,42 7,7" "${png[@]}" PNG24:gfx/sign.png
slots=()
for i in 0 1 2 3; do slots+=(-draw "rectangle $((660 + i * 155)),8 $((800 + i * 155)),91"); done
"$CONVERT" -size 1280x100 "xc:#202830" -fill "#303a44" "${slots[@]}" \
  -fill "#d0d8e0" -font "$font" -pointsize 32 \
  -annotate +30+62 Walk -annotate +190+62 Look -annotate +360+62 Use -annotate +510+62 Talk "${png[@]}" gfx/commands.png

# The menu: the game's title, its six choices on the left, the four savegame slots on the right,
# each an empty frame that a saved game's picture covers, with its name below.
menu_items=()
y=250
for item in "New game" Continue Load Save Options Quit; do menu_items+=(-annotate "+110+$y" "$item"); y=$((y + 70)); done
menu_slots=()
for slot in 560,200 880,200 560,440 880,440; do
  x=${slot%,*} y=${slot#*,}
  menu_slots+=(-draw "rectangle $((x - 2)),$((y - 2)) $((x + 257)),$((y + 145))")
done
"$CONVERT" -size 1280x720 "gradient:#26323e-#10161c" -fill "#d0a040" -font "$font" -pointsize 56 \
  -annotate +100+120 "Quenvaline Demo" -fill "#3a4858" -draw "rectangle 100,140 1180,143" \
  -fill "#d0d8e0" -pointsize 34 "${menu_items[@]}" -fill "#8090a0" -pointsize 26 -annotate +560+178 "Saved games" \
  -fill "#1a2028" -stroke "#3a4858" -strokewidth 2 "${menu_slots[@]}" -stroke none -fill "#5a6878" -pointsize 22 \
  -annotate +658+280 empty -annotate +978+280 empty -annotate +658+520 empty -annotate +978+520 empty \
  "${png[@]}" gfx/menu.png
# A saved game's picture in the list: its scene, small.
for scene in hall garden; do "$CONVERT" "gfx/$scene.png" -resize 256x144 "${png[@]}" "gfx/${scene}_saved.png"; done
# The options: a row for each volume and the text speed, with a button either side of the bar
# that the game draws, and the way back.
option_boxes=() option_rows=()
y=250
for row in Music Sound Speech Movies "Text speed"; do
  option_rows+=(-annotate "+110+$y" "$row")
  option_boxes+=(-draw "roundrectangle 420,$((y - 30)) 460,$((y + 6)) 5,5" -draw "roundrectangle 980,$((y - 30)) 1020,$((y + 6)) 5,5")
  option_signs+=(-draw "rectangle 430,$((y - 13)) 450,$((y - 11))" -draw "rectangle 990,$((y - 13)) 1010,$((y - 11))"
                 -draw "rectangle 999,$((y - 22)) 1001,$((y - 2))")
  y=$((y + 70))
done
"$CONVERT" -size 1280x720 "gradient:#26323e-#10161c" -fill "#d0a040" -font "$font" -pointsize 56 \
  -annotate +100+120 Options -fill "#3a4858" -draw "rectangle 100,140 1180,143" "${option_boxes[@]}" \
  -fill "#d0d8e0" "${option_signs[@]}" -pointsize 34 "${option_rows[@]}" -annotate +110+620 Back \
  "${png[@]}" gfx/options.png
# The end: the credits on the night sky.
"$CONVERT" -size 1280x720 "gradient:#10161c-#26323e" -fill "#d0a040" -font "$font" -gravity north -pointsize 64 \
  -annotate +0+170 "The End" -fill "#d0d8e0" -pointsize 30 -annotate +0+300 "Thank you for playing the Quenvaline Demo." \
  -fill "#8090a0" -pointsize 24 -annotate +0+390 "Pictures drawn with ImageMagick, sounds made with SoX" \
  -annotate +0+430 "Voices by eSpeak NG, lettering in DejaVu Sans" -annotate +0+470 "Played by Quenvaline" \
  "${png[@]}" gfx/ending.png

# The window's icon: the hall's door, ajar, on the night sky.
"$CONVERT" -size 64x64 xc:none -fill "#202830" -draw "roundrectangle 0,0 63,63 12,12" \
  -fill "#2a1a10" -draw "rectangle 18,10 46,56" -fill "#c8a050" -draw "polygon 18,10 34,16 34,60 18,56" \
  -fill "#202830" -draw "circle 30,36 32,36" "${png[@]}" gfx/icon.png

# The glow of the garden's particle system: white fading out from the middle.
"$CONVERT" -size 32x32 radial-gradient:white-none "${png[@]}" gfx/glow.png

# The garden gnome, a 3D model.
"$PYTHON" "$source_dir/make_gnome.py" models
# The songbird on the garden's post, a skeleton whose bones nod its head and flap its wing: a
# picture for each of its parts, named as the part.
"$CONVERT" -size 64x40 xc:none -fill "#8a5a30" -draw "ellipse 32,20 30,18 0,360" \
  -fill "#e0c090" -draw "ellipse 40,26 16,9 0,360" "${png[@]}" PNG32:gfx/bird/body.png
"$CONVERT" -size 48x24 xc:none -fill "#6a4020" -draw "ellipse 24,12 22,10 0,360" "${png[@]}" PNG32:gfx/bird/wing.png
"$CONVERT" -size 32x32 xc:none -fill "#8a5a30" -draw "circle 16,16 16,2" -fill "#e09020" -draw "polygon 28,12 31,16 28,20" \
  -fill "#101010" -draw "circle 20,13 22,13" "${png[@]}" PNG32:gfx/bird/head.png
cat >gfx/bird/bird.json <<'SKELETON'
{
  "skeleton": { "spine": "3.8.99", "width": 96, "height": 64 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "y": 20 },
    { "name": "wing", "parent": "body", "x": -6, "y": 4 },
    { "name": "head", "parent": "body", "x": 26, "y": 14 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body" },
    { "name": "head", "bone": "head", "attachment": "head" },
    { "name": "wing", "bone": "wing", "attachment": "wing" }
  ],
  "skins": [
    {
      "name": "default",
      "attachments": {
        "body": { "body": { "width": 64, "height": 40 } },
        "wing": { "wing": { "x": 6, "width": 48, "height": 24 } },
        "head": { "head": { "x": 4, "y": 6, "width": 32, "height": 32 } }
      }
    }
  ],
  "animations": {
    "peck": {
      "bones": {
        "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.4, "angle": -40 }, { "time": 0.8, "angle": 0 },
                              { "time": 1.6, "angle": 0 }, { "time": 2.0, "angle": 15 }, { "time": 2.4, "angle": 0 } ] },
        "wing": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1.2, "angle": 0 }, { "time": 1.35, "angle": 35 },
                              { "time": 1.5, "angle": 0 }, { "time": 1.65, "angle": 35 }, { "time": 1.8, "angle": 0 },
                              { "time": 2.4, "angle": 0 } ] }
      }
    }
  }
}
SKELETON

# The two buttons that save the game into bookmark 1 and load it back.
"$CONVERT" -size 200x44 xc:none -fill "#202830" -draw "roundrectangle 0,0 95,43 6,6" \
  -draw "roundrectangle 104,0 199,43 6,6" -fill "#d0d8e0" -font "$font" -pointsize 24 \
  -annotate +18+31 Save -annotate +121+31 Load "${png[@]}" gfx/savegame.png

# The active command's picture over its place in the bar.
mkdir -p gfx/commands
for command in Walk:30 Look:30 Use:40 Talk:30; do
  "$CONVERT" -size 160x100 "xc:#3a4858" -fill "#f0d060" -font "$font" -pointsize 32 -annotate "+${command#*:}+62" \
    "${command%:*}" "${png[@]}" "gfx/commands/$(tr '[:upper:]' '[:lower:]' <<<"${command%:*}").png"
done

# The cursors, 32 x 32: white, and lit over something to act on.
mkdir -p gfx/cursors
cursor() {
  local name="$1"
  shift
  for form in ":#f4f4f4" "_lit:#f0d060"; do
    "$CONVERT" -size 32x32 xc:none -stroke "#202020" -strokewidth 2 -fill "${form#*:}" "$@" "${png[@]}" \
      "gfx/cursors/$name${form%%:*}.png"
  done
}
cursor walk -draw "polygon 1,1 1,25 8,19 13,30 17,28 12,17 21,17"
cursor look -draw "ellipse 16,16 14,8 0,360" -fill "#202020" -draw "circle 16,16 16,11"
cursor use -draw "rectangle 6,6 11,18" -draw "rectangle 11,2 16,18" -draw "rectangle 16,3 21,18" \
  -draw "rectangle 21,7 26,18" -draw "roundrectangle 6,14 26,30 4,4"
cursor talk -draw "polygon 9,19 5,30 16,22" -draw "ellipse 16,13 14,10 0,360"

# The panel the dialog's choices show on, over the command bar.
"$CONVERT" -size 1280x116 "xc:#202830" -fill "#3a4858" -draw "rectangle 0,0 1280,3" "${png[@]}" gfx/dialog.png

# A figure of 80 x 160 standing on (40, 156): its legs, body and head, then its face.
figure() {
  local out="$1" coat="$2" legs="$3"
  shift 3
  "$CONVERT" -size 80x160 xc:none -fill "#303040" -draw "$legs" -fill "$coat" -draw "roundrectangle 18,50 62,118 8,8" \
    -fill "#f0c8a0" -draw "circle 40,30 40,12" -fill "#301808" "$@" "${png[@]}" "$out"
}
standing="rectangle 25,112 36,156 rectangle 44,112 55,156"
stride="polygon 25,112 36,112 30,156 18,156 polygon 44,112 55,112 62,156 50,156"
front_face=(-draw "circle 33,28 35,28" -draw "circle 47,28 49,28" -draw "line 35,39 45,39")
talk_face=(-draw "circle 33,28 35,28" -draw "circle 47,28 49,28" -draw "ellipse 40,39 5,4 0,360")
side_face=(-draw "circle 30,27 32,27" -draw "polygon 22,30 16,35 23,36" -draw "line 24,40 30,40")
side_talk=(-draw "circle 30,27 32,27" -draw "polygon 22,30 16,35 23,36" -draw "ellipse 27,40 4,3 0,360")
back_face=(-draw "circle 40,29 40,12")
figure gfx/hero/front.png "#3060c0" "$standing" "${front_face[@]}"
figure gfx/hero/front_step.png "#3060c0" "$stride" "${front_face[@]}"
figure gfx/hero/front_talk.png "#3060c0" "$standing" "${talk_face[@]}"
figure gfx/hero/back.png "#3060c0" "$standing" -fill "#603010" "${back_face[@]}"
figure gfx/hero/back_step.png "#3060c0" "$stride" -fill "#603010" "${back_face[@]}"
figure gfx/hero/left.png "#3060c0" "$standing" "${side_face[@]}"
figure gfx/hero/left_step.png "#3060c0" "$stride" "${side_face[@]}"
figure gfx/hero/left_talk.png "#3060c0" "$standing" "${side_talk[@]}"
for picture in "" _step _talk; do "$CONVERT" "gfx/hero/left$picture.png" -flop "${png[@]}" "gfx/hero/right$picture.png"; done
figure gfx/gardener.png "#4a7a30" "$standing" "${front_face[@]}" -fill "#c0a040" -draw "rectangle 14,8 66,16"
figure gfx/gardener_talk.png "#4a7a30" "$standing" "${talk_face[@]}" -fill "#c0a040" -draw "rectangle 14,8 66,16"

# The items.
"$CONVERT" -size 100x60 xc:none -fill "#f4ecd0" -draw "rectangle 10,10 90,50" -stroke "#806040" \
  -draw "line 10,10 50,32" -draw "line 90,10 50,32" "${png[@]}" gfx/letter.png
"$CONVERT" -size 100x60 xc:none -fill none -stroke "#707480" -strokewidth 6 -draw "circle 24,30 24,16" \
  -draw "line 38,30 90,30" -draw "line 80,30 80,44" -draw "line 70,30 70,40" "${png[@]}" gfx/key.png

# Sounds: a door, footsteps, and birds in the garden.
"$SOX" -n -r 22050 -c 1 -b 16 sounds/door.wav synth 0.6 pinknoise lowpass 900 fade q 0.02 0.6 0.35
"$SOX" -n -r 22050 -c 1 -b 16 sounds/steps.wav synth 0.06 brownnoise lowpass 400 vol 0.5 fade q 0.005 0.06 0.04 pad 0 0.26 repeat 1
"$SOX" -n -r 22050 -c 1 -b 16 sounds/birds.wav synth 0.12 sine 2600-3400 vol 0.035 pad 0 0.5 repeat 7
# The garden's ambience: two chirps the songbirds choose from, and a brook that flows on. The
# ambience and the tune stay well below the speech (about -20 dB RMS) and, summed with it at
# their peaks, below full scale.
"$SOX" -n -r 22050 -c 1 -b 16 sounds/chirp_high.wav synth 0.2 sine 1500-2100 vol 0.025 fade q 0.01 0.2 0.05
"$SOX" -n -r 22050 -c 1 -b 16 sounds/chirp_low.wav synth 0.25 sine 1000-650 vol 0.025 fade q 0.01 0.25 0.05
"$SOX" -n -r 22050 -c 1 -b 16 sounds/brook.wav synth 3 pinknoise lowpass 1200 vol 0.05 fade q 0.05 3 0.05
# The garden's tune: a high and a low note its music bus plays in turn, and a hum it may choose.
for note in 5000 4000; do "$SOX" -n -r 22050 -c 1 -b 16 "note$note.wav" synth 0.5 sine "$note" vol 0.05 fade q 0.01 0.5 0.01; done
"$SOX" note5000.wav note4000.wav sounds/tune.wav && rm note5000.wav note4000.wav
"$SOX" -n -r 22050 -c 1 -b 16 sounds/hum.wav synth 1 sine 4500 vol 0.025

# The intro: two seconds of colour bars with a tone. The garden's sign: still bars that loop.
"$FFMPEG" -v error -f lavfi -i smptebars=size=1280x720:rate=25:duration=2 -f lavfi -i sine=frequency=440:duration=2 \
  -c:v mpeg4 -q:v 2 -pix_fmt yuv420p -c:a libvorbis -fflags +bitexact -flags:v +bitexact -y movies/intro.mkv
"$FFMPEG" -v error -f lavfi -i smptehdbars=size=160x90:rate=10:duration=1 -c:v mpeg4 -q:v 2 -pix_fmt yuv420p \
  -fflags +bitexact -flags:v +bitexact -y movies/sign.mkv

# Every text of the project file that names a speech file is spoken into it.
sed -n 's/.*<text Text="\([^"]*\)" path="\(speech\/[^"]*\)".*/\2\t\1/p' "$source_dir/game.qed" |
  while IFS=$'\t' read -r file words; do
    words=${words//&lt;br\/&gt;/ }  # a line break on screen is a space in speech
    words=${words//&apos;/\'}
    words=${words//&quot;/\"}
    words=${words//&lt;/<}
    words=${words//&gt;/>}
    words=${words//&amp;/&}
    # Every line peaks 1 dB below full scale, so that all are heard alike over the ambience.
    "$ESPEAK" -v en -s 165 -w spoken.wav "$words"
    "$SOX" spoken.wav "$file" gain -n -1
    rm spoken.wav
  done

"$source_dir/make_pane_pictures.sh" "$player_dir/pane"
cp "$font" fonts/
cp "$source_dir/game.qed" "$source_dir/controller.lua" "$source_dir/lua_libraries.lua" "$source_dir/menu.lua" .
# The Orvex code of the block containers, stored by the player's own writer in place of its
# "@orvex:name@": the game's classes from orvex/, the code of action parts from orvex/parts/.
store_orvex() {
  local code
  code=$("$orvex_stream" --stored "$@")
  sed -i "s|@orvex:$(basename "${@: -1}" .ox)@|$code|" game.qed
}
for source in "$source_dir"/orvex/*.ox; do store_orvex "$source"; done
for source in "$source_dir"/orvex/parts/*.ox; do store_orvex --block "$source"; done
mapfile -t members < <(find gfx models fonts sounds speech movies -type f | LC_ALL=C sort)
"$pack" "$player_dir/demo.qel" game.qed "${members[@]}"
cp controller.lua lua_libraries.lua menu.lua "$source_dir/config.ini" "$player_dir/"
