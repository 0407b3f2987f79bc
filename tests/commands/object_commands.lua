-- getTime and getObject as a game's script calls them, in a state whose command binding has
-- just started. The harness sets character3 (the character "(0,3)"), window and waitMs(ms); the chunk
-- returns its failures.
local failures = {}
local function check(ok, label)
  if not ok then failures[#failures + 1] = label end
end

-- The first getTime of the run starts the stopwatch.
local first = getTime()
check(first == 0 and math.type(first) == "integer", "first getTime: " .. tostring(first))
waitMs(30)
local elapsed = getTime()
check(elapsed >= 30 and elapsed < 5000, "elapsed: " .. tostring(elapsed))

-- A reset returns the time so far, then restarts; by the long or the short name.
for _, flags in ipairs({{flags=1, reset=true}, {flags=1, r=true}, {flags=1, reset=true, r=false}}) do
  waitMs(20)
  local before = getTime(flags)
  local after = getTime()
  check(before >= 20, "time before the reset: " .. tostring(before))
  check(after < 15, "time after the reset: " .. tostring(after))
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
