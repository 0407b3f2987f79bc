// Constraints that pose bones after their own transforms: IK chains reaching a target bone
// and transform constraints copying a target bone's transform. Both work in the skeleton's
// own frame, before it is placed in the world.
#pragma once

#include <vector>

namespace spine {

class Bone;
class Slot;
struct IkConstraintData;
struct PathConstraintData;
struct TransformConstraintData;

class Constraint {
public:
  virtual ~Constraint() = default;
  virtual void apply() = 0;
  virtual void setToSetupPose() = 0;
  virtual int getOrder() const = 0;
  const std::vector<Bone*>& getBones() const { return bones_; }

protected:
  std::vector<Bone*> bones_;
};

class IkConstraint : public Constraint {
public:
  /// The bones are the skeleton's, by index.
  IkConstraint(const IkConstraintData& data, const std::vector<Bone*>& skeletonBones);
  void apply() override;
  void setToSetupPose() override;
  int getOrder() const override;
  const IkConstraintData& getData() const { return data_; }

  float mix = 1;
  int bendDirection = 1;
  bool compress = false, stretch = false;

private:
  const IkConstraintData& data_;
  Bone& target_;
};

class TransformConstraint : public Constraint {
public:
  TransformConstraint(const TransformConstraintData& data, const std::vector<Bone*>& skeletonBones);
  void apply() override;
  void setToSetupPose() override;
  int getOrder() const override;
  const TransformConstraintData& getData() const { return data_; }

  float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;

private:
  void applyWorld(Bone& bone) const;
  void applyLocal(Bone& bone) const;

  const TransformConstraintData& data_;
  Bone& target_;
};

class PathConstraint : public Constraint {
public:
  PathConstraint(const PathConstraintData& data, const std::vector<Bone*>& skeletonBones, Slot& target);
  void apply() override;
  void setToSetupPose() override;
  int getOrder() const override;
  const PathConstraintData& getData() const { return data_; }

  float position = 0, spacing = 0, rotateMix = 1, translateMix = 1;

private:
  const PathConstraintData& data_;
  Slot& target_;
};

}  // namespace spine
