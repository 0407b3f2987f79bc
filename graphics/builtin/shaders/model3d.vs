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
  mat4 skin = boneMatrices[int(inBoneIndices.x)] * inBoneWeights.x
            + boneMatrices[int(inBoneIndices.y)] * inBoneWeights.y
            + boneMatrices[int(inBoneIndices.z)] * inBoneWeights.z
            + boneMatrices[int(inBoneIndices.w)] * inBoneWeights.w;
  // A vertex without weights is not skinned.
  float weight = inBoneWeights.x + inBoneWeights.y + inBoneWeights.z + inBoneWeights.w;
  vec4 position = weight > 0.0 ? skin * inPosition : inPosition;
  vec3 normal = weight > 0.0 ? (skin * vec4(inNormal, 0.0)).xyz : inNormal;
  v_normal = normalize((modelMatrix * vec4(normal, 0.0)).xyz);
  v_worldPosition = (modelMatrix * position).xyz;
  v_color = inColor;
  v_uv = inTexCoord;
  gl_Position = modelViewProjectionMatrix * position;
}
