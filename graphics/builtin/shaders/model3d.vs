attribute vec4 inPosition;
attribute vec3 inNormal;
attribute vec4 inColor;
attribute vec2 inTexCoord;
attribute vec4 inBoneIndices;
attribute vec4 inBoneWeights;
uniform mat4 modelMatrix;
uniform mat4 modelViewProjectionMatrix;
uniform mat4 boneMatrices[60];
varying vec3 v_normal;
varying vec3 v_worldPosition;
varying vec4 v_color;
varying vec2 v_uv;

void main() {
  // The fourth weight is what the other three leave, so a vertex without weights follows matrix 0.
  float fourth = 1.0 - (inBoneWeights.x + inBoneWeights.y + inBoneWeights.z);
  mat4 skin = boneMatrices[int(inBoneIndices.x)] * inBoneWeights.x
            + boneMatrices[int(inBoneIndices.y)] * inBoneWeights.y
            + boneMatrices[int(inBoneIndices.z)] * inBoneWeights.z
            + boneMatrices[int(inBoneIndices.w)] * fourth;
  vec4 position = skin * inPosition;
  vec3 normal = (modelMatrix * (skin * vec4(inNormal, 0.0))).xyz;
  v_normal = vec3(normal.x, -normal.y, normal.z);
  v_worldPosition = (modelMatrix * position).xyz;
  v_color = inColor / 255.0;
  v_uv = inTexCoord;
  gl_Position = modelViewProjectionMatrix * position;
}
