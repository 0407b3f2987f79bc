// A posable instance of skeleton data: bones with local and world transforms, slots with
// their colour, attachment and mesh deformation, the draw order and the active skin.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/spine/constraints.h"
#include "platform/spine/skeletondata.h"

namespace spine {

class Skeleton;

/// A bone's transform relative to its parent, degrees and factors.
struct LocalPose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

class Bone {
public:
  Bone(const BoneData& data, Bone* parent) : data_(data), parent_(parent) { setToSetupPose(); }

  const BoneData& getData() const { return data_; }
  Bone* getParent() const { return parent_; }
  void setToSetupPose();

  /// Local transform, degrees and factors relative to the parent.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;

  /// World transform: the 2x2 part (a b / c d) and the translation.
  float getA() const { return a_; }
  float getB() const { return b_; }
  float getC() const { return c_; }
  float getD() const { return d_; }
  float getWorldX() const { return worldX_; }
  float getWorldY() const { return worldY_; }

  /// Process-wide: world y grows downwards (screens) instead of upwards (the editor).
  static void setYDown(bool yDown) { yDown_ = yDown; }
  static bool isYDown() { return yDown_; }

private:
  friend class Skeleton;
  friend class IkConstraint;
  friend class TransformConstraint;
  friend class PathConstraint;
  LocalPose localPose() const { return {x, y, rotation, scaleX, scaleY, shearX, shearY}; }
  /// The local transform that gives the bone's present world transform under its parent's,
  /// which differs from the local one once a constraint has moved the bone.
  LocalPose appliedPose() const;
  // In the skeleton's own frame: y up, origin at the skeleton's position.
  void updateModelTransform(const LocalPose& pose);
  /// Turns the world axes counter-clockwise.
  void rotateWorld(float degrees);
  void toWorld(float skeletonX, float skeletonY);

  const BoneData& data_;
  Bone* parent_;
  float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
  inline static bool yDown_ = false;
};

class Slot {
public:
  Slot(const SlotData& data, Skeleton& skeleton);

  const SlotData& getData() const { return data_; }
  Skeleton& getSkeleton() const { return skeleton_; }
  Bone& getBone() const { return bone_; }
  Color color;
  Attachment* getAttachment() const { return attachment_; }
  /// A different attachment drops the deformation.
  void setAttachment(Attachment* attachment);
  /// Offsets added to the mesh attachment's vertices; empty: none.
  std::vector<float> deform;

private:
  const SlotData& data_;
  Skeleton& skeleton_;
  Bone& bone_;
  Attachment* attachment_ = nullptr;
};

class Skeleton {
public:
  /// The data must outlive the skeleton.
  explicit Skeleton(const SkeletonData& data);

  const SkeletonData& getData() const { return data_; }
  std::vector<std::unique_ptr<Bone>>& getBones() { return bones_; }
  const std::vector<std::unique_ptr<Bone>>& getBones() const { return bones_; }
  std::vector<std::unique_ptr<Slot>>& getSlots() { return slots_; }
  /// The slots in the order they are drawn.
  std::vector<Slot*>& getDrawOrder() { return drawOrder_; }
  Bone* getRootBone() const { return bones_.empty() ? nullptr : bones_[0].get(); }
  Bone* findBone(const std::string& name) const;
  Slot* findSlot(const std::string& name) const;
  /// In the data's order, as animations find them by index.
  std::vector<std::unique_ptr<IkConstraint>>& getIkConstraints() { return ikConstraints_; }
  std::vector<std::unique_ptr<TransformConstraint>>& getTransformConstraints() { return transformConstraints_; }
  std::vector<std::unique_ptr<PathConstraint>>& getPathConstraints() { return pathConstraints_; }

  void setToSetupPose();
  /// The bones' transforms and the constraints' mixes of the setup pose.
  void setBonesToSetupPose();
  /// Colours, attachments and the draw order of the setup pose.
  void setSlotsToSetupPose();
  void updateWorldTransform();

  Skin* getSkin() const { return skin_; }
  /// Slots that show an attachment of the old skin get the new skin's of the same name; with
  /// no old skin, slots get the new skin's setup attachments. Null removes the skin.
  void setSkin(Skin* skin);
  /// False when there is no skin of that name (the skin is then removed).
  bool setSkin(const std::string& name);
  /// The active skin's attachment of that name, else the default skin's; null when neither.
  Attachment* getAttachment(int slotIndex, std::string_view name) const;

  Color color;
  void setPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  float getX() const { return x_; }
  float getY() const { return y_; }
  void setTime(float time) { time_ = time; }
  float getTime() const { return time_; }

private:
  const SkeletonData& data_;
  std::vector<std::unique_ptr<Bone>> bones_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<Slot*> drawOrder_;
  std::vector<std::unique_ptr<IkConstraint>> ikConstraints_;
  std::vector<std::unique_ptr<TransformConstraint>> transformConstraints_;
  std::vector<std::unique_ptr<PathConstraint>> pathConstraints_;
  std::vector<Constraint*> constraintOrder_;  // by their order; IK, transform, path among equals
  void findSetupAttachments();
  /// Bones below the constraint's take up its change.
  void updateBelow(const Constraint& constraint);

  Skin* skin_ = nullptr;
  std::vector<Attachment*> setupAttachments_;  // per slot, from the skin or the default skin
  float x_ = 0, y_ = 0, time_ = 0;
};

}  // namespace spine
