-- The stops an editor would see, from stock lua5.3's own hook: runs a case's chunks under
-- debug.sethook(f, "crl") and applies the debugger's rules for breakpoints and stepping to the
-- events Lua reports. A breakpoint matches the source of the function whose line runs. Prints
-- one line a stop: "<source> <line> <depth>".
--   lua5.3 debug_reference.lua <case file>
local case = dofile(arg[1])
local chunks = {}
for i, chunk in ipairs(case.chunks) do chunks[i] = assert(load(chunk.code, chunk.name)) end
local breakpoints = {}
for _, b in ipairs(case.breakpoints) do breakpoints[b[1] .. ":" .. b[2]] = true end
local commands, nextCommand = case.commands, 1

local driver = debug.getinfo(1, "S").source
local source, line = "", -1
local stepInto, stepOver, stepOut, mark, stopLine = false, false, false, -1, -1
local done = false

-- Levels from first (the hooked function's level as the caller sees it) to the bottom; the
-- driver's own add the same number to each.
local function levels(first)
  local n = 0
  while debug.getinfo(first + 1 + n, "S") do n = n + 1 end
  return n
end

local function stop()
  local info = debug.getinfo(3, "Sl")
  local depth = levels(3)
  io.write(info.source, " ", info.currentline, " ", depth, "\n")
  local command = commands[nextCommand] or "LCON"
  nextCommand = nextCommand + 1
  stepInto, stepOver, stepOut = false, false, false
  if command == "LSTP" then stepInto = true
  elseif command == "LSTO" then mark, stopLine, stepOver = depth - 1, line, true
  elseif command == "LRET" then mark, stepOut = depth - 1, true end
end

local function hook(event, eventLine)
  if done then return end
  local info = debug.getinfo(2, "S")
  if info.source == driver then return end
  if event == "call" or event == "return" then
    if info.what ~= "C" then source = info.source end
    if stepInto then stop() end
    return
  end
  if event ~= "line" then return end
  line = eventLine
  if stepInto then stop()
  elseif stepOver then
    local n = levels(2)
    if (n == mark + 1 and line ~= stopLine) or n <= mark then stop() end
  elseif stepOut then
    if levels(2) <= mark then stop() end
  elseif breakpoints[info.source .. ":" .. line] then stop() end
end

debug.sethook(hook, "crl")
for i = 1, #chunks do chunks[i]() end
done = true
debug.sethook()
