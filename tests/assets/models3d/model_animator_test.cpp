// The skeletal pose of Debian's test models against a numpy model of the same rules, and the
// animator's edges: rate 0, indices outside the scene, a singular node.
#include <gtest/gtest.h>

#include <assimp/scene.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "assets/models3d/model3d.h"
#include "assets/models3d/model_animator.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

const std::string kModels = "/usr/share/assimp/models/";
const std::string kReference = testsupport::SourceDir() + "/tests/assets/models3d/animator_reference.py";

// The scene belongs to the model, so a caller keeps the returned pointer for as long as it uses
// GetScene's result or an animator built on it.
std::unique_ptr<TModel3D> Imported(const std::string& file) {
  auto model = std::make_unique<TModel3D>();
  EXPECT_TRUE(model->Load(FromUTF8((kModels + file).c_str()), TQelObjRef())) << file;
  return model;
}

// Writes the comma before each value but the first. Callers pass the first row of a matrix and 16,
// which relies on the four rows lying one after another in memory.
void Numbers(std::ostringstream& out, const float* values, int count) {
  for (int i = 0; i < count; ++i) out << (i ? "," : "") << values[i];
}

// Adds the quotation marks and escapes nothing, so names must hold no quotes or backslashes for
// the JSON to stay valid.
std::string Name(const aiString& name) { return "\"" + std::string(name.C_Str()) + "\""; }

// The scene as the reference reads it: nodes parent first, the animation's keys, the bones.
std::string SceneJson(const aiScene& scene, unsigned animation, const std::vector<std::pair<int64_t, double>>& at) {
  std::ostringstream out;
  // Nine significant digits are enough to restore any float exactly, so the matrices reach the
  // reference without rounding.
  out.precision(9);
  std::vector<const aiNode*> nodes{scene.mRootNode};
  // The list grows while it is walked, which is why the loop uses an index: push_back may move the
  // elements. The result is breadth first, with every parent ahead of its children.
  for (size_t i = 0; i < nodes.size(); ++i)
    for (unsigned c = 0; c < nodes[i]->mNumChildren; ++c) nodes.push_back(nodes[i]->mChildren[c]);
  out << "{\"nodes\":[";
  for (size_t i = 0; i < nodes.size(); ++i) {
    // Only earlier entries are searched, which is enough in this order. The root finds no match
    // and keeps -1.
    int parent = -1;
    for (size_t p = 0; p < i; ++p)
      if (nodes[p] == nodes[i]->mParent) parent = static_cast<int>(p);
    out << (i ? "," : "") << "{\"name\":" << Name(nodes[i]->mName) << ",\"parent\":" << parent << ",\"transform\":[";
    Numbers(out, nodes[i]->mTransformation[0], 16);
    out << "],\"meshes\":[";
    for (unsigned m = 0; m < nodes[i]->mNumMeshes; ++m) out << (m ? "," : "") << nodes[i]->mMeshes[m];
    out << "]}";
  }
  const aiAnimation& anim = *scene.mAnimations[animation];
  out << "],\"animation\":{\"duration\":" << anim.mDuration << ",\"channels\":[";
  for (unsigned c = 0; c < anim.mNumChannels; ++c) {
    const aiNodeAnim& ch = *anim.mChannels[c];
    out << (c ? "," : "") << "{\"name\":" << Name(ch.mNodeName) << ",\"position\":[";
    for (unsigned k = 0; k < ch.mNumPositionKeys; ++k) {
      const aiVectorKey& key = ch.mPositionKeys[k];
      out << (k ? "," : "") << "[" << key.mTime << "," << key.mValue.x << "," << key.mValue.y << "," << key.mValue.z << "]";
    }
    out << "],\"rotation\":[";
    for (unsigned k = 0; k < ch.mNumRotationKeys; ++k) {
      // The real part is written first: time, w, x, y, z.
      const aiQuatKey& key = ch.mRotationKeys[k];
      out << (k ? "," : "") << "[" << key.mTime << "," << key.mValue.w << "," << key.mValue.x << "," << key.mValue.y
          << "," << key.mValue.z << "]";
    }
    out << "],\"scaling\":[";
    for (unsigned k = 0; k < ch.mNumScalingKeys; ++k) {
      const aiVectorKey& key = ch.mScalingKeys[k];
      out << (k ? "," : "") << "[" << key.mTime << "," << key.mValue.x << "," << key.mValue.y << "," << key.mValue.z << "]";
    }
    out << "]}";
  }
  out << "]},\"meshes\":[";
  // Meshes are written in scene order, because the nodes above refer to them by index.
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    out << (m ? "," : "") << "{\"bones\":[";
    for (unsigned b = 0; b < scene.mMeshes[m]->mNumBones; ++b) {
      const aiBone& bone = *scene.mMeshes[m]->mBones[b];
      out << (b ? "," : "") << "{\"name\":" << Name(bone.mName) << ",\"offset\":[";
      Numbers(out, bone.mOffsetMatrix[0], 16);
      out << "]}";
    }
    out << "]}";
  }
  out << "],\"evaluations\":[";
  // Each evaluation is a pair of milliseconds and ticks per second; the reference answers each
  // with one line of numbers.
  for (size_t i = 0; i < at.size(); ++i) out << (i ? "," : "") << "[" << at[i].first << "," << at[i].second << "]";
  out << "]}";
  return out.str();
}

