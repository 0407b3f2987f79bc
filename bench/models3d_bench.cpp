// The skeleton of X/BCN_Epileptic.X (54 bones) posed for one frame by the animator beside a
// hand-written loop of the same keyframe lerps, slerps and matrix products; and the model's
// import beside `assimp info` with the same steps, each as a whole process.
#include "assets/models3d/model3d.h"
#include "assets/models3d/model_animator.h"
#include "bench/peer_modes.h"

#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both the importer and the assimp command line take the path from here, so the two sides read the
// same model.
const std::string kModel = "/usr/share/assimp/models/X/BCN_Epileptic.X";
// Model time added per iteration. Both pose benchmarks step by it, so they pass through the same
// sequence of times.
constexpr int64_t kFrameMs = 16;

// Loads the model on the first call and keeps it until the process ends. The pose benchmarks call
// it before their timed loops, so the import is not part of their times. A failed load aborts, so
// callers may use the reference unchecked.
const TModel3D& Model() {
  static const std::unique_ptr<TModel3D> model = [] {
    auto loaded = std::make_unique<TModel3D>();
    if (!loaded->Load(FromUTF8(kModel.c_str()), TQelObjRef())) std::abort();
    return loaded;
  }();
  return *model;
}

// Collects the nodes that carry meshes, parents before children. The list is moved into each
// recursive call and back out, so it is not copied on the way down the tree.
std::vector<const aiNode*> MeshNodes(const aiNode* node, std::vector<const aiNode*> into = {}) {
  if (node->mNumMeshes > 0) into.push_back(node);
  for (unsigned c = 0; c < node->mNumChildren; ++c) into = MeshNodes(node->mChildren[c], std::move(into));
  return into;
}

void AnimatorFrame(benchmark::State& state) {
  const aiScene& scene = *Model().GetScene();
  TModelAnimator animator(&scene, 0);
  // Gathered before the loop, so that the timed part is the pose and the bone matrices, without
  // the tree walk.
  const std::vector<const aiNode*> meshNodes = MeshNodes(scene.mRootNode);
  int64_t ms = 0;
  for (auto _ : state) {
    animator.Evaluate(ms += kFrameMs, 0);
    for (const aiNode* node : meshNodes)
      for (unsigned s = 0; s < node->mNumMeshes; ++s) benchmark::DoNotOptimize(animator.GetBoneMatrices(node, s).data());
  }
}
BENCHMARK(AnimatorFrame);

