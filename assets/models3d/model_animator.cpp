// Keyframe search, interpolation and the node tree of a model's skeletal animation.
#include "assets/models3d/model_animator.h"

#include <assimp/scene.h>

#include <cmath>
#include <cstring>

namespace {

// Poses a copy of the scene's node tree from the keyframes of one animation and derives a mesh's
// bone matrices from that pose. Select builds the tree in its rest pose and binds nodes to
// channels; Evaluate turns a time into ticks, fills transforms_ with one local matrix per channel
// and walks the tree to refresh the globals. GetBoneMatrices reads those globals but reuses
// transforms_ for its result, so evaluate the pose first and use one mesh's matrices before asking
// for the next.
constexpr double kDefaultTicksPerSecond = 15.0;

// Searches forward from the cached key while playback runs forward, from key 0 after a jump
// back; leaves the found key in the cache.
template <typename TKey>
uint32_t FindKey(const TKey* keys, uint32_t count, double ticks, bool forward, uint32_t& cached) {
  // Needs at least one key, in ascending time. With keys at 0, 10 and 20, tick 12 stops at index
  // 1; a tick before the first key gives 0 and one past the last gives the last.
  uint32_t index = forward ? cached : 0;
  while (index + 1 < count && ticks >= keys[index + 1].mTime) ++index;
  cached = index;
  return index;
}

// The fraction between a key and the next, the last key leading back to the first; false when
// there is no later key in time. Before the first key the fraction is negative.
template <typename TKey>
bool FractionToNext(const TKey* keys, uint32_t count, uint32_t index, double ticks, double duration, uint32_t& next,
                    float& fraction) {
  next = (index + 1) % count;
  double span = keys[next].mTime - keys[index].mTime;
  // A negative span means the pair wraps past the end. With a duration of 40, a last key at 30 and
  // the first at 0, -30 becomes 10, and tick 35 gives the fraction 0.5.
  if (span < 0) span += duration;
  if (!(span > 0)) return false;
  fraction = static_cast<float>((ticks - keys[index].mTime) / span);
  return true;
}

bool SameName(const aiString& a, const aiString& b) {
  return a.length == b.length && std::memcmp(a.data, b.data, a.length) == 0;
}

// The bone's node by name anywhere under the root.
const aiNode* FindNode(const aiNode* root, const aiString& name) {
  if (!root) return nullptr;
  if (SameName(root->mName, name)) return root;
  for (unsigned i = 0; i < root->mNumChildren; ++i)
    if (const aiNode* found = FindNode(root->mChildren[i], name)) return found;
  return nullptr;
}

// The product of the locals from the root down; parents are posed before their children.
TModelMatrix GlobalOf(const TModelAnimNode& node) {
  return node.parent ? node.parent->globalTransform * node.localTransform : node.localTransform;
}

}  // namespace

TModelAnimator::TModelAnimator(const aiScene* scene, int32_t index) : scene_(scene) {
  if (scene_)
    for (unsigned m = 0; m < scene_->mNumMeshes; ++m) {
      const aiMesh* mesh = scene_->mMeshes[m];
      // The map is keyed by address, so GetBoneMatrices must look up with the name inside the same
      // bone record. A bone without a node is stored as null and later gets the identity.
      for (unsigned b = 0; b < mesh->mNumBones; ++b)
        boneNodes_[&mesh->mBones[b]->mName] = FindNode(scene_->mRootNode, mesh->mBones[b]->mName);
    }
  Select(index);
}

TModelAnimator::~TModelAnimator() = default;

bool TModelAnimator::HasAnimation() const {
  return scene_ && currentIndex_ >= 0 && currentIndex_ < static_cast<int32_t>(scene_->mNumAnimations);
}

void TModelAnimator::SetAnimationIndex(int32_t index) {
  if (index != currentIndex_) Select(index);
}

void TModelAnimator::Select(int32_t index) {
  root_.reset();
  keyCache_.clear();
  nodes_.clear();
  currentIndex_ = index;
  currentAnimation_ = HasAnimation() ? scene_->mAnimations[index] : nullptr;
  lastTime_ = 0;
  if (!scene_) return;
  if (scene_->mRootNode) root_ = BuildNode(scene_->mRootNode, nullptr);
  // Out of range, animation 0 only sizes the key cache: no node is bound, the rest pose stays.
  if (!currentAnimation_ && scene_->mNumAnimations > 0) currentAnimation_ = scene_->mAnimations[0];
  // Fresh zeros also keep an index cached for the former animation from pointing past the end of a
  // shorter key array.
  if (currentAnimation_) keyCache_.assign(currentAnimation_->mNumChannels, TKeyCache{0, 0, 0});
}

std::unique_ptr<TModelAnimNode> TModelAnimator::BuildNode(const aiNode* source, TModelAnimNode* parent) {
  auto node = std::make_unique<TModelAnimNode>();
  node->name.assign(source->mName.data, source->mName.length);
  node->parent = parent;
  nodes_[source] = node.get();
  node->localTransform = source->mTransformation;
  node->globalTransform = GlobalOf(*node);
  if (HasAnimation())
    for (unsigned c = 0; c < currentAnimation_->mNumChannels; ++c)
      if (SameName(currentAnimation_->mChannels[c]->mNodeName, source->mName)) {
        node->channelIndex = static_cast<int32_t>(c);
        break;
      }
  for (unsigned i = 0; i < source->mNumChildren; ++i) node->children.push_back(BuildNode(source->mChildren[i], node.get()));
  return node;
}

