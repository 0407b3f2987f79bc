-- The menu's own logic: what Escape does, the slot a save goes into, the options' buttons and
-- bars, and the marks on the choice under the cursor and on the chosen slot.

-- Kept in savegames: a game loaded or begun is no longer fresh, and one under way can be saved
-- and gone back to.
demoFresh = true
demoPlaying = false

local menuScenes = {Menu = true, Options = true}

local function inMenu()
  local scene = game.CurrentScene
  return not scene:isEmpty() and menuScenes[scene:getName()] == true
end

-- A fresh game opens in the first game scene it shows: a new game's hall, or the scene the
-- command line starts in.
function demoStartOpening()
  if demoFresh and not inMenu() then
    demoFresh = false
    startAction(Actions["Opening"])
  end
end
registerEventHandler("mainLoop", "demoStartOpening")

-- Escape opens the menu during play and goes back to the game from it.
function demoEscape()
  if not inMenu() then
    startAction(Actions["Open the menu"])
  elseif demoPlaying then
    startAction(Actions["Back to the game"])
  end
end

-- Saving with no slot chosen, or an empty one, takes the first free one: a new savegame goes
-- at the end of the list.
function demoChooseFreeSlot()
  local count = system.savegamesCount
  if system.selectedSavegame < 0 or system.selectedSavegame > count then system.selectedSavegame = count end
end

-- A short message of the menu under its saved games, such as that a save happened.
local message, messageUntil
function demoSay(text)
  message, messageUntil = text, getTime() + 2500
end

local function drawMessage()
  if not message or getTime() > messageUntil then return end
  graphics.font = Fonts["Dejavu"]
  local size = graphics.fontDimension(message)
  graphics.drawFont(message, 848 - size.x // 2, 630)
end

-- The rows of the options, from the top: four volumes, then the text speed (100 is normal).
local optionRows = {eMusicVolume, eSoundVolume, eSpeechVolume, eMovieVolume, "text"}
local rowTop, rowStep, rowHeight = 220, 70, 36
local barLeft, barWidth = 480, 480
local slowest, fastest, speedStep = 50, 200, 25

local function optionValue(row)
  local option = optionRows[row]
  if option == "text" then return (game.TextSpeed - slowest) / (fastest - slowest) end
  return getVolume(option) / 100
end

local function changeOption(row, up)
  local option = optionRows[row]
  if option == "text" then
    game.TextSpeed = math.max(slowest, math.min(fastest, game.TextSpeed + (up and speedStep or -speedStep)))
  else
    setVolume(option, math.max(0, math.min(100, getVolume(option) + (up and 10 or -10))))
  end
end

-- A click on the options' buttons: the minus at the left of a row, the plus at its right.
function demoOptionClick()
  local at = getCursorPos()
  local row = (at.y - rowTop) // rowStep + 1
  if row < 1 or row > #optionRows or (at.y - rowTop) % rowStep > rowHeight then return end
  if at.x >= 420 and at.x <= 460 then changeOption(row, false)
  elseif at.x >= 980 and at.x <= 1020 then changeOption(row, true) end
end

-- Colours as 0xBBGGRR.
local gold, slate = 0x40A0D0, 0x58483A

local function drawOptions()
  for row = 1, #optionRows do
    local top = rowTop + (row - 1) * rowStep + 8
    graphics.drawBox(barLeft, top, barWidth, rowHeight - 16, slate)
    graphics.drawBox(barLeft, top, math.floor(barWidth * optionValue(row) + 0.5), rowHeight - 16, gold)
  end
end

-- The four savegame areas of the menu, in the order the scene lists them.
local slotAreas = {{560, 200}, {880, 200}, {560, 440}, {880, 440}}

local function frame(x, y, width, height, colour)
  graphics.drawBox(x, y, width, 3, colour)
  graphics.drawBox(x, y + height - 3, width, 3, colour)
  graphics.drawBox(x, y, 3, height, colour)
  graphics.drawBox(x + width - 3, y, 3, height, colour)
end

-- The chosen slot framed: a saved game, or the first free slot for any empty one chosen.
local function drawMenu()
  local chosen = math.min(system.selectedSavegame, system.savegamesCount)
  local area = chosen >= 0 and slotAreas[chosen - system.savegamesScrollPos + 1]
  if area then frame(area[1] - 4, area[2] - 4, 264, 152, gold) end
  drawMessage()
end

-- The menu's choices and the options' rows: a mark left of the one under the cursor.
local function markChoiceAt(top, count)
  local at = getCursorPos()
  local index = (at.y - top) // 70
  if at.x >= 100 and at.x <= 420 and index >= 0 and index < count and (at.y - top) % 70 <= 56 then
    graphics.drawBox(84, top + index * 70 + 14, 8, 28, gold)
  end
end

function demoDrawMenus()
  local scene = game.CurrentScene
  if scene:isEmpty() then return end
  local name = scene:getName()
  if name == "Menu" then
    drawMenu()
    markChoiceAt(210, 6)
  elseif name == "Options" then
    drawOptions()
    markChoiceAt(580, 1)
  end
end
graphics.addDrawFunc("demoDrawMenus()", 0)

-- The action text: the command, the item used with its conjunction, then the thing under the
-- cursor, as the player puts it together; none over the game's buttons, which say what they do.
local function nameOf(object)
  if object:isEmpty() then return "" end
  local table = object:getId().tableId
  if table == eCharacters then return object:getTextStr(VCharacterName) end
  if table == eObjects then
    local name = object:getTextStr(VObjectName)
    return name ~= "" and name or object:getName()
  end
  return ""
end

function demoActionText(at)
  if inMenu() or demoOverTextPane(at) then return "" end
  local target = game.CurrentObject
  if not target:isEmpty() and target:getId().tableId == eButtons then return "" end
  local words = {}
  local command = game.ActiveCommand
  if not command:isEmpty() then words[#words + 1] = command:getTextStr(VButtonName) end
  local item = game.UsedItem
  local conjunction = command:isEmpty() and "" or command:getTextStr(VButtonConjunction)
  if not item:isEmpty() and conjunction ~= "" then
    words[#words + 1] = nameOf(item)
    words[#words + 1] = conjunction
  end
  local name = nameOf(target)
  if name ~= "" then words[#words + 1] = name end
  return table.concat(words, " ")
end
registerHookFunction("getActionText", "demoActionText")
