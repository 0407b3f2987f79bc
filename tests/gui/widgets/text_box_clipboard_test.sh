#!/bin/sh
# The text box and the system clipboard of a real X server, through Debian's xclip: a text
# with CR LF pairs set by xclip pastes with GUI+V as line feeds only, and GUI+C of a selection
# hands xclip exactly its bytes.
# Usage: text_box_clipboard_test.sh TEXTBOX_REPLAY
set -eu
replay=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat > "$dir/inner.sh" <<'INNER'
set -eu
replay=$1
dir=$2
printf 'a\r\nb' > "$dir/set.txt"
# -quiet keeps xclip in the foreground, so that its own id ends it.
xclip -quiet -selection clipboard -i "$dir/set.txt" > /dev/null 2>&1 &
owner=$!
sleep 0.5
printf 'text []\ncaret 1\nkey v sys\nprint\n' > "$dir/paste.txt"
"$replay" "$dir/paste.txt" > "$dir/paste.out"
kill "$owner" 2>/dev/null || true

printf 'text x\\xC3\\xA9\\nyz\nselect 1 6\nkey c sys\nprint\nserve %s/done\n' "$dir" > "$dir/copy.txt"
"$replay" "$dir/copy.txt" > "$dir/copy.out" &
copier=$!
tries=0
until grep -q '^text' "$dir/copy.out" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || break
  sleep 0.1
done
xclip -o -selection clipboard > "$dir/copied.bin" || true
touch "$dir/done"
wait "$copier"
INNER
"$(dirname "$0")/../../support/xvfb_run.sh" -a env SDL_VIDEODRIVER=x11 sh "$dir/inner.sh" "$replay" "$dir"

status=0
if ! grep -q '^text "\[a\\nb\]" caret 4 ' "$dir/paste.out"; then
  echo "FAIL: the paste gave:"; cat "$dir/paste.out"; status=1
fi
printf '\303\251\nyz' > "$dir/expected.bin"
if ! cmp "$dir/copied.bin" "$dir/expected.bin"; then
  echo "FAIL: xclip read:"; od -c "$dir/copied.bin"; status=1
fi
[ "$status" -eq 0 ] && echo "the clipboard carried the text both ways"
exit "$status"