// The bone matrices of every mesh slot of every node, in the reference's order.
std::vector<float> PosedBones(TModelAnimator& animator, const aiNode* node) {
  // Covers the mesh slots of this one node; the caller walks the nodes. Each matrix adds 16
  // floats, row after row.
  std::vector<float> out;
  for (unsigned s = 0; s < node->mNumMeshes; ++s)
    for (const TModelMatrix& m : animator.GetBoneMatrices(node, s)) out.insert(out.end(), m[0], m[0] + 16);
  return out;
}

// Poses the file's first animation at a list of times and compares every bone matrix with the
// Python reference. The argument bones is a lower limit that keeps an empty pose on both sides
// from passing.
void ExpectPoseOfReference(const std::string& file, size_t bones) {
  const std::unique_ptr<TModel3D> model = Imported(file);
  const aiScene& scene = *model->GetScene();
  ASSERT_GT(scene.mNumAnimations, 0u);
  const aiAnimation& anim = *scene.mAnimations[0];
  // A rate of 0 stands for 15 ticks a second, as in the cycle length below: 30 ticks last 1200 ms
  // at 25 and 2000 ms at 0.
  const double rate = anim.mTicksPerSecond;
  // Twenty times across two cycles, past the last key, at exactly the duration and one back in time.
  const double cycleMs = anim.mDuration * 1000.0 / (rate == 0 ? 15.0 : rate);
  std::vector<std::pair<int64_t, double>> at;
  // The divisor 8.3 keeps the samples off the cycle's ends: step 8 falls at 0.96 of a cycle, step
  // 9 at 1.08 and the last, 16, at 1.93. The next entry then jumps back to 0.3.
  for (int i = 0; i < 17; ++i) at.emplace_back(static_cast<int64_t>(cycleMs * i / 8.3), rate);
  at.emplace_back(static_cast<int64_t>(cycleMs * 0.3), rate);
  // Rate 0 is passed whatever the file says, so the fallback rate is compared too.
  at.emplace_back(static_cast<int64_t>(cycleMs * 0.99), 0.0);
  at.emplace_back(0, rate);
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("scene.json"), SceneJson(scene, 0, at));
  const testsupport::CommandResult reference = testsupport::RunCommand(
      std::string(testsupport::DebianPython()) + " " + kReference + " < " + dir.File("scene.json"));
  ASSERT_EQ(reference.exitCode, 0);
  std::istringstream lines(reference.output);
  // One animator serves all the times, so anything it carries over from one evaluation to the next
  // is tested as well, also when time runs backwards.
  TModelAnimator animator(&scene, 0);
  // Must be the same breadth-first walk as in SceneJson: the lines hold bare numbers, and only the
  // order tells which bone they belong to.
  std::vector<const aiNode*> nodes{scene.mRootNode};
  for (size_t i = 0; i < nodes.size(); ++i)
    for (unsigned c = 0; c < nodes[i]->mNumChildren; ++c) nodes.push_back(nodes[i]->mChildren[c]);
  for (const auto& [ms, r] : at) {
    animator.Evaluate(ms, r);
    std::vector<float> ours;
    for (const aiNode* node : nodes) {
      const std::vector<float> posed = PosedBones(animator, node);
      ours.insert(ours.end(), posed.begin(), posed.end());
    }
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream numbers(line);
    std::vector<double> expected;
    for (double v; numbers >> v;) expected.push_back(v);
    // The sizes have to agree before the loop below may index both lists.
    ASSERT_EQ(ours.size(), expected.size()) << file << " at " << ms;
    EXPECT_GE(ours.size(), bones * 16);
    // The tolerance is 1e-5 up to magnitude 1 and grows with the value beyond that: for 200 it is
    // 0.002.
    for (size_t i = 0; i < ours.size(); ++i)
      ASSERT_NEAR(ours[i], expected[i], 1e-5 * std::max(1.0, std::fabs(expected[i]))) << file << " at " << ms << " ms, value " << i;
  }
}

