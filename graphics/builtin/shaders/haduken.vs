attribute vec2 position;
attribute vec2 uv;
attribute vec4 color;
attribute vec2 center;
attribute float rotation;
attribute float scale;
uniform mat4 mvp_mat;
varying vec2 v_uv;
varying vec4 v_color;

void main() {
  float c = cos(rotation);
  float s = sin(rotation);
  vec2 local = (position - center) * scale;
  vec2 turned = vec2(local.x * c - local.y * s, local.x * s + local.y * c);
  v_uv = uv;
  v_color = color;
  gl_Position = mvp_mat * vec4(center + turned, 0.0, 1.0);
}
