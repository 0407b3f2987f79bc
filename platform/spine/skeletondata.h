// The setup of a skeleton as read from its file: bones, slots, skins and animations, shared
// by every skeleton made from it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/spine/attachments.h"

namespace spine {

class Animation;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

/// What a bone takes over from its parent's world transform.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
  int index = 0;
  std::string name;
  const BoneData* parent = nullptr;  // earlier in the skeleton's list
  float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  TransformMode transformMode = TransformMode::Normal;
};

struct SlotData {
  int index = 0;
  std::string name;
  const BoneData* bone = nullptr;
  Color color;
  std::string attachmentName;  // empty: none in the setup pose
};

/// Bends one bone, or a parent and its child, so that the last reaches the target bone.
struct IkConstraintData {
  std::string name;
  int order = 0;
  std::vector<const BoneData*> bones;  // one, or a parent and its child
  const BoneData* target = nullptr;
  float mix = 1;
  int bendDirection = 1;  // 1: the child turns counter-clockwise from its parent
  bool compress = false, stretch = false, uniform = false;
};

/// Moves the bones' rotation, translation, scale and shear towards the target bone's, each by
/// its mix, in world space or in the bones' local space, replacing or adding to their own.
struct TransformConstraintData {
  std::string name;
  int order = 0;
  std::vector<const BoneData*> bones;
  const BoneData* target = nullptr;
  float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
  float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
  bool relative = false, local = false;
};

/// Lays the bones along the path attachment its target slot shows, turning them along it.
struct PathConstraintData {
  enum class PositionMode { Fixed, Percent };
  enum class SpacingMode { Length, Fixed, Percent };
  enum class RotateMode { Tangent, Chain, ChainScale };
  std::string name;
  int order = 0;
  std::vector<const BoneData*> bones;
  const SlotData* target = nullptr;
  PositionMode positionMode = PositionMode::Percent;
  SpacingMode spacingMode = SpacingMode::Length;
  RotateMode rotateMode = RotateMode::Tangent;
  float offsetRotation = 0, position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
};

/// A named event that animations fire at their keyed times, with its default values.
struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue, audioPath;
  float volume = 1, balance = 0;
};

/// Attachments by slot and by the name that slots and animations use for them.
class Skin {
public:
  using Key = std::pair<int, std::string>;
  /// Compares keys with (slot, name) pairs of views, so that look-ups copy no name.
  struct KeyLess {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return a.first != b.first ? a.first < b.first : std::string_view(a.second) < std::string_view(b.second);
    }
  };
  using Attachments = std::map<Key, std::unique_ptr<Attachment>, KeyLess>;

  explicit Skin(const std::string& name) : name_(name) {}
  const std::string& getName() const { return name_; }
  void setAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment);
  /// Null when the skin has none of that name for the slot.
  Attachment* getAttachment(int slotIndex, std::string_view name) const;
  const Attachments& getAttachments() const { return attachments_; }

private:
  std::string name_;
  Attachments attachments_;
};

class SkeletonData {
public:
  SkeletonData();
  ~SkeletonData();
  SkeletonData(const SkeletonData&) = delete;
  SkeletonData& operator=(const SkeletonData&) = delete;

  std::vector<std::unique_ptr<BoneData>>& getBones() { return bones_; }
  const std::vector<std::unique_ptr<BoneData>>& getBones() const { return bones_; }
  std::vector<std::unique_ptr<SlotData>>& getSlots() { return slots_; }
  const std::vector<std::unique_ptr<SlotData>>& getSlots() const { return slots_; }
  /// Every skin in file order, the default one among them.
  const std::vector<std::unique_ptr<Skin>>& getSkins() const { return skins_; }
  /// The first skin named "default" becomes the default skin.
  void addSkin(std::unique_ptr<Skin> skin);
  /// The skin named "default", or null.
  Skin* getDefaultSkin() const { return defaultSkin_; }
  std::vector<std::unique_ptr<IkConstraintData>>& getIkConstraints() { return ikConstraints_; }
  const std::vector<std::unique_ptr<IkConstraintData>>& getIkConstraints() const { return ikConstraints_; }
  std::vector<std::unique_ptr<TransformConstraintData>>& getTransformConstraints() { return transformConstraints_; }
  const std::vector<std::unique_ptr<TransformConstraintData>>& getTransformConstraints() const {
    return transformConstraints_;
  }
  std::vector<std::unique_ptr<PathConstraintData>>& getPathConstraints() { return pathConstraints_; }
  const std::vector<std::unique_ptr<PathConstraintData>>& getPathConstraints() const { return pathConstraints_; }
  std::vector<std::unique_ptr<EventData>>& getEvents() { return events_; }
  std::vector<std::unique_ptr<Animation>>& getAnimations() { return animations_; }
  const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return animations_; }

  /// Null when there is none of that name.
  const BoneData* findBone(const std::string& name) const;
  const SlotData* findSlot(const std::string& name) const;
  Skin* findSkin(const std::string& name) const;
  Animation* findAnimation(const std::string& name) const;
  const IkConstraintData* findIkConstraint(const std::string& name) const;
  const TransformConstraintData* findTransformConstraint(const std::string& name) const;
  const PathConstraintData* findPathConstraint(const std::string& name) const;
  const EventData* findEvent(const std::string& name) const;

private:
  std::vector<std::unique_ptr<BoneData>> bones_;
  std::vector<std::unique_ptr<SlotData>> slots_;
  std::vector<std::unique_ptr<Skin>> skins_;
  Skin* defaultSkin_ = nullptr;
  std::vector<std::unique_ptr<IkConstraintData>> ikConstraints_;
  std::vector<std::unique_ptr<TransformConstraintData>> transformConstraints_;
  std::vector<std::unique_ptr<PathConstraintData>> pathConstraints_;
  std::vector<std::unique_ptr<EventData>> events_;
  std::vector<std::unique_ptr<Animation>> animations_;
};

}  // namespace spine
