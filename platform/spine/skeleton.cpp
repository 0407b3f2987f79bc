// Setup poses, skins and the world transforms of bones.
#include "platform/spine/skeleton.h"

#include <cmath>

#include "platform/spine/mathdeg.h"

namespace spine {

void Bone::setToSetupPose() {
  x = data_.x;
  y = data_.y;
  rotation = data_.rotation;
  scaleX = data_.scaleX;
  scaleY = data_.scaleY;
  shearX = data_.shearX;
  shearY = data_.shearY;
}

void Bone::updateModelTransform() {
  float la = CosDeg(rotation + shearX) * scaleX, lb = CosDeg(rotation + 90 + shearY) * scaleY;
  float lc = SinDeg(rotation + shearX) * scaleX, ld = SinDeg(rotation + 90 + shearY) * scaleY;
  if (!parent_) {
    a_ = la, b_ = lb, c_ = lc, d_ = ld;
    worldX_ = x, worldY_ = y;
    return;
  }
  float pa = parent_->a_, pb = parent_->b_, pc = parent_->c_, pd = parent_->d_;
  worldX_ = pa * x + pb * y + parent_->worldX_;
  worldY_ = pc * x + pd * y + parent_->worldY_;
  switch (data_.transformMode) {
    case TransformMode::Normal:
      break;
    case TransformMode::OnlyTranslation:
      a_ = la, b_ = lb, c_ = lc, d_ = ld;
      return;
    case TransformMode::NoRotationOrReflection: {
      // Keep the parent's scale and shear, take out its rotation.
      float s = pa * pa + pc * pc, parentRotation;
      if (s > 0.0001f) {
        s = std::fabs(pa * pd - pb * pc) / s;
        pb = pc * s;
        pd = pa * s;
        parentRotation = Atan2Deg(pc, pa);
      } else {
        pa = 0;
        pc = 0;
        parentRotation = 90 - Atan2Deg(pd, pb);
      }
      const float rx = rotation + shearX - parentRotation, ry = rotation + shearY - parentRotation + 90;
      la = CosDeg(rx) * scaleX, lb = CosDeg(ry) * scaleY;
      lc = SinDeg(rx) * scaleX, ld = SinDeg(ry) * scaleY;
      pb = -pb;
      break;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
      // The parent's rotation applied to a unit frame: its direction without its scale.
      float za = pa * CosDeg(rotation) + pb * SinDeg(rotation);
      float zc = pc * CosDeg(rotation) + pd * SinDeg(rotation);
      float s = std::sqrt(za * za + zc * zc);
      if (s > 0.00001f) s = 1 / s;
      za *= s;
      zc *= s;
      s = std::sqrt(za * za + zc * zc);
      if (data_.transformMode == TransformMode::NoScale && pa * pd - pb * pc < 0) s = -s;
      const float r = float(M_PI / 2) + std::atan2(zc, za);
      pa = za, pc = zc;
      pb = std::cos(r) * s, pd = std::sin(r) * s;
      la = CosDeg(shearX) * scaleX, lb = CosDeg(90 + shearY) * scaleY;
      lc = SinDeg(shearX) * scaleX, ld = SinDeg(90 + shearY) * scaleY;
      break;
    }
  }
  a_ = pa * la + pb * lc;
  b_ = pa * lb + pb * ld;
  c_ = pc * la + pd * lc;
  d_ = pc * lb + pd * ld;
}

void Bone::toWorld(float skeletonX, float skeletonY) {
  worldX_ += skeletonX;
  if (yDown_) {
    c_ = -c_;
    d_ = -d_;
    worldY_ = skeletonY - worldY_;
  } else {
    worldY_ += skeletonY;
  }
}

Slot::Slot(const SlotData& data, Skeleton& skeleton)
    : data_(data), skeleton_(skeleton), bone_(*skeleton.getBones()[size_t(data.bone->index)]) {}

void Slot::setAttachment(Attachment* attachment) {
  if (attachment == attachment_) return;
  attachment_ = attachment;
  deform.clear();
}

Skeleton::Skeleton(const SkeletonData& data) : data_(data) {
  for (const auto& bone : data.getBones())
    bones_.push_back(std::make_unique<Bone>(*bone, bone->parent ? bones_[size_t(bone->parent->index)].get() : nullptr));
  for (const auto& slot : data.getSlots()) slots_.push_back(std::make_unique<Slot>(*slot, *this));
  findSetupAttachments();
  setSlotsToSetupPose();
}

Bone* Skeleton::findBone(const std::string& name) const {
  for (const auto& bone : bones_)
    if (bone->getData().name == name) return bone.get();
  return nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) const {
  for (const auto& slot : slots_)
    if (slot->getData().name == name) return slot.get();
  return nullptr;
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (auto& bone : bones_) bone->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  drawOrder_.clear();
  for (auto& slot : slots_) {
    drawOrder_.push_back(slot.get());
    const SlotData& data = slot->getData();
    slot->color = data.color;
    slot->setAttachment(setupAttachments_[size_t(data.index)]);
    slot->deform.clear();
  }
}

void Skeleton::updateWorldTransform() {
  // Parents come before their children, so one pass sees every parent done.
  for (auto& bone : bones_) bone->updateModelTransform();
  for (auto& bone : bones_) bone->toWorld(x_, y_);
}

void Skeleton::setSkin(Skin* skin) {
  if (skin == skin_) return;
  if (skin && skin_) {
    for (const auto& [key, attachment] : skin_->getAttachments()) {
      Slot& slot = *slots_[size_t(key.first)];
      if (slot.getAttachment() != attachment.get()) continue;
      if (Attachment* replacement = skin->getAttachment(key.first, key.second)) slot.setAttachment(replacement);
    }
  } else if (skin) {
    for (auto& slot : slots_) {
      const SlotData& data = slot->getData();
      if (data.attachmentName.empty()) continue;
      if (Attachment* attachment = skin->getAttachment(data.index, data.attachmentName)) slot->setAttachment(attachment);
    }
  }
  skin_ = skin;
  findSetupAttachments();
}

void Skeleton::findSetupAttachments() {
  setupAttachments_.clear();
  for (const auto& slot : data_.getSlots())
    setupAttachments_.push_back(slot->attachmentName.empty() ? nullptr : getAttachment(slot->index, slot->attachmentName));
}

bool Skeleton::setSkin(const std::string& name) {
  Skin* skin = data_.findSkin(name);
  setSkin(skin);
  return skin != nullptr;
}

Attachment* Skeleton::getAttachment(int slotIndex, std::string_view name) const {
  if (skin_)
    if (Attachment* attachment = skin_->getAttachment(slotIndex, name)) return attachment;
  const Skin* defaultSkin = data_.getDefaultSkin();
  return defaultSkin ? defaultSkin->getAttachment(slotIndex, name) : nullptr;
}

}  // namespace spine
