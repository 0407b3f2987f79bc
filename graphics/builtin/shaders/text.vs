attribute vec2 position;
attribute vec2 uv;
uniform mat4 mvp_mat;
uniform vec4 color;
uniform vec4 bg;
uniform vec2 offset;
varying vec2 v_uv;
// Text that is fully transparent in both colours is skipped by the fragment stage.
varying float v_visible;

void main() {
  v_uv = uv;
  v_visible = max(color.a, bg.a);
  gl_Position = mvp_mat * vec4(position + offset, 0.0, 1.0);
}
