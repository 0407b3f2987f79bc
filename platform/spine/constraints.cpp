// IK and transform constraints: the geometry that turns a target bone into new transforms of
// the constrained bones.
#include "platform/spine/constraints.h"

#include <algorithm>
#include <cmath>

#include "platform/spine/mathdeg.h"
#include "platform/spine/skeleton.h"

namespace spine {

namespace {

// Bends and blends already computed bone transforms towards a target bone. The apply() methods
// read the target's current matrix or its applied pose, weigh the change by the public mix fields,
// and write it back through updateModelTransform or straight into the bone's matrix. The bones
// must therefore have been updated first, while they are still in the skeleton's frame. Bones
// below the constrained ones are not touched here; Skeleton::updateBelow brings them up to date
// after each apply().
constexpr float kTiny = 0.0001f;

// Keeps the order of the data, on which IkConstraint::apply relies: entry 0 is the parent, entry 1
// the child. The pointers are borrowed from the skeleton.
std::vector<Bone*> BonesOf(const std::vector<const BoneData*>& data, const std::vector<Bone*>& skeletonBones) {
  std::vector<Bone*> bones;
  for (const BoneData* bone : data) bones.push_back(skeletonBones[size_t(bone->index)]);
  return bones;
}

// A point of the skeleton's frame in the frame the bone's local transform is given in.
void ToParentFrame(const Bone& bone, float x, float y, float& outX, float& outY) {
  const Bone* parent = bone.getParent();
  if (!parent) {
    outX = x, outY = y;
    return;
  }
  const float a = parent->getA(), b = parent->getB(), c = parent->getC(), d = parent->getD();
  const float det = a * d - b * c;
  const float dx = x - parent->getWorldX(), dy = y - parent->getWorldY();
  // A parent flattened to a line or a point has no inverse, so the origin stands in for a division
  // by nearly zero.
  if (std::fabs(det) < 1e-12f) {
    outX = 0, outY = 0;
    return;
  }
  // Inverse of the parent's matrix times the offset. With a = d = 2, b = c = 0, the parent at (10,
  // 0) and the point at (14, 6), det is 4 and the result is (2, 3).
  outX = (d * dx - b * dy) / det;
  outY = (a * dy - c * dx) / det;
}

}  // namespace

// The data is held by reference and must outlive the constraint, as must the bones.
IkConstraint::IkConstraint(const IkConstraintData& data, const std::vector<Bone*>& skeletonBones)
    : data_(data), target_(*skeletonBones[size_t(data.target->index)]) {
  bones_ = BonesOf(data.bones, skeletonBones);
  setToSetupPose();
}

void IkConstraint::setToSetupPose() {
  mix = data_.mix;
  bendDirection = data_.bendDirection;
  compress = data_.compress;
  stretch = data_.stretch;
}

int IkConstraint::getOrder() const { return data_.order; }

void IkConstraint::apply() {
  if (mix == 0) return;
  const float targetX = target_.getWorldX(), targetY = target_.getWorldY();
  if (bones_.size() == 1) {
    // The bone turns its x axis towards the target; it may also grow or shrink to reach it.
    Bone& bone = *bones_[0];
    // Starting from the applied pose keeps what earlier constraints did to this bone; its own
    // local fields would discard it.
    LocalPose pose = bone.appliedPose();
    float tx, ty;
    ToParentFrame(bone, targetX, targetY, tx, ty);
    tx -= pose.x, ty -= pose.y;
    float turn = Atan2Deg(ty, tx) - pose.shearX - pose.rotation;
    // A negative scaleX points the x axis backwards, so half a turn more is needed. Otherwise, a
    // bone at rotation 30 with the target straight up gets a turn of 60, and a mix of 0.5 leaves
    // it at 60.
    if (pose.scaleX < 0) turn += 180;
    pose.rotation += WrapDegrees(turn) * mix;
    const float length = bone.getData().length * std::fabs(pose.scaleX);
    if ((compress || stretch) && length > kTiny) {
      float factor = std::sqrt(tx * tx + ty * ty) / length;
      // Compress acts only on a target nearer than the bone's tip, stretch only on one farther
      // away. Length 100, distance 150 and mix 0.5 turn the factor 1.5 into 1.25.
      if ((compress && factor < 1) || (stretch && factor > 1)) {
        factor = (factor - 1) * mix + 1;
        pose.scaleX *= factor;
        if (data_.uniform) pose.scaleY *= factor;
      }
    }
    bone.updateModelTransform(pose);
    return;
  }
  // Parent and child as two sides of a triangle whose third side runs to the target, solved
  // in the parent's parent's frame. Scales are taken as uniform along the chain.
  Bone& parent = *bones_[0];
  Bone& child = *bones_[1];
  LocalPose p = parent.appliedPose(), c = child.appliedPose();
  float tx, ty;
  ToParentFrame(parent, targetX, targetY, tx, ty);
  // The child's position is given in the parent's frame; the parent's scale brings it into the
  // frame in which the target was measured.
  const float cx = c.x * p.scaleX, cy = c.y * p.scaleY;
  const float l1 = std::sqrt(cx * cx + cy * cy);
  const float l2 = std::fabs(child.getData().length * c.scaleX * p.scaleX);
  const float dx = tx - p.x, dy = ty - p.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // A side of no length would make the divisions below fail, so the pose stays as it is.
  if (l1 < kTiny || l2 < kTiny || d < kTiny) return;
  // Law of cosines. Sides 3 and 4 with distance 5 give 0.6 and 0, so angles of about 53.13 and 90
  // degrees. At distance 10 the values leave -1..1, and the clamp gives 0 and 180: a straight
  // chain.
  const float cosParent = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
  const float cosChild = std::clamp((l1 * l1 + l2 * l2 - d * d) / (2 * l1 * l2), -1.0f, 1.0f);
  const float parentAngle = std::acos(cosParent) / kDegRad, childAngle = std::acos(cosChild) / kDegRad;
  const float bend = float(bendDirection);
  const float childOffset = Atan2Deg(cy, cx);
  const float towardsChild = Atan2Deg(dy, dx) - bend * parentAngle;
  const float parentRotation = towardsChild - childOffset;
  // childAngle lies inside the triangle, so the turn away from a straight chain is 180 minus it.
  // childOffset accounts for a child that does not sit on the parent's x axis.
  const float childRotation = childOffset + bend * (180 - childAngle);
  if (stretch && d > l1 + l2) {
    const float factor = (d / (l1 + l2) - 1) * mix + 1;
    p.scaleX *= factor;
    if (data_.uniform) p.scaleY *= factor;
  }
  p.rotation += WrapDegrees(parentRotation - p.rotation) * mix;
  c.rotation += WrapDegrees(childRotation - c.rotation) * mix;
  // The parent goes first because the child's update multiplies by the parent's new matrix.
  parent.updateModelTransform(p);
  child.updateModelTransform(c);
}

TransformConstraint::TransformConstraint(const TransformConstraintData& data, const std::vector<Bone*>& skeletonBones)
    : data_(data), target_(*skeletonBones[size_t(data.target->index)]) {
  bones_ = BonesOf(data.bones, skeletonBones);
  setToSetupPose();
}

void TransformConstraint::setToSetupPose() {
  rotateMix = data_.rotateMix;
  translateMix = data_.translateMix;
  scaleMix = data_.scaleMix;
  shearMix = data_.shearMix;
}

int TransformConstraint::getOrder() const { return data_.order; }

void TransformConstraint::apply() {
  for (Bone* bone : bones_) {
    if (data_.local) applyLocal(*bone);
    else applyWorld(*bone);
  }
}

void TransformConstraint::applyWorld(Bone& bone) const {
  const float ta = target_.a_, tb = target_.b_, tc = target_.c_, td = target_.d_;
  // A mirrored target turns the offsets the other way.
  const float reflect = ta * td - tb * tc > 0 ? 1.0f : -1.0f;
  const float offsetRotation = data_.offsetRotation * reflect, offsetShearY = data_.offsetShearY * reflect;
  const float targetRotation = Atan2Deg(tc, ta);
  const float targetScaleX = std::sqrt(ta * ta + tc * tc), targetScaleY = std::sqrt(tb * tb + td * td);
  const float targetShear = WrapDegrees(Atan2Deg(td, tb) - targetRotation);
  // The offset is given along the target's axes. A target turned by 90 degrees at (5, 5) carries
  // an offset of (10, 0) to (5, 15).
  const float offsetX = ta * data_.offsetX + tb * data_.offsetY + target_.worldX_;
  const float offsetY = tc * data_.offsetX + td * data_.offsetY + target_.worldY_;
  float& a = bone.a_;
  float& b = bone.b_;
  float& c = bone.c_;
  float& d = bone.d_;
  if (rotateMix != 0) {
    // Relative adds the target's rotation on top; absolute closes the gap to it. With target 90,
    // bone 30, no offset and mix 0.5, the bone ends at 75 or at 60.
    const float turn = data_.relative ? targetRotation + offsetRotation
                                      : targetRotation - Atan2Deg(c, a) + offsetRotation;
    bone.rotateWorld(WrapDegrees(turn) * rotateMix);
  }
  if (translateMix != 0) {
    if (data_.relative) {
      bone.worldX_ += offsetX * translateMix;
      bone.worldY_ += offsetY * translateMix;
    } else {
      bone.worldX_ += (offsetX - bone.worldX_) * translateMix;
      bone.worldY_ += (offsetY - bone.worldY_) * translateMix;
    }
  }
  if (scaleMix != 0) {
    const auto scaleAxis = [&](float& u, float& v, float targetScale, float offset) {
      const float scale = std::sqrt(u * u + v * v);
      // Absolute mode divides by the current length, so an axis of almost none is left alone. From
      // scale 2 towards 3 at mix 0.5 the factor is 2.5 / 2 = 1.25.
      const float factor = data_.relative ? (targetScale - 1 + offset) * scaleMix + 1
                           : scale > 0.00001f ? (scale + (targetScale - scale + offset) * scaleMix) / scale
                                              : 1.0f;
      u *= factor;
      v *= factor;
    };
    scaleAxis(a, c, targetScaleX, data_.offsetScaleX);
    scaleAxis(b, d, targetScaleY, data_.offsetScaleY);
  }
  if (shearMix != 0) {
    // The y axis keeps its length and turns towards the target's angle between the axes.
    const float yAngle = Atan2Deg(d, b);
    // Unsheared axes stand 90 degrees apart, so relative mode counts only the excess over that.
    const float shear = data_.relative ? targetShear - 90 : targetShear - WrapDegrees(yAngle - Atan2Deg(c, a));
    const float angle = yAngle + (WrapDegrees(shear) + offsetShearY) * shearMix;
    const float length = std::sqrt(b * b + d * d);
    b = CosDeg(angle) * length;
    d = SinDeg(angle) * length;
  }
}

// Compares poses that are each relative to the bone's own parent, then rebuilds the matrix, unlike
// applyWorld, which edits the matrix in place.
void TransformConstraint::applyLocal(Bone& bone) const {
  const LocalPose target = target_.appliedPose();
  LocalPose pose = bone.appliedPose();
  if (data_.relative) {
    pose.rotation += (target.rotation + data_.offsetRotation) * rotateMix;
    pose.x += (target.x + data_.offsetX) * translateMix;
    pose.y += (target.y + data_.offsetY) * translateMix;
    pose.scaleX *= (target.scaleX - 1 + data_.offsetScaleX) * scaleMix + 1;
    pose.scaleY *= (target.scaleY - 1 + data_.offsetScaleY) * scaleMix + 1;
    pose.shearY += (target.shearY + data_.offsetShearY) * shearMix;
  } else {
    // Wrapping takes the short way round: from -170 to 170 is -20, not 340.
    pose.rotation += WrapDegrees(target.rotation - pose.rotation + data_.offsetRotation) * rotateMix;
    pose.x += (target.x - pose.x + data_.offsetX) * translateMix;
    pose.y += (target.y - pose.y + data_.offsetY) * translateMix;
    pose.scaleX += (target.scaleX - pose.scaleX + data_.offsetScaleX) * scaleMix;
    pose.scaleY += (target.scaleY - pose.scaleY + data_.offsetScaleY) * scaleMix;
    pose.shearY += WrapDegrees(target.shearY - pose.shearY + data_.offsetShearY) * shearMix;
  }
  bone.updateModelTransform(pose);
}

}  // namespace spine
