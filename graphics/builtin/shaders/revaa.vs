attribute vec2 position;
attribute vec2 uv;
uniform mat4 mvp_mat;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_texel;

void main() {
  v_uv = uv;
  v_texel = 1.0 / resolution;
  gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
}
