// The skeletal pose of one imported model: a mirror of its node tree posed from the keyframes
// of one animation, and the bone matrices of each mesh.
#pragma once

#include <assimp/matrix4x4.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct aiAnimation;
struct aiNode;
struct aiScene;
struct aiString;

/// Matrices keep the importer's layout: row by row, points as column vectors (p' = M p).
using TModelMatrix = aiMatrix4x4;

struct TModelAnimNode {
  std::string name;
  TModelAnimNode* parent = nullptr;
  std::vector<std::unique_ptr<TModelAnimNode>> children;
  TModelMatrix localTransform;
  TModelMatrix globalTransform;
  int32_t channelIndex = -1;  ///< channel of the current animation driving the node
};

class TModelAnimator {
public:
  /// The scene is read, never changed, and must outlive the animator.
  TModelAnimator(const aiScene* scene, int32_t index);
  ~TModelAnimator();
  TModelAnimator(const TModelAnimator&) = delete;
  TModelAnimator& operator=(const TModelAnimator&) = delete;

  /// Back to the rest pose of the scene under the new animation; nothing when already current.
  void SetAnimationIndex(int32_t index);
  int32_t GetAnimationIndex() const { return currentIndex_; }
  /// Poses the tree at `timeMs` played at `rate` ticks a second (0 counts as 15); the key
  /// index of the last key search, which running animations show as their frame.
  uint32_t Evaluate(int64_t timeMs, double rate);
  /// The bone matrices of mesh `slot` of the node; valid until the next call of either.
  const std::vector<TModelMatrix>& GetBoneMatrices(const aiNode* node, uint32_t slot);
  /// The posed global transform; the identity for a node the tree does not hold.
  const TModelMatrix& GetGlobalTransform(const aiNode* node) const;

private:
  using TKeyCache = std::array<uint32_t, 3>;  // position, rotation, scaling

  void Select(int32_t index);
  std::unique_ptr<TModelAnimNode> BuildNode(const aiNode* source, TModelAnimNode* parent);
  /// The key index of the last key search.
  uint32_t ComputeChannelTransforms(double ticks);
  void UpdateNode(TModelAnimNode& node);
  bool HasAnimation() const;

  std::map<const aiNode*, TModelAnimNode*> nodes_;
  // Keyed by the address of the bone's name inside its bone record.
  std::map<const aiString*, const aiNode*> boneNodes_;
  double lastTime_ = 0;
  std::vector<TKeyCache> keyCache_;
  std::vector<TModelMatrix> transforms_;
  TModelMatrix identity_;
  const aiScene* scene_ = nullptr;
  std::unique_ptr<TModelAnimNode> root_;
  int32_t currentIndex_ = -1;
  const aiAnimation* currentAnimation_ = nullptr;
};