uint32_t TModelAnimator::Evaluate(int64_t timeMs, double rate) {
  if (!currentAnimation_ || !(currentAnimation_->mDuration > 0) || currentIndex_ < 0) return 0;
  if (rate == 0) rate = kDefaultTicksPerSecond;
  // The time loops: 1500 ms at 30 ticks a second is 45 ticks, which a duration of 40 wraps to 5.
  const double ticks = std::fmod(static_cast<double>(timeMs) * (0.001 * rate), currentAnimation_->mDuration);
  const uint32_t key = ComputeChannelTransforms(ticks);
  lastTime_ = ticks;
  if (root_) UpdateNode(*root_);
  return key;
}

uint32_t TModelAnimator::ComputeChannelTransforms(double ticks) {
  const double duration = currentAnimation_->mDuration;
  const bool forward = ticks >= lastTime_;
  uint32_t lastKey = 0;
  // GetBoneMatrices leaves this vector sized to a mesh's bones; it returns to one entry per
  // channel here, and the loop overwrites them all.
  transforms_.resize(currentAnimation_->mNumChannels, TModelMatrix());
  for (unsigned c = 0; c < currentAnimation_->mNumChannels; ++c) {
    const aiNodeAnim& channel = *currentAnimation_->mChannels[c];
    TKeyCache& cache = keyCache_[c];
    uint32_t next = 0;
    float f = 0;

    aiVector3D position(0, 0, 0);
    if (channel.mNumPositionKeys > 0) {
      const aiVectorKey* keys = channel.mPositionKeys;
      // lastKey is overwritten by each track with keys, so the result comes from the last such
      // track of the last channel that has one.
      const uint32_t index = lastKey = FindKey(keys, channel.mNumPositionKeys, ticks, forward, cache[0]);
      position = keys[index].mValue;
      if (FractionToNext(keys, channel.mNumPositionKeys, index, ticks, duration, next, f)) position += (keys[next].mValue - keys[index].mValue) * f;
    }

    aiQuaternion rotation;
    if (channel.mNumRotationKeys > 0) {
      const aiQuatKey* keys = channel.mRotationKeys;
      const uint32_t index = lastKey = FindKey(keys, channel.mNumRotationKeys, ticks, forward, cache[1]);
      rotation = keys[index].mValue;
      if (FractionToNext(keys, channel.mNumRotationKeys, index, ticks, duration, next, f)) aiQuaternion::Interpolate(rotation, keys[index].mValue, keys[next].mValue, f);
    }

    aiVector3D scaling(1, 1, 1);
    if (channel.mNumScalingKeys > 0) {
      const uint32_t index = lastKey = FindKey(channel.mScalingKeys, channel.mNumScalingKeys, ticks, forward, cache[2]);
      scaling = channel.mScalingKeys[index].mValue;
    }

    TModelMatrix& m = transforms_[c];
    m = TModelMatrix(rotation.GetMatrix());
    // Scaling the columns gives rotation times scale, so a point is scaled, then rotated, then
    // moved by the fourth column.
    m.a1 *= scaling.x; m.b1 *= scaling.x; m.c1 *= scaling.x;
    m.a2 *= scaling.y; m.b2 *= scaling.y; m.c2 *= scaling.y;
    m.a3 *= scaling.z; m.b3 *= scaling.z; m.c3 *= scaling.z;
    m.a4 = position.x; m.b4 = position.y; m.c4 = position.z;
  }
  return lastKey;
}

void TModelAnimator::UpdateNode(TModelAnimNode& node) {
  if (node.channelIndex >= 0) {
    if (node.channelIndex >= static_cast<int32_t>(transforms_.size())) return;
    // The channel replaces the node's own transform; a node without a channel keeps its rest
    // transform but still follows its parent.
    node.localTransform = transforms_[node.channelIndex];
  }
  node.globalTransform = GlobalOf(node);
  for (auto& child : node.children) UpdateNode(*child);
}

const std::vector<TModelMatrix>& TModelAnimator::GetBoneMatrices(const aiNode* node, uint32_t slot) {
  if (!node || slot >= node->mNumMeshes || !scene_ || node->mMeshes[slot] >= scene_->mNumMeshes) return transforms_;
  const aiMesh& mesh = *scene_->mMeshes[node->mMeshes[slot]];
  for (TModelMatrix& m : transforms_) m = TModelMatrix();
  transforms_.resize(mesh.mNumBones, TModelMatrix());
  const TModelMatrix& global = GetGlobalTransform(node);
  // A singular node transform has no inverse; skinning through it would turn the mesh to NaN.
  TModelMatrix inverse;
  // Inverse works in place, so it runs on a copy and the node's global stays intact. For a
  // singular matrix the identity is used instead.
  if (global.Determinant() != 0) inverse = TModelMatrix(global).Inverse();
  for (unsigned b = 0; b < mesh.mNumBones; ++b) {
    const aiBone& bone = *mesh.mBones[b];
    const aiNode* boneNode = boneNodes_[&bone.mName];
    // Read from the right: the offset takes a mesh point into the bone's space, the bone's global
    // into the posed model, and the inverse back into the mesh node's space.
    transforms_[b] = inverse * GetGlobalTransform(boneNode) * bone.mOffsetMatrix;
  }
  return transforms_;
}

const TModelMatrix& TModelAnimator::GetGlobalTransform(const aiNode* node) const {
  const auto found = nodes_.find(node);
  return found == nodes_.end() ? identity_ : found->second->globalTransform;
}
