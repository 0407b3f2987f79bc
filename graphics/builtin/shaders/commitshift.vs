attribute vec2 position;
attribute vec2 uv;
uniform mat4 mvp_mat;
uniform float progress;
varying vec2 v_uv;

void main() {
  v_uv = vec2(uv.x + progress, uv.y);
  gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
}
