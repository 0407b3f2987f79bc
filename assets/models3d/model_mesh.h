// Turning one imported mesh into the vertex and index arrays the model's buffers hold.
#pragma once

#include <cstdint>
#include <vector>

struct aiMesh;
struct aiScene;

/// One vertex as the 3D shaders read it, 72 bytes.
struct TModelVertex {
  float position[4];  ///< x, y, z, 1
  float normal[3];
  uint8_t color[4];  ///< R, G, B, A
  float uv[2];
  float boneIndices[4];
  float boneWeights[4];
};
static_assert(sizeof(TModelVertex) == 72, "the shaders read 72-byte vertices");

/// The skinning shaders hold this many bone matrices.
constexpr uint32_t kModelMaxBones = 60;
constexpr uint32_t kModelMaxWeightsPerVertex = 4;

/// What the mesh checks find, in the order they run.
enum class TMeshCheck { kUsable, kEmpty, kNoVertices, kNoNormals, kNoFaces };
TMeshCheck CheckMesh(const aiMesh& mesh);

struct TModelMeshData {
  std::vector<TModelVertex> vertices;
  std::vector<uint32_t> indices;  ///< three per face
};

/// False when a vertex has more than four weights or names a bone the shaders cannot hold.
bool BuildMeshData(const aiScene& scene, const aiMesh& mesh, TModelMeshData& out);
