#!/usr/bin/env bash
# Every page of the console window over a copy of the bundled game under a real X server
# (xvfb-run with a 1280x1024 screen) is legible. The copy's "controller.lua" fails once in a
# main-loop hook with a long message, in a chunk whose source is its own text, so the Lua Errors
# page has an error with a source line to mark. Each page is clicked in the tab bar and shot:
# nothing is drawn right of the dialog's edge over the game's screen, and the tab bar, what the
# page shows (its rows, switches, log lines or pictures' numbers), the error's message and the
# marked source line stand out from what they are drawn on (ImageMagick's histogram of the
# region: at least 20 of its pixels have a WCAG contrast ratio of 4.5 or more against its most
# common colour). The Sounds and Frame Capture pages show nothing of this game under the null
# sound device. Last, the statistics overlay shows its frame line whole inside its box.
#   player_console_legibility_test.sh <player> <game folder>
set -euo pipefail
player=$(realpath "$1") plain=$(realpath "$2")
source "$(dirname "$0")/player_harness.sh"
source "$(dirname "$0")/screen_waits.sh"
limit=$((1280 * 1024 / 100))
out="$work/out"
log="$work/data/quenvaline/messages.log"
mkdir -p "$work/data" "$work/config"
cp -r "$plain" "$work/game"
cat >>"$work/game/controller.lua" <<'LUA'
-- A chunk whose source is its own text, so that the page can show it and mark its third line.
local legibilityChunk = load("local first = 1\nlocal second = 2\nerror('a long message from the legibility test,"
  .. " long enough to run past the right edge of the dialog when it is not broken into lines')\n")
local legibilityFailed = false
function legibilityFailOnce()
  if legibilityFailed then return end
  legibilityFailed = true
  legibilityChunk()
end
registerEventHandler('mainLoop', 'legibilityFailOnce')
LUA
click() { xdotool mousemove "$1" "$2" click 1; }

xdotool mousemove 640 300
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$player" "$work/game/game.qed" -nv -sc Hall >"$out" 2>&1 &
pid=$!
await "$log" "legibility test" 120 "the game does not run the failing hook"
# The opening cutscene hides the game's buttons; they come back when Escape skips it.
xdotool key Escape
sleep 1
steady game
step "the game runs, its hook failed once"
xdotool key Tab
changed_from "$work/game.png" "Tab" window
# The pixels of a region that stand out from its most common colour (the background) by a WCAG
# contrast ratio of at least 4.5.
#   standing_out <shot> <geometry>
standing_out() {
  convert "$1" -crop "$2" +repage -depth 8 -format %c histogram:info:- | awk -F'[(),:]+' '
    function linear(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
    { n[NR] = $1 + 0; l[NR] = 0.2126 * linear($2) + 0.7152 * linear($3) + 0.0722 * linear($4)
      if (n[NR] > most) { most = n[NR]; bg = l[NR] } }
    END { for (i in n) { hi = l[i] > bg ? l[i] : bg; lo = l[i] > bg ? bg : l[i]
                         if ((hi + 0.05) / (lo + 0.05) >= 4.5) count += n[i] }
          print count + 0 }'
}
# At least 20 pixels of the region's text stand out.
#   legible <shot name> <geometry> <what>
legible() {
  local count
  count=$(standing_out "$work/$1.png" "$2")
  ((count >= 20)) || { echo "$1: $3 stands out from its background in only $count pixels"; exit 1; }
}
# Right of the dialog (x 1087) the game's screen stays as it was.
inside() {
  within "$(compare -metric AE -fuzz 2% "$work/game.png[180x700+1095+160]" "$work/$1.png[180x700+1095+160]" null: 2>&1 ||
    true)" 50 || { echo "$1: something is drawn past the dialog's right edge"; exit 1; }
}
pages=(overview log scenes characters items values conditions actions sounds animations textures
  lua_execute lua_handlers lua_errors frame_capture)
for i in "${!pages[@]}"; do
  click 221 $((189 + 15 * i))
  sleep 1.5
  steady "${pages[$i]}"
  inside "${pages[$i]}"
  # The tab bar's labels.
  legible "${pages[$i]}" 110x230+186+180 "the tab bar"
done
legible overview 300x110+495+185 "the page"
# The first rows of the list pages and the numbers of the texture pages; the Actions page lists
# only the actions running at the moment it is shot.
for page in scenes characters items values conditions animations textures lua_handlers; do
  legible "$page" 330x70+495+188 "the page"
done
# The log's lines right of their numbers, on the Log page and below the Lua prompt.
legible log 480x300+570+200 "the log"
legible lua_execute 480x300+510+540 "the log below the prompt"
legible lua_errors 180x16+696+186 "the error's message"
step "every page is legible and stays inside the dialog"

# The frame of the hook: its source with the failing line marked.
click 221 $((189 + 15 * 13))
changed_from "$work/frame_capture.png" "the Lua Errors tab" errors
click 990 271
# Only the source view's text changes.
limit=500
changed_from "$work/errors.png" "the hook's frame" source
inside source
# The marked line's first row: the top of the source view's (x 694..885) pixels of the mark's
# colour.
top=$(convert "$work/source.png" -crop 190x640+694+200 +repage -fill white -opaque '#000022' -fill black +opaque white \
  -scale 1x640! -depth 8 txt:- | awk -F'[,: ()]+' \
  'NR > 1 && !found && $3 > 128 { found = 1; y = $2 + 200 } END { if (found) print y }')
[[ -n $top ]] || { echo "no source line is marked"; exit 1; }
legible source "150x14+730+$((top + 1))" "the marked source line"
step "the marked source line is legible"

# Home switches the statistics overlay on over an unpacked game. Its box spans the window's
# top 30 rows from x 0 to 200; its frame line's lower half stands in rows 12 to 19, below where a
# line placed above the window's top ends.
xdotool key Tab
sleep 1
xdotool key Home
sleep 2
import -window root "$work/stats.png"
legible stats 180x8+14+12 "the statistics overlay's frame line"
step "the statistics overlay's first line is whole"
stop_player
echo ok
