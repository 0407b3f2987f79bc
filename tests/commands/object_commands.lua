-- getTime and getObject as a game's script calls them, in a state whose command binding has
-- just started. The harness sets character3 (the character "(0,3)"), window, waitMs(ms) and
-- ticks() (the engine's tick counter, ms); the chunk returns its failures.
local failures = {}
local function check(ok, label)
  if not ok then failures[#failures + 1] = label end
end

-- The first getTime of the run starts the stopwatch. Each reading lies between the tick
-- counter's readings around it, however long a busy machine keeps the script waiting.
local start = ticks()
local first = getTime()
check(first == 0 and math.type(first) == "integer", "first getTime: " .. tostring(first))
waitMs(30)
local elapsed = getTime()
local sinceStart = ticks() - start
check(elapsed >= 30 and elapsed <= sinceStart, "elapsed: " .. tostring(elapsed) .. " in " .. sinceStart .. " ms")

-- A reset returns the time so far, then restarts; by the long or the short name. Without the
-- restart the time after it would be the 20 ms before it and more.
for _, flags in ipairs({{flags=1, reset=true}, {flags=1, r=true}, {flags=1, reset=true, r=false}}) do
  waitMs(20)
  local from = ticks()
  local before = getTime(flags)
  local after = getTime()
  local upTo = ticks() - from
  check(before >= 20, "time before the reset: " .. tostring(before))
  check(after <= upTo, "time after the reset: " .. tostring(after) .. " in " .. upTo .. " ms")
end
waitMs(20)
check(getTime({flags=1, reset=false}) >= 20, "reset=false keeps the stopwatch")
check(select("#", getTime()) == 1, "getTime returns one value")

-- getObject by tuple and by path; a missing one is the empty object.
check(getObject("(0,3)") == character3, "getObject of (0,3)")
check(getObject("Scenes[Hall].SceneObjects[Window]") == window, "getObject of a path")
check(getObject("Objects[Window]") == window, "getObject of a table-wide name")
check(getObject("Scenes[Nowhere]") == emptyObject, "getObject of a missing object")
check(getObject("Scenes[Nowhere]", false) == emptyObject, "getObject without a warning")
check(select("#", getObject("nothing at all")) == 1, "getObject returns one value")

-- In a coroutine the value comes back there.
local t = coroutine.wrap(function() return getTime() end)()
check(math.type(t) == "integer", "getTime in coroutine.wrap: " .. tostring(t))

return failures
