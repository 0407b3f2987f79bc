// Skins and the look-ups of skeleton data by name.
#include "platform/spine/skeletondata.h"

#include "platform/spine/animation.h"

namespace spine {

// Stores the attachment under slot and name, and the skin owns it from then on. Giving the same
// pair twice replaces the first attachment and destroys it, so pointers got earlier from
// getAttachment for that pair dangle.
void Skin::setAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment) {
  attachments_[{slotIndex, name}] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slotIndex, std::string_view name) const {
  // The key type differs from the map's own. KeyLess is transparent, so find compares the view
  // directly and builds no std::string.
  const auto found = attachments_.find(std::pair<int, std::string_view>(slotIndex, name));
  return found == attachments_.end() ? nullptr : found->second.get();
}

// Constructor and destructor are defined here because the header only declares Animation, and
// destroying the unique_ptrs in animations_ needs the complete type.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

namespace {

// Linear search; with duplicate names the first one wins. T needs a public name member, so skins
// and animations, which have getName(), use loops of their own.
template <typename T>
T* FindByName(const std::vector<std::unique_ptr<T>>& list, const std::string& name) {
  for (const auto& item : list)
    if (item->name == name) return item.get();
  return nullptr;
}

}  // namespace

void SkeletonData::addSkin(std::unique_ptr<Skin> skin) {
  // The name is read before the move below empties the pointer. defaultSkin_ stays valid as skins_
  // grows, since only the unique_ptrs move.
  if (!defaultSkin_ && skin->getName() == "default") defaultSkin_ = skin.get();
  skins_.push_back(std::move(skin));
}

const BoneData* SkeletonData::findBone(const std::string& name) const { return FindByName(bones_, name); }

const SlotData* SkeletonData::findSlot(const std::string& name) const { return FindByName(slots_, name); }

Skin* SkeletonData::findSkin(const std::string& name) const {
  for (const auto& skin : skins_)
    if (skin->getName() == name) return skin.get();
  return nullptr;
}

const IkConstraintData* SkeletonData::findIkConstraint(const std::string& name) const {
  return FindByName(ikConstraints_, name);
}

const TransformConstraintData* SkeletonData::findTransformConstraint(const std::string& name) const {
  return FindByName(transformConstraints_, name);
}

const PathConstraintData* SkeletonData::findPathConstraint(const std::string& name) const {
  return FindByName(pathConstraints_, name);
}

const EventData* SkeletonData::findEvent(const std::string& name) const { return FindByName(events_, name); }

Animation* SkeletonData::findAnimation(const std::string& name) const {
  for (const auto& animation : animations_)
    if (animation->getName() == name) return animation.get();
  return nullptr;
}

}  // namespace spine
