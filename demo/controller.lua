-- Run by the player before the game's own scripts.
require("lua_libraries")
require("menu")

-- Night view: the key N tints the whole frame blue through a game shader, N again ends it.
local nightVertex = [[
attribute vec2 position;
attribute vec2 uv;
uniform mat4 mvp_mat;
varying vec2 v_uv;
void main() {
  v_uv = uv;
  gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
}]]
local nightFragment = [[
precision mediump float;
uniform sampler2D composite;
varying vec2 v_uv;
void main() {
  vec4 c = texture2D(composite, v_uv);
  gl_FragColor = vec4(c.r * 0.5, c.g * 0.625, c.b, c.a);
}]]
local nightShader
local night = false

function demoNightView(kind, name)
  if kind ~= eEvtKeyDown or name ~= "N" then return false end
  nightShader = nightShader or shaderCompile(nightVertex, nightFragment)
  night = not night
  shaderSetOptions(night and {{shader = nightShader}} or {})
  return true
end
registerEventHandler("keyEvent", "demoNightView")

-- Every text of the game in a scrollable pane at the right: the key T shows it, T again closes it.
local textPane
local textPaneRect = {x = 860, y = 110, width = 400, height = 340}
-- The pane takes the clicks on it, and the action text says nothing over it.
function demoOverTextPane(at)
  local r = textPaneRect
  return textPane ~= nil and at.x >= r.x and at.x < r.x + r.width and at.y >= r.y and at.y < r.y + r.height
end
function demoTextPane(kind, name)
  if kind ~= eEvtKeyDown or name ~= "T" then return false end
  if textPane then
    textPane:destroy()
    textPane = nil
    return true
  end
  textPane = graphics.createTextScrollPane()
  textPane.rect = textPaneRect
  textPane.padding = 12
  textPane.bg, textPane.bg9R = "qelpath:pane/bg.png", {x = 8, y = 8, width = 8, height = 8}
  textPane.scroll, textPane.scrollHover = "pane/thumb.png", "pane/thumb_lit.png"
  textPane.scroll9R = {x = 0, y = 6, width = 0, height = 6}
  textPane.scrollUp, textPane.scrollDown = "pane/up.png", "pane/down.png"
  for i = 1, Texts.__len do
    textPane:addText(Texts[i], Fonts["Dejavu"], 0xE0E8F0, 8, 6, "", {x = 0, y = 0})
  end
  textPane:show()
  return true
end
registerEventHandler("keyEvent", "demoTextPane")

-- The key C brings the cursor back to the middle of the scene.
function demoCenterCursor(kind, name)
  if kind ~= eEvtKeyDown or name ~= "C" then return false end
  setCursorPos({x = 640, y = 360})
  return true
end
registerEventHandler("keyEvent", "demoCenterCursor")

-- The garden's sign: its board is the sign object's colour-keyed picture, and its lettering is
-- drawn over it after the scene, centred on the board that the picture's sprite describes.
local signBoard
function demoLetterSign()
  if game.CurrentScene ~= Scenes["Garden"] then return end
  if not signBoard then
    local sprite = Sprites["Sign"]:getSprite(VSpriteSprite)
    local at, size = sprite:getPosition(), sprite:getSize()
    signBoard = {x = at.x, y = at.y, width = size.x, height = size.y}
  end
  graphics.font = Fonts["Dejavu"]
  local text = graphics.fontDimension("Garden")
  graphics.drawFont("Garden", signBoard.x + (signBoard.width - text.x) // 2,
                    signBoard.y + (signBoard.height - text.y) // 2)
end
graphics.addDrawFunc("demoLetterSign()", 0)
