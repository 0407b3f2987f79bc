// Preparing a model to draw: the output target, the bounding box, the meshes' buffers, the
// model target, the textures and the diffuse shader.
#include <assimp/scene.h>

#include <cmath>

#include "assets/models3d/model3d.h"
#include "assets/models3d/model_mesh.h"
#include "assets/models3d/model_settings.h"
#include "assets/pictures/pictureio.h"
#include "base/log.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"

namespace {

// Turns a loaded model into one that can be drawn and reports whether that worked. Prepare runs
// its steps in a fixed order because later ones use what earlier ones leave in members: the
// bounding box drives the placement in Update, and the mipmap flag steers the texture upload. A
// failed step ends the run with false, whereas an unusable mesh or a missing texture is passed
// over. Both framebuffers are squares of this side.
constexpr int kTargetSide = 1024;
constexpr float kUnboundedBox = 1e10f;

// Having no renderer counts as no failure, so callers still test the object they created.
bool GraphicsFailed() { return gRenderer && gRenderer->CheckGraphicsError(false); }

// The texts take the mesh number and then the path, so a new text needs both placeholders in that
// order. Null makes BuildMeshes drop the mesh without a message.
const wchar_t* MeshCheckMessage(TMeshCheck check) {
  switch (check) {
    case TMeshCheck::kNoVertices: return L"Mesh %i of model \"%s\" has no vertices and is not loaded.";
    case TMeshCheck::kNoNormals: return L"Mesh %i of model \"%s\" has no normals and is not loaded.";
    case TMeshCheck::kNoFaces: return L"Mesh %i of model \"%s\" has no polygon faces and is not loaded.";
    default: return nullptr;
  }
}

}  // namespace

// Repeated calls are cheap, since ready_ answers at once. It is set here only after the steps
// above it succeeded, so a failed run leaves the model unprepared and Update refuses to work on
// it.
bool TModel3D::Prepare() {
  if (ready_) return true;
  if (!loaded_) return false;
  if (!scene_) {
    if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"Error reading model \"%s\".", path_.c_str());
    return false;
  }
  if (!gGraphicsSubSystem) return false;
  generateMipmaps_ = true;
  if (!CreateOutputTarget()) return LogFailure(L"Error setting up the main rendering buffer for model \"%s\".");
  // The box starts inside out so that the first vertex replaces both corners: after a single
  // vertex at (2, 3, 4), both corners are (2, 3, 4).
  boundsMin_ = aiVector3D(kUnboundedBox, kUnboundedBox, kUnboundedBox);
  boundsMax_ = aiVector3D(-kUnboundedBox, -kUnboundedBox, -kUnboundedBox);
  ComputeBoundingBox(scene_->mRootNode, boundsMin_, boundsMax_);
  if (!BuildMeshes()) return LogFailure(L"Model \"%s\" has invalid bone weights and is not loaded.");
  // The animator gets a raw pointer while scene_ keeps the ownership.
  if (scene_->mNumAnimations > 0) animator_ = std::make_unique<TModelAnimator>(scene_.get(), 0);
  if (!SetupRenderTargets()) return false;
  LoadTextures();
  diffuseShader_.reset(gGraphicsSubSystem->CreateShader());
  if (!diffuseShader_ || !diffuseShader_->LoadFromContainer("3d_diffuse.bin") || !diffuseShader_->IsValid())
    return LogFailure(L"Error creating shader m_pDiffuseShader for model \"%s\".");
  if (!gGraphicsSubSystem->multisampledTargets) {
    copyShader_.reset(gGraphicsSubSystem->CreateShader());
    if (!copyShader_ || !copyShader_->LoadFromContainer("textured.bin") || !copyShader_->IsValid())
      return LogFailure(L"Error creating the shader that copies model \"%s\" into its picture.");
  }
  // Must come before Update, which returns at once while ready_ is false.
  ready_ = true;
  Update(0);
  if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"Model \"%s\" loaded successfully.", path_.c_str());
  return true;
}

bool TModel3D::CreateOutputTarget() {
  outputTarget_.reset(gGraphicsSubSystem->CreateFramebuffer());
  if (!outputTarget_) return false;
  outputTarget_->CreateWithOptions(ModelUsesNearestFilter(dataObject_), false, 0, kTargetSide, kTargetSide);
  // The picture gets a raw pointer and outputTarget_ stays the owner, so replacing the target
  // means wrapping it again.
  outputPicture_->WrapTexture(outputTarget_.get(), kTargetSide, kTargetSide);
  return outputTarget_->IsValid() && !GraphicsFailed();
}

