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

# Adds a block container named $2 to the game folder $1 with the code that orvex-stream makes of
# the Orvex source file $3.
#   add_code <game folder> <container name> <source>
add_code() {
  local code
  code=$("$orvex_stream" --stored "$3")
  python3 - "$1/game.qed" "$2" "$code" <<'PY'
import re, sys
path, name, code = sys.argv[1:]
with open(path, encoding="utf-8", newline="") as file:
    text = file.read()
table = re.search(r'<BlockContainers newId="(\d+)"', text)
id = int(table.group(1))
text = text[:table.start(1)] + str(id + 1) + text[table.end(1):]
container = ('\t\t<BlockContainer name="%s" id="%d" order="0" lastModified="-1" BlockContainerCode="%s" '
             'BlockContainerSource="">\n\t\t\t<BlockContainerBlocks>\n\t\t\t</BlockContainerBlocks>\n'
             '\t\t</BlockContainer>\n') % (name, id, code)
end = text.index("\t</BlockContainers>")
open(path, "w", encoding="utf-8", newline="").write(text[:end] + container + text[end:])
PY
}
