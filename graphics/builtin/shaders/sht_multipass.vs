attribute vec2 position;
attribute vec2 uv;
uniform mat4 mvp_mat;
uniform float renderpass;
uniform float firstpass;
uniform float lastpass;
uniform float down;
uniform float upsideDown;
varying vec2 v_uv;

void main() {
  // Passes between the first and the last work on a target scaled down by `down`.
  float scale = lastpass > 0.5 ? 1.0 : 1.0 / max(down, 1.0);
  bool flip = firstpass < 0.5 && upsideDown > 0.5;
  v_uv = vec2(uv.x, flip ? 1.0 - uv.y : uv.y);
  gl_Position = mvp_mat * vec4(position * scale, 0.0, 1.0);
}
