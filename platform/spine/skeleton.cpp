// Setup poses, skins and the world transforms of bones.
#include "platform/spine/skeleton.h"

#include <algorithm>
#include <cmath>

#include "platform/spine/mathdeg.h"

namespace spine {

// Computes bone transforms from local poses and decides which attachment each slot shows.
// updateWorldTransform drives the first part: it updates the bones in the skeleton's frame, runs
// the constraints in order with a refresh of the bones below each, and finally moves everything
// into the world with toWorld. The same matrix fields serve both frames, so constraint work
// belongs before that last step. For slots, a cache of setup attachments is rebuilt when the skin
// changes and read when slots are reset.
void Bone::setToSetupPose() {
  x = data_.x;
  y = data_.y;
  rotation = data_.rotation;
  scaleX = data_.scaleX;
  scaleY = data_.scaleY;
  shearX = data_.shearX;
  shearY = data_.shearY;
}

// Recovers a local pose from the current matrix, so it includes changes made by constraints. Both
// this bone and its parent must still be in the skeleton's frame.
LocalPose Bone::appliedPose() const {
  float pa = 1, pb = 0, pc = 0, pd = 1, px = 0, py = 0;
  if (parent_) pa = parent_->a_, pb = parent_->b_, pc = parent_->c_, pd = parent_->d_, px = parent_->worldX_, py = parent_->worldY_;
  const float det = pa * pd - pb * pc;
  // Without an inverse of the parent's matrix the unconstrained local pose is the fallback.
  if (std::fabs(det) < 1e-12f) return localPose();
  // The local matrix is the parent's inverse times the world one.
  const float ia = pd / det, ib = pb / det, ic = pc / det, id = pa / det;
  const float dx = worldX_ - px, dy = worldY_ - py;
  LocalPose pose;
  pose.x = ia * dx - ib * dy;
  pose.y = id * dy - ic * dx;
  const float ra = ia * a_ - ib * c_, rb = ia * b_ - ib * d_, rc = id * c_ - ic * a_, rd = id * d_ - ic * b_;
  // Four matrix numbers cannot fix two scales, a rotation and two shears, so shearX is set to zero
  // and shearY takes all the skew.
  pose.shearX = 0;
  pose.scaleX = std::sqrt(ra * ra + rc * rc);
  pose.scaleY = std::sqrt(rb * rb + rd * rd);
  // Mirroring is put on scaleY alone, which keeps scaleX from going negative.
  if (ra * rd - rb * rc < 0) pose.scaleY = -pose.scaleY;
  if (pose.scaleX > 0.0001f) {
    pose.rotation = Atan2Deg(rc, ra);
    // A mirrored y axis is turned back before its angle is measured, or the flip would also show
    // up as 180 degrees of shear.
    const float yAngle = pose.scaleY < 0 ? Atan2Deg(-rd, -rb) : Atan2Deg(rd, rb);
    pose.shearY = WrapDegrees(yAngle - pose.rotation - 90);
  } else {
    pose.scaleX = 0;
    pose.rotation = 90 - Atan2Deg(rd, rb);
    pose.shearY = 0;
  }
  return pose;
}

// Reads the parent's matrix, which must already be current. The pose is used but not stored in the
// bone's local fields.
void Bone::updateModelTransform(const LocalPose& pose) {
  const float x = pose.x, y = pose.y, rotation = pose.rotation, scaleX = pose.scaleX, scaleY = pose.scaleY;
  const float shearX = pose.shearX, shearY = pose.shearY;
  float la = CosDeg(rotation + shearX) * scaleX, lb = CosDeg(rotation + 90 + shearY) * scaleY;
  float lc = SinDeg(rotation + shearX) * scaleX, ld = SinDeg(rotation + 90 + shearY) * scaleY;
  if (!parent_) {
    a_ = la, b_ = lb, c_ = lc, d_ = ld;
    worldX_ = x, worldY_ = y;
    return;
  }
  float pa = parent_->a_, pb = parent_->b_, pc = parent_->c_, pd = parent_->d_;
  // The position takes the parent's full matrix in every mode; the modes differ only in how the
  // axes inherit.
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
        // Rebuilds the parent's y axis at right angles to its x axis, with the absolute value
        // dropping any mirroring. A parent turned by 90 with scales 2 and 3 has det 6 and s = 6 /
        // 4 = 1.5, which gives a y axis of length 3. The sign of pb follows after the branch.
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
      // NoScale keeps the parent's mirroring by flipping the y axis; NoScaleOrReflection leaves it
      // out.
      if (data_.transformMode == TransformMode::NoScale && pa * pd - pb * pc < 0) s = -s;
      const float r = float(M_PI / 2) + std::atan2(zc, za);
      pa = za, pc = zc;
      pb = std::cos(r) * s, pd = std::sin(r) * s;
      // The bone's rotation already went into za and zc, so only shear and scale remain; using it
      // again would turn the bone twice.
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

// Turns the axes about the bone's own origin and leaves its position alone. The copies are needed
// because c_ and d_ are computed from the old a_ and b_.
void Bone::rotateWorld(float degrees) {
  const float cos = CosDeg(degrees), sin = SinDeg(degrees);
  const float a = a_, b = b_, c = c_, d = d_;
  a_ = cos * a - sin * c;
  b_ = cos * b - sin * d;
  c_ = sin * a + cos * c;
  d_ = sin * b + cos * d;
}

// Meant to run once per update, since it adds to the position and flips in place. With y down, a
// bone at height 30 in a skeleton at 100 lands at 70.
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
  // Setting the same attachment again keeps its deform; a real change clears it.
  if (attachment == attachment_) return;
  attachment_ = attachment;
  deform.clear();
}

Skeleton::Skeleton(const SkeletonData& data) : data_(data) {
  // The parent is looked up among the bones built so far, so the data must list parents before
  // children, each at its own index.
  for (const auto& bone : data.getBones())
    bones_.push_back(std::make_unique<Bone>(*bone, bone->parent ? bones_[size_t(bone->parent->index)].get() : nullptr));
  for (const auto& slot : data.getSlots()) slots_.push_back(std::make_unique<Slot>(*slot, *this));
  // These raw pointers stay valid because each bone is its own allocation, owned by bones_.
  std::vector<Bone*> bones;
  for (const auto& bone : bones_) bones.push_back(bone.get());
  for (const auto& ik : data.getIkConstraints()) {
    ikConstraints_.push_back(std::make_unique<IkConstraint>(*ik, bones));
    constraintOrder_.push_back(ikConstraints_.back().get());
  }
  for (const auto& transform : data.getTransformConstraints()) {
    transformConstraints_.push_back(std::make_unique<TransformConstraint>(*transform, bones));
    constraintOrder_.push_back(transformConstraints_.back().get());
  }
  for (const auto& path : data.getPathConstraints()) {
    pathConstraints_.push_back(std::make_unique<PathConstraint>(*path, bones, *slots_[size_t(path->target->index)]));
    constraintOrder_.push_back(pathConstraints_.back().get());
  }
  // Being stable, the sort keeps IK before transform before path constraints when their orders are
  // equal.
  std::stable_sort(constraintOrder_.begin(), constraintOrder_.end(),
                   [](const Constraint* a, const Constraint* b) { return a->getOrder() < b->getOrder(); });
  // Must precede the slot reset, which indexes the cache this fills.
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
  for (Constraint* constraint : constraintOrder_) constraint->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  drawOrder_.clear();
  for (auto& slot : slots_) {
    drawOrder_.push_back(slot.get());
    const SlotData& data = slot->getData();
    slot->color = data.color;
    slot->setAttachment(setupAttachments_[size_t(data.index)]);
    // setAttachment returns early when the attachment is unchanged, so deform has to be cleared
    // here as well.
    slot->deform.clear();
  }
}

void Skeleton::updateWorldTransform() {
  // Parents come before their children, so one pass sees every parent done.
  for (auto& bone : bones_) bone->updateModelTransform(bone->localPose());
  // Refreshing the bones below after each constraint lets the next one read current transforms.
  for (Constraint* constraint : constraintOrder_) {
    constraint->apply();
    updateBelow(*constraint);
  }
  for (auto& bone : bones_) bone->toWorld(x_, y_);
}

// Carries moved bones down to their descendants in one pass, relying on parents coming first. With
// a chain 0-1-2-3 and bone 1 constrained, 2 is rebuilt and marked, then 3. The constrained bones
// are skipped, as a rebuild from the local pose would undo the constraint.
void Skeleton::updateBelow(const Constraint& constraint) {
  std::vector<char> moved(bones_.size(), 0);
  for (const Bone* bone : constraint.getBones()) moved[size_t(bone->getData().index)] = 1;
  for (auto& bone : bones_) {
    const size_t index = size_t(bone->getData().index);
    if (moved[index] || !bone->getParent() || !moved[size_t(bone->getParent()->getData().index)]) continue;
    bone->updateModelTransform(bone->localPose());
    moved[index] = 1;
  }
}

void Skeleton::setSkin(Skin* skin) {
  if (skin == skin_) return;
  // Going from one skin to another replaces only attachments that came from the old skin and have
  // a counterpart in the new one. A first skin fills slots by their setup names instead, and a
  // null skin leaves the slots as they are.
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
  // Assigned before the cache is rebuilt, because getAttachment looks in skin_ first.
  skin_ = skin;
  findSetupAttachments();
}

void Skeleton::findSetupAttachments() {
  setupAttachments_.clear();
  for (const auto& slot : data_.getSlots())
    setupAttachments_.push_back(slot->attachmentName.empty() ? nullptr : getAttachment(slot->index, slot->attachmentName));
}

// A name that is not found clears the current skin and returns false.
bool Skeleton::setSkin(const std::string& name) {
  Skin* skin = data_.findSkin(name);
  setSkin(skin);
  return skin != nullptr;
}

// The current skin wins over the default one, which supplies whatever that skin lacks.
Attachment* Skeleton::getAttachment(int slotIndex, std::string_view name) const {
  if (skin_)
    if (Attachment* attachment = skin_->getAttachment(slotIndex, name)) return attachment;
  const Skin* defaultSkin = data_.getDefaultSkin();
  return defaultSkin ? defaultSkin->getAttachment(slotIndex, name) : nullptr;
}

}  // namespace spine
