attribute vec4 inPosition;
attribute vec2 inTexCoord;
varying vec2 v_uv;

void main() {
  v_uv = inTexCoord;
  gl_Position = inPosition;
}
