-- Run by the player before the game's own scripts: a place for an author's test hooks.
print("controller.lua of the demo game")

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

-- The key C brings the cursor back to the middle of the scene.
function demoCenterCursor(kind, name)
  if kind ~= eEvtKeyDown or name ~= "C" then return false end
  setCursorPos({x = 640, y = 360})
  return true
end
registerEventHandler("keyEvent", "demoCenterCursor")
