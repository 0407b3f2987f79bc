-- What a game's script may do with its own files and the player's folders, run by the player's
-- Lua state and by lua5.3 alike; the text it returns must be the same. The globals DATA, SAVES
-- and CACHE name the player's folders; the working directory is the game's folder.
local lfs = lfs or require("lfs")
local out = {}
local function put(...)
  local parts = table.pack(...)
  for i = 1, parts.n do parts[i] = tostring(parts[i]) end
  out[#out + 1] = table.concat(parts, ",", 1, parts.n)
end

-- The game's own files, read.
local file = io.open("game.txt")
put(file:read("a"))
file:close()
for line in io.lines("sub/inner.txt") do put(line) end
put(io.open("./sub/../game.txt", "rb"):read("l"))
put(dofile("mod.lua"))
put(loadfile("mod.lua")())
package.path = "./?.lua"
put(require("mod"))
put(package.searchpath("mod", "./?.lua"))
put(lfs.attributes("game.txt", "size"), lfs.attributes("sub", "mode"))
local names = {}
for name in lfs.dir("sub") do names[#names + 1] = name end
table.sort(names)
put(table.concat(names, " "))

-- The player's folders, read and written.
for _, folder in ipairs({DATA, SAVES, CACHE}) do
  local name = folder .. "/note.txt"
  local written = io.open(name, "w")
  put(written:write("one\n") == written)
  written:close()
  local appended = io.open(name, "a+")
  appended:write("two\n")
  appended:close()
  put(io.open(name):read("a"))
  put(os.rename(name, folder .. "/moved.txt"))
  put(os.remove(folder .. "/moved.txt"))
  put(os.remove(folder .. "/moved.txt") == nil)
  put(lfs.mkdir(folder .. "/made"), lfs.attributes(folder .. "/made", "mode"), lfs.rmdir(folder .. "/made"))
  io.open(folder .. "/touched", "w"):close()
  put(lfs.touch(folder .. "/touched", 0, 86400), lfs.attributes(folder .. "/touched", "modification"))
  put(os.remove(folder .. "/touched"))
end
io.output(DATA .. "/output.txt")
io.write("by io.write")
io.close()
io.output(io.stdout)
io.input(DATA .. "/output.txt")
put(io.read("a"))
io.close()
io.input(io.stdin)

-- The rest of the standard library, untouched.
put(os.time({year = 2020, month = 2, day = 29, hour = 12}) - os.time({year = 2020, month = 2, day = 28, hour = 12}))
put(os.date("!%Y-%m-%d %H:%M:%S", 86400 * 365), type(os.clock()), type(os.getenv("PATH")))
put(string.format("%5.2f|%q", math.pi, "a\nb"), string.rep("ab", 3, "-"), ("x=1"):match("(%w)=(%d)"))
put(table.concat(table.move({1, 2, 3}, 1, 3, 2, {9}), " "), select("#", table.unpack({1, nil, 3}, 1, 3)))
put(math.type(3), math.type(3.0), math.maxinteger, 7 // 2, 7 % -3, math.floor(-0.5))
put(utf8.char(228, 8364), utf8.len("\xc3\xa4x"), #utf8.char(128512))
local co = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end)
put(co(1), co(5))
return table.concat(out, "\n")