// The same work without the animator: keys found by a scan from the last ones, the tree walked
// through precomputed parent indices, and each bone's product of three matrices.
void HandLoopFrame(benchmark::State& state) {
  const aiScene& scene = *Model().GetScene();
  const aiAnimation& animation = *scene.mAnimations[0];
  // A breadth-first list that grows while the loop below reads it, hence the indices: push_back
  // may move the storage and break iterators. A child is appended after its parent, so parents[i]
  // < i for every node but the root, which has -1.
  std::vector<const aiNode*> nodes{scene.mRootNode};
  std::vector<int> parents{-1};
  for (size_t i = 0; i < nodes.size(); ++i)
    for (unsigned c = 0; c < nodes[i]->mNumChildren; ++c) {
      nodes.push_back(nodes[i]->mChildren[c]);
      parents.push_back(static_cast<int>(i));
    }
  std::map<std::string, int> index;
  // emplace keeps the first node when a name occurs twice.
  for (size_t i = 0; i < nodes.size(); ++i) index.emplace(nodes[i]->mName.C_Str(), static_cast<int>(i));
  // -1 marks a node that no channel animates; it keeps the transformation stored in the scene.
  std::vector<int> channelOf(nodes.size(), -1);
  for (unsigned c = 0; c < animation.mNumChannels; ++c) channelOf[index[animation.mChannels[c]->mNodeName.C_Str()]] = c;
  std::vector<aiMatrix4x4> locals(nodes.size()), globals(nodes.size());
  // The last key found per channel, position in slot 0 and rotation in slot 1, kept between frames
  // so that a scan can go on from there.
  std::vector<std::array<unsigned, 3>> keys(animation.mNumChannels, {0, 0, 0});
  std::vector<aiMatrix4x4> bones;
  // Assimp gives 0 when the file names no rate, and 15 ticks per second is then used.
  const double rate = animation.mTicksPerSecond != 0 ? animation.mTicksPerSecond : 15.0;
  int64_t ms = 0;
  for (auto _ : state) {
    // Milliseconds become ticks and wrap at the animation's end. At 15 ticks per second the first
    // frame is 16 * 0.001 * 15 = 0.24 ticks.
    const double t = std::fmod((ms += kFrameMs) * 0.001 * rate, animation.mDuration);
    for (size_t i = 0; i < nodes.size(); ++i) {
      const int c = channelOf[i];
      if (c < 0) {
        locals[i] = nodes[i]->mTransformation;
      } else {
        const aiNodeAnim& ch = *animation.mChannels[c];
        unsigned& p = keys[c][0];
        unsigned& r = keys[c][1];
        // The scan restarts from the first key when time has wrapped to before the kept key or
        // when that key is the last one. With keys at 0, 10 and 20 and p = 1, t = 3 resets p to 0,
        // while t = 15 leaves it at 1.
        if (p + 1 >= ch.mNumPositionKeys || t < ch.mPositionKeys[p].mTime) p = 0;
        while (p + 1 < ch.mNumPositionKeys && t >= ch.mPositionKeys[p + 1].mTime) ++p;
        if (r + 1 >= ch.mNumRotationKeys || t < ch.mRotationKeys[r].mTime) r = 0;
        while (r + 1 < ch.mNumRotationKeys && t >= ch.mRotationKeys[r + 1].mTime) ++r;
        // The remainder keeps the next index inside the key array; with a single key it is that
        // key again.
        const unsigned pn = (p + 1) % ch.mNumPositionKeys, rn = (r + 1) % ch.mNumRotationKeys;
        // The 1e-9 keeps the divisor from being zero when both indices name the same key.
        const float fp = static_cast<float>((t - ch.mPositionKeys[p].mTime) / (ch.mPositionKeys[pn].mTime - ch.mPositionKeys[p].mTime + 1e-9));
        const float fr = static_cast<float>((t - ch.mRotationKeys[r].mTime) / (ch.mRotationKeys[rn].mTime - ch.mRotationKeys[r].mTime + 1e-9));
        const aiVector3D position = ch.mPositionKeys[p].mValue + (ch.mPositionKeys[pn].mValue - ch.mPositionKeys[p].mValue) * fp;
        aiQuaternion q;
        aiQuaternion::Interpolate(q, ch.mRotationKeys[r].mValue, ch.mRotationKeys[rn].mValue, fr);
        locals[i] = aiMatrix4x4(q.GetMatrix());
        // Assimp matrices hold the translation in the fourth column, so it goes into a4, b4 and c4
        // beside the rotation.
        locals[i].a4 = position.x;
        locals[i].b4 = position.y;
        locals[i].c4 = position.z;
      }
      // The parent's product is already from this frame, because parents come earlier in the list.
      globals[i] = parents[i] < 0 ? locals[i] : globals[parents[i]] * locals[i];
    }
    for (size_t i = 0; i < nodes.size(); ++i)
      for (unsigned s = 0; s < nodes[i]->mNumMeshes; ++s) {
        const aiMesh& mesh = *scene.mMeshes[nodes[i]->mMeshes[s]];
        // Inverse() changes the matrix it is called on, so it works on a temporary copy and
        // globals[i] stays intact for the bones below.
        const aiMatrix4x4 inverse = aiMatrix4x4(globals[i]).Inverse();
        bones.resize(mesh.mNumBones);
        // Read from the right, the offset takes a vertex from mesh to bone space, the bone's
        // global matrix takes it to scene space, and the inverse brings it back to the mesh node's
        // space.
        for (unsigned b = 0; b < mesh.mNumBones; ++b)
          bones[b] = inverse * globals[index[mesh.mBones[b]->mName.C_Str()]] * mesh.mBones[b]->mOffsetMatrix;
        benchmark::DoNotOptimize(bones.data());
      }
  }
}
BENCHMARK(HandLoopFrame);

// Whole processes side by side: our import, started as this benchmark with "--import", and
// Assimp's own tool.
void RunProcess(benchmark::State& state, const std::string& command) {
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError(command.c_str());
}
void ImportProcess(benchmark::State& state) {
  // The link is resolved here, in this process. Left in the command, /proc/self would name a
  // process started by the shell.
  RunProcess(state, std::filesystem::read_symlink("/proc/self/exe").string() + " --import >/dev/null 2>&1");
}
void AssimpInfoProcess(benchmark::State& state) {
  RunProcess(state, "assimp info " + kModel + " -jiv -tri -gsn -slm -lbw -vds -icl -rrm -sbpt -fd -fiv -guv -tuv -fi -om >/dev/null 2>&1");
}
BENCHMARK(ImportProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(AssimpInfoProcess)->Unit(benchmark::kMillisecond);

// The child's side of ImportProcess. It gives 0 once the model has a scene, and RunProcess reports
// any nonzero exit status as an error.
const TPeerMode kImportMode("--import", 0, [](char**) { return Model().GetScene() ? 0 : 1; });

}  // namespace