TEST(ModelAnimator, BoneMatricesEqualTheNumpyModel) {
  ExpectPoseOfReference("X/anim_test.x", 4);
  ExpectPoseOfReference("X/BCN_Epileptic.X", 54);
}

TEST(ModelAnimator, RateZeroPlaysAtFifteenTicksASecond) {
  const std::unique_ptr<TModel3D> model = Imported("X/anim_test.x");
  const aiScene& scene = *model->GetScene();
  // Two animators on one scene, one given 0 and the other 15, must agree in Evaluate's result and
  // in the pose at every time.
  TModelAnimator zero(&scene, 0), fifteen(&scene, 0);
  for (const int64_t ms : {0, 130, 700, 1900}) {
    EXPECT_EQ(zero.Evaluate(ms, 0), fifteen.Evaluate(ms, 15));
    const aiNode* node = scene.mRootNode->FindNode("joint2");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(zero.GetGlobalTransform(node), fifteen.GetGlobalTransform(node)) << ms;
  }
}

// Outside the scene's animations nothing is bound: every node keeps its rest transform; a
// negative index does not even evaluate.
TEST(ModelAnimator, AnIndexOutsideTheAnimationsGivesTheRestPose) {
  const std::unique_ptr<TModel3D> model = Imported("X/anim_test.x");
  const aiScene& scene = *model->GetScene();
  const aiNode* joint = scene.mRootNode->FindNode("joint2");
  ASSERT_NE(joint, nullptr);
  // Taken from an animator that never evaluated. The matrix is copied, because that animator is
  // gone at the end of the statement.
  const TModelMatrix rest = TModelAnimator(&scene, 0).GetGlobalTransform(joint);
  TModelAnimator posed(&scene, 0);
  posed.Evaluate(900, 0);
  // Shows that the animation really moves this joint; otherwise the comparisons with rest would
  // prove nothing.
  EXPECT_NE(posed.GetGlobalTransform(joint), rest);
  for (const int32_t index : {1, 7, -1}) {
    TModelAnimator animator(&scene, index);
    EXPECT_EQ(animator.Evaluate(900, 0), 0u);
    EXPECT_EQ(animator.GetGlobalTransform(joint), rest) << index;
  }
  // Changing the index must drop the pose held so far, without another Evaluate.
  posed.SetAnimationIndex(3);
  EXPECT_EQ(posed.GetGlobalTransform(joint), rest);
  EXPECT_EQ(posed.GetGlobalTransform(nullptr), TModelMatrix());
}

// A node scaled to nothing has no inverse; its bones fall back to it as the identity instead
// of turning the whole mesh to NaN.
TEST(ModelAnimator, ASingularMeshNodeLeavesItsBoneMatricesFinite) {
  const std::unique_ptr<TModel3D> model = Imported("X/anim_test.x");
  // The test edits the loaded scene in place, so the node's transform is kept and put back
  // afterwards.
  aiScene& scene = const_cast<aiScene&>(*model->GetScene());
  aiNode* meshNode = scene.mRootNode->FindNode("pCylinder1");
  ASSERT_NE(meshNode, nullptr);
  ASSERT_EQ(meshNode->mNumMeshes, 1u);
  TModelAnimator regular(&scene, 0);
  regular.Evaluate(400, 0);
  const std::vector<TModelMatrix> expected = regular.GetBoneMatrices(meshNode, 0);
  const aiMatrix4x4 kept = meshNode->mTransformation;
  // Scaling writes its result into the second argument, here the node's own matrix. With all three
  // factors 0 the determinant is 0.
  aiMatrix4x4::Scaling(aiVector3D(0, 0, 0), meshNode->mTransformation);
  // A new animator is built after the edit, so it cannot hold anything derived from the old
  // transform.
  TModelAnimator animator(&scene, 0);
  animator.Evaluate(400, 0);
  const std::vector<TModelMatrix> bones = animator.GetBoneMatrices(meshNode, 0);
  // Restored before the first assertion, since a failing ASSERT leaves the test at once. The bones
  // are a copy and do not change with it.
  meshNode->mTransformation = kept;
  ASSERT_EQ(bones.size(), 4u);
  for (size_t b = 0; b < bones.size(); ++b)
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(std::isfinite(bones[b][0][i])) << b << " " << i;
  // The mesh node is the identity's stand-in: each bone is its posed node by its offset.
  const TModelMatrix identityBone = animator.GetGlobalTransform(scene.mRootNode->FindNode("joint1"));
  // Fails only when the first bone and the posed joint are both the identity, that is, when no
  // pose was applied.
  EXPECT_FALSE(bones[0] == TModelMatrix() && identityBone == TModelMatrix());
  EXPECT_EQ(expected.size(), bones.size());
}

}  // namespace
