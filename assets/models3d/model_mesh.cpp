// Vertex records of one mesh: position, normal, colour, texture coordinate and four bone weights.
#include "assets/models3d/model_mesh.h"

#include <assimp/material.h>
#include <assimp/scene.h>

#include <cmath>
#include <utility>

namespace {

// Truncated like the stored colours; out-of-range values saturate instead of wrapping.
uint8_t ColorByte(float channel) {
  // Turns an imported mesh into vertex records and triangle indices. CheckMesh has to pass first,
  // because BuildMeshData reads positions, normals and faces without testing them. BuildMeshData
  // regroups the bone weights by vertex, picks one fallback colour for the mesh, then fills the
  // vertices and after them the indices. Colour channels are cut to bytes, so 0.5 becomes 127, and
  // NaN or a negative value becomes 0.
  const float scaled = channel * 255.0f;
  if (!(scaled > 0)) return 0;
  return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

void SetColor(TModelVertex& vertex, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  vertex.color[0] = r;
  vertex.color[1] = g;
  vertex.color[2] = b;
  vertex.color[3] = a;
}

// Without vertex colours every vertex takes the material's diffuse colour, opaque.
void MaterialColor(const aiScene& scene, const aiMesh& mesh, uint8_t out[4]) {
  // The same grey that 0.5 gives through ColorByte, kept when the mesh has no valid material.
  // Alpha stays 255, whatever the diffuse colour's alpha is.
  out[0] = out[1] = out[2] = 127;
  out[3] = 255;
  if (mesh.mMaterialIndex >= scene.mNumMaterials || !scene.mMaterials[mesh.mMaterialIndex]) return;
  aiColor4D diffuse(0.5f, 0.5f, 0.5f, 1.0f);
  aiGetMaterialColor(scene.mMaterials[mesh.mMaterialIndex], AI_MATKEY_COLOR_DIFFUSE, &diffuse);
  out[0] = ColorByte(diffuse.r);
  out[1] = ColorByte(diffuse.g);
  out[2] = ColorByte(diffuse.b);
}

}  // namespace

TMeshCheck CheckMesh(const aiMesh& mesh) {
  // Tested first, so a mesh without vertices or faces counts as empty even when its arrays are
  // null.
  if (mesh.mNumVertices == 0 || mesh.mNumFaces == 0) return TMeshCheck::kEmpty;
  if (!mesh.mVertices) return TMeshCheck::kNoVertices;
  if (!mesh.mNormals) return TMeshCheck::kNoNormals;
  if (!mesh.mFaces) return TMeshCheck::kNoFaces;
  return TMeshCheck::kUsable;
}

bool BuildMeshData(const aiScene& scene, const aiMesh& mesh, TModelMeshData& out) {
  // Assimp lists weights by bone, but the vertex record needs them by vertex; the pairs hold bone
  // index and weight, in rising bone order.
  std::vector<std::vector<std::pair<uint32_t, float>>> weights(mesh.mNumVertices);
  for (uint32_t b = 0; b < mesh.mNumBones; ++b) {
    const aiBone& bone = *mesh.mBones[b];
    for (uint32_t w = 0; w < bone.mNumWeights; ++w)
      if (bone.mWeights[w].mVertexId < mesh.mNumVertices) weights[bone.mWeights[w].mVertexId].emplace_back(b, bone.mWeights[w].mWeight);
  }
  uint8_t materialColor[4];
  MaterialColor(scene, mesh, materialColor);
  out.vertices.assign(mesh.mNumVertices, TModelVertex{});
  for (uint32_t i = 0; i < mesh.mNumVertices; ++i) {
    TModelVertex& v = out.vertices[i];
    const aiVector3D& p = mesh.mVertices[i];
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    v.position[3] = 1.0f;
    v.normal[0] = mesh.mNormals[i].x;
    v.normal[1] = mesh.mNormals[i].y;
    v.normal[2] = mesh.mNormals[i].z;
    if (mesh.mColors[0]) {
      const aiColor4D& c = mesh.mColors[0][i];
      SetColor(v, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a));
    } else {
      SetColor(v, materialColor[0], materialColor[1], materialColor[2], materialColor[3]);
    }
    if (mesh.mTextureCoords[0]) {
      v.uv[0] = mesh.mTextureCoords[0][i].x;
      // Flips the vertical coordinate and drops its sign: 0.25 and -0.25 both give 0.75.
      v.uv[1] = 1.0f - std::fabs(mesh.mTextureCoords[0][i].y);
    }
    // Without bones the weights and bone indices keep their defaults.
    if (mesh.mNumBones == 0) continue;
    // Failing here leaves the output partly filled: earlier vertices are complete, the indices are
    // not yet written, so the result must be dropped.
    if (weights[i].size() > kModelMaxWeightsPerVertex) return false;
    for (size_t j = 0; j < weights[i].size(); ++j) {
      // The shaders hold kModelMaxBones matrices; a weight on a later bone falls on bone 0.
      const unsigned bone = weights[i][j].first;
      v.boneIndices[j] = bone >= kModelMaxBones ? 0.0f : static_cast<float>(bone);
      v.boneWeights[j] = weights[i][j].second;
    }
  }
  out.indices.assign(static_cast<size_t>(mesh.mNumFaces) * 3, 0);
  for (uint32_t f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    // Triangulation leaves three; a shorter face keeps index 0 where it has none.
    for (uint32_t k = 0; k < 3 && k < face.mNumIndices; ++k) out.indices[f * 3 + k] = face.mIndices[k];
  }
  return true;
}
