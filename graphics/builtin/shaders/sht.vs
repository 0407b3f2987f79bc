attribute vec2 position;
attribute vec2 uv;
uniform mat4 mvp_mat;
uniform float renderpass;
varying vec2 v_uv;

void main() {
  // Passes after the first read a render target, whose rows run the other way.
  v_uv = vec2(uv.x, renderpass > 0.5 ? 1.0 - uv.y : uv.y);
  gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
}
