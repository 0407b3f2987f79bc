attribute vec2 position;
attribute vec2 uv;
uniform mat4 mvp_mat;
uniform float depth;
varying vec2 v_uv;

void main() {
  v_uv = uv;
  gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
  gl_Position.z = depth * gl_Position.w;
}
