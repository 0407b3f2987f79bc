# Sourced by the player's tests that make copies of the bundled game with other Orvex code.

# Replaces the stored code of the block container named $2 in the game folder $1 by the code
# that orvex-stream ($orvex_stream) makes of the Orvex source file $3; "--block" as $4 stores it
# as a start part's block of statements.
#   store_code <game folder> <container name> <source> [--block]
store_code() {
  local code
  code=$("$orvex_stream" --stored ${4:-} "$3")
  python3 - "$1/game.qed" "$2" "$code" <<'PY'
import re, sys
path, name, code = sys.argv[1:]
text = open(path, encoding="utf-8").read()
pattern = r'(<BlockContainer name="%s" [^>]*BlockContainerCode=")[^"]*"' % re.escape(name)
text, count = re.subn(pattern, lambda found: found.group(1) + code + '"', text)
assert count == 1, name
open(path, "w", encoding="utf-8").write(text)
PY
}
