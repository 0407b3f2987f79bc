attribute vec2 position;
uniform mat4 mvp_mat;
uniform float depth;
varying vec2 v_position;

void main() {
  v_position = position;
  gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
  gl_Position.z = depth * gl_Position.w;
}
