// libFuzzer target: a model file from memory through the player's import, its vertex records
// and a pose of its first animation.
#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/models3d/model_animator.h"
#include "assets/models3d/model_import.h"
#include "assets/models3d/model_mesh.h"

// LeakSanitizer finds this function by its name, hence the C linkage. Leaks with libassimp.so in
// their stack are not reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libassimp.so\n"; }

namespace {

// GetBoneMatrices takes the slot within the node, not the mesh's index in the scene.
void PoseAll(TModelAnimator& animator, const aiNode* node) {
  for (unsigned s = 0; s < node->mNumMeshes; ++s) animator.GetBoneMatrices(node, s);
  for (unsigned c = 0; c < node->mNumChildren; ++c) PoseAll(animator, node->mChildren[c]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Created once and reused by every input of the process.
  static aiPropertyStore* properties = CreateModelImportProperties();
  std::string error;
  const aiScene* scene = ImportModelFromMemory(data, size, properties, error);
  if (!scene) return 0;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    TModelMeshData mesh;
    if (CheckMesh(*scene->mMeshes[m]) == TMeshCheck::kUsable) BuildMeshData(*scene, *scene->mMeshes[m], mesh);
  }
  if (scene->mNumAnimations > 0 && scene->mRootNode) {
    TModelAnimator animator(scene, 0);
    // The last time lies before the one preceding it, so the animator also has to go backwards.
    for (const int64_t ms : {0, 250, 100000, 40}) {
      animator.Evaluate(ms, 0);
      PoseAll(animator, scene->mRootNode);
    }
  }
  // The animator holds a pointer into the scene; its block has ended by now.
  aiReleaseImport(scene);
  return 0;
}
