// The setup of a skeleton as read from its file: bones, slots, skins and animations, shared
// by every skeleton made from it.
#pragma once

#include <map>
#include <memory>
#include <string>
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

/// Attachments by slot and by the name that slots and animations use for them.
class Skin {
public:
  explicit Skin(const std::string& name) : name_(name) {}
  const std::string& getName() const { return name_; }
  void setAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment);
  /// Null when the skin has none of that name for the slot.
  Attachment* getAttachment(int slotIndex, const std::string& name) const;
  const std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>>& getAttachments() const {
    return attachments_;
  }

private:
  std::string name_;
  std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> attachments_;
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
  std::vector<std::unique_ptr<Skin>>& getSkins() { return skins_; }
  const std::vector<std::unique_ptr<Skin>>& getSkins() const { return skins_; }
  /// The skin named "default", or null.
  Skin* getDefaultSkin() const;
  std::vector<std::unique_ptr<Animation>>& getAnimations() { return animations_; }
  const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return animations_; }

  /// Null when there is none of that name.
  const BoneData* findBone(const std::string& name) const;
  const SlotData* findSlot(const std::string& name) const;
  Skin* findSkin(const std::string& name) const;
  Animation* findAnimation(const std::string& name) const;

private:
  std::vector<std::unique_ptr<BoneData>> bones_;
  std::vector<std::unique_ptr<SlotData>> slots_;
  std::vector<std::unique_ptr<Skin>> skins_;
  std::vector<std::unique_ptr<Animation>> animations_;
};

}  // namespace spine
