// The import set-up of every model: smoothing up to 80 degrees, points and lines dropped, and
// fifteen post-processing steps.
#include "assets/models3d/model_import.h"

#include <assimp/cimport.h>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "assets/models3d/model_file_io.h"
#include "assets/models3d/model_precheck.h"

namespace {

constexpr unsigned kSteps = aiProcess_JoinIdenticalVertices | aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                                  aiProcess_SplitLargeMeshes | aiProcess_LimitBoneWeights |
                                  aiProcess_ValidateDataStructure | aiProcess_ImproveCacheLocality |
                                  aiProcess_RemoveRedundantMaterials | aiProcess_SortByPType |
                                  aiProcess_FindDegenerates | aiProcess_FindInvalidData | aiProcess_GenUVCoords |
                                  aiProcess_TransformUVCoords | aiProcess_FindInstances | aiProcess_OptimizeMeshes;
static_assert(kSteps == 0x3F9ECA, "the models are imported with these fifteen steps");

// Assimp's PLY reader never returns from a header cut off before its end.
bool IsUnfinishedPlyHeader(const char* data, size_t size) {
  const std::string_view text(data, size);
  return text.starts_with("ply") && text.find("end_header") == std::string_view::npos;
}

}  // namespace

// Debian builds Assimp with its asserts, which end the process on many a broken file. Ours takes
// the library's place and throws instead: the import's exception guard turns that into a
// refused file whose error text is the failed check.
namespace Assimp {
void aiAssertViolation(const char* failedExpression, const char* file, int line) {
  throw std::runtime_error(std::string("Assimp check failed: ") + failedExpression + " (" + file + ":" +
                           std::to_string(line) + ")");
}
}  // namespace Assimp

const unsigned kModelImportSteps = kSteps;

aiPropertyStore* CreateModelImportProperties() {
  aiPropertyStore* properties = aiCreatePropertyStore();
  aiSetImportPropertyInteger(properties, AI_CONFIG_IMPORT_TER_MAKE_UVS, 1);
  aiSetImportPropertyFloat(properties, AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 80.0f);
  aiSetImportPropertyInteger(properties, AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
  aiSetImportPropertyInteger(properties, AI_CONFIG_GLOB_MEASURE_TIME, 1);
  return properties;
}

const aiScene* ImportModelFromMemory(const void* data, size_t size, const aiPropertyStore* properties,
                                     std::string& error) {
  const char* bytes = static_cast<const char*>(data);
  if (!bytes || size == 0) error = "The file is empty.";
  else if (size > UINT32_MAX) error = "The file is too big.";
  else if (IsUnfinishedPlyHeader(bytes, size)) error = "The PLY header has no end.";
  else error = RefuseBeforeImport(bytes, size);
  if (!error.empty()) return nullptr;
  // Imported as from memory, but the files the model names come from the game's files only.
  TModelFileIO files(bytes, size);
  const aiScene* scene = aiImportFileExWithProperties(TModelFileIO::ModelName(), kSteps, files.Get(), properties);
  if (!scene) error = aiGetErrorString();
  return scene;
}
