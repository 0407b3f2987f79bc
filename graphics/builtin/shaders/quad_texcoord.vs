attribute vec2 position;
attribute vec2 texcoord;
uniform mat4 mvp_mat;
varying vec2 v_uv;

void main() {
  v_uv = texcoord;
  gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
}
