-- The engine's Lua globals, object identity, setValue and object references, checked in a
-- state built for a game database. The harness sets hall, door, window, secondDoor (a second
-- "Door" in Hall), animation, condition, text, particle and block; the chunk returns its failures.
local failures = {}
local function check(ok, label)
  if not ok then failures[#failures + 1] = label end
end
local function raises(fn, text, label)
  local ok, err = pcall(fn)
  check(not ok and tostring(err):find(text, 1, true) ~= nil, label .. ": " .. tostring(err))
end

-- Enumeration constants of the sets that only scripts name: name and value; every one a float.
-- The sets the engine names too are checked by what they do (lua_constants_test.cpp, and
-- tests/app/event_kind_constants_test.cpp for the event kinds).
local constants = {
  {"eLinearInterpolation", 0},
  {"eNearestNeighborInterpolation", 1},
  {"eTriLinearInterpolation", 2},
  {"eMainContainer", 0},
  {"eSingleContainer", 1},
  {"eMultipleContainers", 2},
  {"eKeyModLShift", 1},
  {"eKeyModRShift", 2},
  {"eKeyModLCtrl", 64},
  {"eKeyModRCtrl", 128},
  {"eKeyModLAlt", 256},
  {"eKeyModRAlt", 512},
  {"eKeyModLGui", 1024},
  {"eKeyModRGui", 2048},
  {"eKeyModNum", 4096},
  {"eKeyModCaps", 8192},
  {"eKeyModMode", 16384},
  {"eKeyModCtrl", 192},
  {"eKeyModShift", 3},
  {"eKeyModAlt", 768},
  {"eKeyModGui", 3072},
  {"eKeyReturn", 13},
  {"eKeyEscape", 27},
  {"eKeyBackspace", 8},
  {"eKeyTab", 9},
  {"eKeySpace", 32},
}
for _, c in ipairs(constants) do
  local value = _G[c[1]]
  check(value == c[2] and math.type(value) == "float", "constant " .. c[1] .. " is " .. tostring(value))
end
check(tostring(eFadeIn) == "1.0", "tostring(eFadeIn)")

-- Table ids -1 to 43, integers.
local tableIds = {
  "eGame", "eCharacters", "eInterfaces", "eButtons", "eFonts", "eScenes", "ePoints", "eObjects",
  "eActions", "eActionParts", "eAnimations", "eConditions", "eDialogs", "eDialogParts", "eSprites",
  "eTexts", "eCursors", "eCommentSets", "eOutfits", "eLanguages", "eTextLanguages", "eValues",
  "eLoadings", "eParticles", "eParticleContainers", "eActiveTexts", "eActiveActions",
  "eActiveAnimations", "eCommentSetEntries", "eAnimationFrames", "eWaySystems", "eScripts",
  "eInterfaceClasses", "eActionAreas", "eAreaActions", "eScriptVariables", "eModels", "eShaders",
  "eAudioBusses", "eEvents", "ePlugins", "eBlockContainers", "eBlocks", "eCurves", "eComponents",
}
for i, name in ipairs(tableIds) do
  local value = _G[name]
  check(value == i - 2 and math.type(value) == "integer", "table id " .. name .. " is " .. tostring(value))
end

-- Field ids: "V" and the XML name of every id from 101 to 916, floats.
local fieldIds = {
  {"VScenes", 101}, {"VInterfaces", 102}, {"VFonts", 103}, {"VSceneObjects", 136},
  {"VGameCurrentScene", 469}, {"VGameQuakeForceX", 914}, {"VGameQuakeForceY", 915}, {"VButtonOffset", 916},
}
for _, f in ipairs(fieldIds) do
  local value = _G[f[1]]
  check(value == f[2] and math.type(value) == "float", "field id " .. f[1] .. " is " .. tostring(value))
end
check(VQuenvalineAdventure == nil and VQuenvalineAdventureMax == nil, "ids 100 and 917 have no global")

-- The single globals.
check(DIVIDING_POINT.x == -10000 and DIVIDING_POINT.y == -10000, "DIVIDING_POINT")
check(localAppDir == "/app/dir" and localResourcesDir == nil and localAppSupportDir == "/support", "local dirs")
check(emptyObject.empty and emptyObject.id == -1 and tostring(emptyObject) == "---Empty---", "emptyObject")
check(game.tableId == -1 and not game.empty, "game")
check(type(debugfunc) == "function" and type(debugerror) == "function", "debugfunc")

-- Identity: one userdata per object, whichever way it is reached.
check(rawequal(hall.parent, game), "hall.parent is game")
check(rawequal(hall.SceneObjects[1], door), "link array element is door")
check(rawequal(hall:getObject(".Objects[Door]"), hall:getObject(".QSceneObjects[Door]")), "two paths, one object")
check(rawequal(game.CurrentScene, hall), "game.CurrentScene")
local keyed = {[door] = "found"}
check(keyed[hall:getLinks(VSceneObjects)[1]] == "found", "object as table key")
check(rawequal(hall:getLinks(VSceneObjects), hall:getLinks(VSceneObjects)), "link array cached")
check(door == secondDoor == false and door ~= window, "objects compare by key")

-- setValue by Lua type and field type: the value read back, or the error raised.
local FAILED = "call to setValue on object"
local matrix = {
  {"bool true", hall, VSceneContinueMusic, true, true},
  {"bool false", hall, VSceneContinueMusic, false, false},
  {"bool from 0", hall, VSceneContinueMusic, 0, true},
  {"bool from text", hall, VSceneContinueMusic, "x", FAILED},
  {"int", hall, VSceneMusicVolume, 7, 7},
  {"int from 2.7", hall, VSceneMusicVolume, 2.7, 2},
  {"int from -2.7", hall, VSceneMusicVolume, -2.7, -2},
  {"int from text", hall, VSceneMusicVolume, "12", FAILED},
  {"int from bool", hall, VSceneMusicVolume, true, FAILED},
  {"int from table", hall, VSceneMusicVolume, {}, FAILED},
  {"float", particle, VParticlePerTime, 1.5, 1.5},
  {"string", animation, VAnimationModelName, "h\195\169", "h\195\169"},
  {"string from number", animation, VAnimationModelName, 5, FAILED},
  {"path", hall, VSceneBackgroundMusic, "music\\a//b.ogg", "music/a/b.ogg"},
  {"point", animation, VAnimationPosition, {x = 3, y = "4"}, {x = 3, y = 4}},
  {"point without y", animation, VAnimationPosition, {x = 3}, FAILED},
  {"rect", hall, VSceneScrollableArea, {x = 1, y = 2, width = 3, height = 4}, {x = 1, y = 2, width = 3, height = 4}},
  {"rect list", hall, VSceneSavegameAreas, {{x = 1, y = 2, width = 3, height = 4}}, {{x = 1, y = 2, width = 3, height = 4}}},
  {"bool list", condition, VConditionConditionsNegate, {true, false}, {true, false}},
  {"bool list of numbers", condition, VConditionConditionsNegate, {true, 1}, FAILED},
  {"text list", text, VTextTextLanguages, {{text = "hi", sound = "", language = 2}}, {{text = "hi", sound = "", language = 2}}},
  {"sprite list", animation, VAnimationSprites, {{path = "a\\b.png"}},
   {{path = "a/b.png", position = {x = 0, y = 0}, transparency = -1, transpcolor = 0, pause = -1}}},
  {"int list from table", animation, VAnimationPauses, {1, 2}, FAILED},
  {"float list from table", animation, VAnimationWalkSteps, {1.5}, FAILED},
  {"string list from table", game, VGameContainers, {"a"}, FAILED},
  {"link from userdata", game, VGameCurrentScene, window, window},
  {"link from another kind of userdata", game, VGameCurrentScene, io.stdout, "Quenvaline.TQuenvalineObject expected"},
  {"link from table", game, VGameCurrentScene, {}, FAILED},
  {"absent field", door, VSceneMusicVolume, 1, FAILED},
}

local function same(a, b)
  if type(a) ~= "table" or type(b) ~= "table" then return rawequal(a, b) or a == b end
  for k, v in pairs(b) do
    if not same(a[k], v) then return false end
  end
  for k in pairs(a) do
    if b[k] == nil then return false end
  end
  return true
end

for _, row in ipairs(matrix) do
  local label, object, field, value, expected = table.unpack(row)
  if type(expected) == "string" and expected:find("expected", 1, true) or expected == FAILED then
    raises(function() object:setValue(field, value) end, expected, "setValue " .. label)
  else
    local ok, err = pcall(object.setValue, object, field, value)
    local name = nil
    for k, v in pairs(_G) do
      if v == field and type(k) == "string" and k:sub(1, 1) == "V" then name = k:sub(2) end
    end
    local read = ok and object[name]
    check(ok and same(read, expected), "setValue " .. label .. ": " .. tostring(err or read))
  end
end

-- A sprite field has no Lua getter here; the harness reads this one back.
hall:setValue(VSceneSprite, {path = "bg\\hall.png", position = {x = 4, y = 5}, transparency = 1,
                             transpcolor = 255, pause = 3})
raises(function() hall:setValue(VSceneSprite, {}) end, FAILED, "setValue sprite without a path")
raises(function() hall:setValue(VSceneSprite, door) end, "Quenvaline.TSprite expected", "setValue sprite from an object")

-- nil and functions write nothing and raise nothing.
hall:setValue(VSceneMusicVolume, 9)
hall:setValue(VSceneMusicVolume, nil)
hall:setValue(VSceneMusicVolume, print)
check(hall:getInt(VSceneMusicVolume) == 9, "nil writes nothing")
raises(function() hall:setValue("12", 1) end, "failed, first argument is not a number.", "field id as text")

-- Object references in text, through a link field: the object reached, false when none.
local function tuple(object) return "(" .. object.tableId .. "," .. object.id .. ")" end
window:setName("a.b")
local references = {
  {tuple(hall), hall},
  {"(-1,-1)", emptyObject},
  {"(-1,5)", game},
  {"(4,-1)", false},
  {"(4," .. hall.id, false},
  {"Game", game},
  {"Game.CurrentScene", hall},
  {"Game[x]", false},
  {"Scenes[Hall]", hall},
  {"Scenes[hall]", false},
  {"Scenes[3]", false},
  {"Scenes[Hall].Objects[Door]", door},
  {"Scenes[Hall].SceneObjects[Door]", door},
  {"Scenes[Hall].QSceneObjects[Door]", door},
  {"Scenes[Hall].Qobjects[Door]", false},
  {"Objects[a.b]", window},
  {"Scenes[Hall].Cursor", emptyObject},
  {"Scenes[Hall].Objects", false},
  {"Scenes[Hall].Cursor[x]", false},
  {"Scenes[Hall].MusicVolume", false},
  {"Scenes[Hall", false},
  {"Nowhere[Hall]", false},
}
for _, r in ipairs(references) do
  game.CurrentScene = hall
  local ok = pcall(game.setValue, game, VGameCurrentScene, r[1])
  if r[2] then
    check(ok and rawequal(game.CurrentScene, r[2]), "reference " .. r[1] .. " gives " .. tostring(game.CurrentScene))
  else
    check(not ok, "reference " .. r[1] .. " fails")
  end
end
window:setName("Window")
game.CurrentScene = hall
check(rawequal(hall:getObject(".Objects[Window]"), window), "getObject from an object")
check(rawequal(hall:getObject(".Unknown"), emptyObject), "getObject of an unknown field")

-- A link list from userdata and texts, with a hole.
block.Links = {window, tuple(door), nil, secondDoor}
local names = {}
for i, object in ipairs(block:getLinks(VBlockLinks)) do names[i] = object.name end
check(table.concat(names, ",") == "Window,Door,Door", "link list written: " .. table.concat(names, ","))
raises(function() block.Links = {"Objects[nothing]"} end, FAILED, "link list naming no object")

return failures
