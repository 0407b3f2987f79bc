// A 3D model's life: construction with its quads, the import through Assimp, the animation it
// poses and its destruction.
#include "assets/models3d/model3d.h"

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include "assets/models3d/model_import.h"
#include "assets/models3d/model_registry.h"
#include "assets/pictures/pictureio.h"
#include "base/log.h"
#include "base/membuffer.h"
#include "files/gamefiles.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"

namespace {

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
  properties_.reset(CreateModelImportProperties());
  TMemoryFile file;
  if (!OpenFileData(file, path)) return false;
  std::string error;
  // No block is asked of an empty file: asking logs.
  const unsigned char* bytes = file.GetSize() > 0 ? file.GetData() : nullptr;
  scene_.reset(ImportModelFromMemory(bytes, static_cast<size_t>(file.GetSize()), properties_.get(), error));
  file.Free();
  if (!scene_) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"Error loading model \"%s\" \"%s\".", path_.c_str(),
                 FromUTF8(error.c_str()).c_str());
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