bool TModel3D::SetupRenderTargets() {
  modelTarget_.reset(gGraphicsSubSystem->CreateFramebuffer());
  if (modelTarget_) modelTarget_->Create(true, true, kTargetSide, kTargetSide);
  if (!modelTarget_ || !modelTarget_->IsValid() || GraphicsFailed())
    return LogFailure(L"Error setting up rendering targets for model \"%s\".");
  return true;
}

// Walks the node tree and widens the box passed in, so the caller has to set the starting corners.
// A mesh shared by several nodes is scanned again without changing the result; one that no node
// refers to does not count.
void TModel3D::ComputeBoundingBox(const aiNode* node, aiVector3D& min, aiVector3D& max) const {
  if (!node) return;
  for (unsigned i = 0; i < node->mNumMeshes; ++i) {
    if (node->mMeshes[i] >= scene_->mNumMeshes) continue;
    const aiMesh& mesh = *scene_->mMeshes[node->mMeshes[i]];
    for (unsigned v = 0; mesh.mVertices && v < mesh.mNumVertices; ++v) {
      const aiVector3D& p = mesh.mVertices[v];
      // fmin and fmax return the other operand when one is NaN, so such a coordinate does not
      // spread into the box.
      min = aiVector3D(std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z));
      max = aiVector3D(std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z));
    }
  }
  for (unsigned i = 0; i < node->mNumChildren; ++i) ComputeBoundingBox(node->mChildren[i], min, max);
}

// Corners (-1, -1, -1) and (1, 1, 1) give 1 / sqrt(3 + 3), about 0.408. UpdateModelMatrix reaches
// the same factor axis by axis.
float TModel3D::GetNormalizationFactor() const {
  const float sum = boundsMin_.SquareLength() + boundsMax_.SquareLength();
  return 1.0f / std::sqrt(sum);
}

// Slot m of meshes_ belongs to mesh m of the scene. An unusable mesh leaves its slot null, so code
// that walks the list must test each entry. Only a failure in BuildMeshData makes the whole build
// fail.
bool TModel3D::BuildMeshes() {
  meshes_.clear();
  meshes_.resize(scene_->mNumMeshes);
  for (unsigned m = 0; m < scene_->mNumMeshes; ++m) {
    const aiMesh& source = *scene_->mMeshes[m];
    const TMeshCheck check = CheckMesh(source);
    if (check != TMeshCheck::kUsable) {
      if (const wchar_t* message = MeshCheckMessage(check))
        if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, message, static_cast<int>(m), path_.c_str());
      continue;
    }
    TModelMeshData data;
    if (!BuildMeshData(*scene_, source, data)) return false;
    auto mesh = std::make_unique<TModelMesh>();
    mesh->materialIndex = static_cast<int32_t>(source.mMaterialIndex);
    mesh->faceCount = static_cast<int32_t>(source.mNumFaces);
    mesh->vertexCount = static_cast<int32_t>(source.mNumVertices);
    mesh->boneCount = static_cast<int32_t>(source.mNumBones);
    // The positions also stay in main memory, four floats a vertex, because UpdateScreenBox
    // projects them on the CPU.
    mesh->positions.reserve(data.vertices.size() * 4);
    for (const TModelVertex& v : data.vertices) mesh->positions.insert(mesh->positions.end(), v.position, v.position + 4);
    const int indexBytes = static_cast<int>(data.indices.size() * sizeof(uint32_t));
    const int vertexBytes = static_cast<int>(data.vertices.size() * sizeof(TModelVertex));
    mesh->indexBuffer.reset(gGraphicsSubSystem->CreateBuffer(true, false, indexBytes));
    mesh->vertexBuffer.reset(gGraphicsSubSystem->CreateBuffer(false, false, vertexBytes));
    if (mesh->indexBuffer) mesh->indexBuffer->Upload(indexBytes, data.indices.data());
    if (mesh->vertexBuffer) mesh->vertexBuffer->Upload(vertexBytes, data.vertices.data());
    meshes_[m] = std::move(mesh);
  }
  return true;
}
