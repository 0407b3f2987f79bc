// A 3D model's life: construction with its quads, the import through Assimp, the animation it
// poses and its destruction.
#include "assets/models3d/model3d.h"

#include <assimp/cimport.h>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "assets/pictures/pictureio.h"
#include "base/log.h"
#include "base/membuffer.h"
#include "files/gamefiles.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"

namespace {

constexpr unsigned kImportSteps = aiProcess_JoinIdenticalVertices | aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                                  aiProcess_SplitLargeMeshes | aiProcess_LimitBoneWeights |
                                  aiProcess_ValidateDataStructure | aiProcess_ImproveCacheLocality |
                                  aiProcess_RemoveRedundantMaterials | aiProcess_SortByPType |
                                  aiProcess_FindDegenerates | aiProcess_FindInvalidData | aiProcess_GenUVCoords |
                                  aiProcess_TransformUVCoords | aiProcess_FindInstances | aiProcess_OptimizeMeshes;
static_assert(kImportSteps == 0x3F9ECA, "the models are imported with these fifteen steps");

constexpr int kQuadBytes = 96;  // four vertices of x, y, z, w, u, v
constexpr uint32_t kQuadIndices[6] = {1, 2, 0, 2, 3, 0};

std::unique_ptr<TBuffer> MakeBuffer(bool isIndex, int sizeBytes, const void* data) {
  if (!gGraphicsSubSystem) return nullptr;
  std::unique_ptr<TBuffer> buffer(gGraphicsSubSystem->CreateBuffer(isIndex, false, sizeBytes));
  if (buffer && data) buffer->Upload(sizeBytes, data);
  return buffer;
}

// The quad over the whole target; a back end whose targets start at the top samples it flipped.
void ScreenQuad(float out[24]) {
  const bool flip = gGraphicsSubSystem && gGraphicsSubSystem->upsideDown;
  const float quad[24] = {-1, -1, 0, 1, 0, flip ? 1.0f : 0.0f, 1, -1, 0, 1, 1, flip ? 1.0f : 0.0f,
                          1,  1,  0, 1, 1, flip ? 0.0f : 1.0f, -1, 1, 0, 1, 0, flip ? 0.0f : 1.0f};
  for (int i = 0; i < 24; ++i) out[i] = quad[i];
}

}  // namespace

void TModel3D::TSceneRelease::operator()(const aiScene* scene) const { aiReleaseImport(scene); }
void TModel3D::TPropertyRelease::operator()(aiPropertyStore* store) const { aiReleasePropertyStore(store); }

TModel3D::TModel3D() {
  float quad[24];
  ScreenQuad(quad);
  screenQuadVertices_ = MakeBuffer(false, kQuadBytes, quad);
  // Same layout and texture coordinates; each update writes the shadow's positions.
  shadowQuadVertices_ = MakeBuffer(false, kQuadBytes, quad);
  quadIndices_ = MakeBuffer(true, sizeof(kQuadIndices), kQuadIndices);
}

TModel3D::~TModel3D() = default;

bool TModel3D::Load(const TString& path, const TQelObjRef& dataObject) {
  loaded_ = true;
  if (gRenderer && gRenderer->CheckGraphicsError(false)) return false;
  path_ = path;
  dataObject_ = dataObject;
  outputPicture_ = std::make_unique<TPictureIO>();
  properties_.reset(aiCreatePropertyStore());
  aiSetImportPropertyInteger(properties_.get(), AI_CONFIG_IMPORT_TER_MAKE_UVS, 1);
  aiSetImportPropertyFloat(properties_.get(), AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 80.0f);
  aiSetImportPropertyInteger(properties_.get(), AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
  aiSetImportPropertyInteger(properties_.get(), AI_CONFIG_GLOB_MEASURE_TIME, 1);
  TMemoryFile file;
  if (!OpenFileData(file, path)) return false;
  const int64_t size = file.GetSize();
  // Assimp takes no empty buffer; its message is the one a broken file gets.
  if (size > 0 && size <= 0xFFFFFFFFll)
    scene_.reset(aiImportFileFromMemoryWithProperties(reinterpret_cast<const char*>(file.GetData()),
                                                      static_cast<unsigned>(size), kImportSteps, "",
                                                      properties_.get()));
  file.Free();
  if (!scene_) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"Error loading model \"%s\" \"%s\".", path_.c_str(),
                 FromUTF8(size > 0 ? aiGetErrorString() : "The file is empty.").c_str());
    return false;
  }
  if (gRenderer && gRenderer->CheckGraphicsError(false)) return LogFailure(L"Error retrieving OpenGL procs for model \"%s\".");
  return true;
}

bool TModel3D::LogFailure(const wchar_t* format) {
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, format, path_.c_str());
  return false;
}

void TModel3D::SetAnimationIndex(int32_t index) {
  if (index == currentAnimation_) return;
  currentAnimation_ = index;
  if (animator_ && index < static_cast<int32_t>(scene_->mNumAnimations)) animator_->SetAnimationIndex(index);
}
