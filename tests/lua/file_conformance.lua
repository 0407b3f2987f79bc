-- require, dofile and the io library as stock Lua 5.3 runs them. The global dir names an empty
-- folder; the transcript, with dir written as DIR, ends in the global transcript.
local out = {}
local function note(...)
  local values = table.pack(...)
  for i = 1, values.n do values[i] = tostring(values[i]) end
  out[#out + 1] = table.concat(values, " ")
end
local function write(name, text)
  local f = assert(io.open(dir .. "/" .. name, "w"))
  f:write(text)
  f:close()
end
write("mod.lua", "return { answer = 42 }")
write("values.lua", "return 1, 'two', 3")
write("broken.lua", "local x = = 1")
write("three.txt", "one\ntwo\nthree\n")
package.path = dir .. "/?.lua"
note("require", require("mod").answer, require("mod") == require("mod"))
note("dofile", dofile(dir .. "/values.lua"))
note("dofile syntax", pcall(dofile, dir .. "/broken.lua"))
local f = io.open(dir .. "/three.txt")
for line in f:lines() do note("line", line) end
note("close", f:close())
note("second close", pcall(f.close, f))
note("closed type", io.type(f), io.type(io.stdout), io.type(1))
f = io.open(dir .. "/three.txt", "r")
note("read", f:read(3), f:read("l"), f:read(0), f:read("a"), f:read(1), f:read(0))
note("seek", f:seek("set", 4), f:read(3), f:seek("end"), f:seek("cur", -2), f:read("a"))
f:close()
note("missing", io.open(dir .. "/missing.txt"))
f = io.open(dir .. "/out.txt", "w")
note("write", f:write("a", "b", 1) == f)
f:close()
f = io.open(dir .. "/out.txt", "rb")
note("written", f:read("a"))
f:close()
note("standard close", io.stdout:close())
local escaped = dir:gsub("%p", "%%%0")
transcript = table.concat(out, "\n"):gsub(escaped, "DIR") .. "\n"
