// Keyframe look-up, easing and the timelines' effect on bones and slots.
#include "platform/spine/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/spine/mathdeg.h"
#include "platform/spine/skeleton.h"

namespace spine {

namespace {

// Finds the keyframe in force at a time, eases towards the next one and moves the skeleton's
// values to the result. Animation::apply wraps the time and runs the timelines in order; each
// looks up its frame with findFrame, and the blended kinds get their eased share from percent and
// the frame's Curve. alpha is how far the present value moves to the keyed one, so the order of
// application matters. Property ids say what a timeline changes, and applyMixingOut compares them
// to see what the next animation takes over.
enum PropertyKind { kDeform = ValueTimeline::PathMix + 1, kAttachment, kDrawOrder, kEvent };

template <typename Real>
Real BezierAt(Real t, Real p1, Real p2) {
  // A cubic whose ends are fixed at 0 and 1, so the first term drops out and the last is t cubed.
  // With handles 1/3 and 2/3 it gives back t.
  const Real u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

}  // namespace

Curve Curve::stepped() {
  Curve curve;
  curve.kind_ = Stepped;
  return curve;
}

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
  Curve curve;
  curve.kind_ = Bezier;
  // Handles outside 0..1 in time would make the curve turn back.
  curve.cx1_ = std::clamp(cx1, 0.0f, 1.0f);
  curve.cx2_ = std::clamp(cx2, 0.0f, 1.0f);
  // The value handles are not clamped, so an eased share may overshoot 0..1.
  curve.cy1_ = cy1;
  curve.cy2_ = cy2;
  // x(t) rises from 0 to 1: halving finds the t of each x in the table.
  for (int i = 0; i <= kSegments; ++i) {
    const double x = double(i) / kSegments;
    double lo = 0, hi = 1;
    // Forty halvings narrow t to about 1e-12, far finer than a float near 1 can hold.
    for (int step = 0; step < 40; ++step) {
      const double t = (lo + hi) / 2;
      (BezierAt<double>(t, curve.cx1_, curve.cx2_) < x ? lo : hi) = t;
    }
    curve.tAt_[i] = float((lo + hi) / 2);
  }
  return curve;
}

float Curve::applyBezier(float p) const {
  // The table's chord comes close to the t of x(t) = p; a Newton step, kept within the
  // chord's ends, reaches float precision.
  const float scaled = (p > 0 ? std::min(p, 1.0f) : 0.0f) * kSegments;  // NaN gives 0
  // p = 1 scales to kSegments, whose right-hand neighbour would lie past the table; the limit
  // makes it the end of the last segment instead.
  const int segment = std::min(int(scaled), kSegments - 1);
  const float lo = tAt_[segment], hi = tAt_[segment + 1];
  float t = lo + (hi - lo) * (scaled - float(segment));
  const float u = 1 - t;
  // The derivative of x(t), by which the Newton step divides. Where the curve is almost flat the
  // step would shoot off, so the chord's t is kept there.
  const float slope = 3 * u * u * cx1_ + 6 * u * t * (cx2_ - cx1_) + 3 * t * t * (1 - cx2_);
  if (slope > 1e-4f) t = std::clamp(t - (BezierAt(t, cx1_, cx2_) - p) / slope, lo, hi);
  return BezierAt(t, cy1_, cy2_);
}

int Timeline::findFrame(float time) const {
  // The last frame at or before time, or -1 before the first; times must be sorted. With frames at
  // 0, 1 and 2, time 0.5 gives 0 and time 1 gives 1. Of frames at the same time the last one
  // counts.
  return int(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

float CurveTimeline::percent(int frame, float time) const {
  // Reads the following frame as well, so callers must not pass the last frame or -1. A span of
  // zero counts as finished instead of being divided by.
  const float start = times[size_t(frame)], span = times[size_t(frame) + 1] - start;
  const float p = span > 0 ? std::clamp((time - start) / span, 0.0f, 1.0f) : 1.0f;
  return curves[size_t(frame)].apply(p);
}

ValueTimeline::ValueTimeline(Target target, int index) : target_(target), index_(index) {}

int ValueTimeline::channelsOf(Target target) {
  switch (target) {
    case Rotate:
    case PathPosition:
    case PathSpacing: return 1;
    case Color:
    case IkMix:
    case TransformMix: return 4;
    default: return 2;
  }
}

void ValueTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
  const int frame = findFrame(time);
  if (frame < 0) return;
  const size_t channels = size_t(channelsOf(target_));
  // Frames lie one after another in values, channels floats each: with 4 channels, frame 2 starts
  // at 8.
  const float* from = &values[size_t(frame) * channels];
  // Four is the largest count channelsOf returns.
  float v[4];
  // The last frame has no successor to ease to, so its values hold from then on.
  if (size_t(frame) + 1 == times.size()) {
    std::copy(from, from + channels, v);
  } else {
    const float share = percent(frame, time);
    const float* to = from + channels;
    for (size_t i = 0; i < channels; ++i) {
      // Rotations turn the short way round between frames.
      const float step = target_ == Rotate ? WrapDegrees(to[i] - from[i]) : to[i] - from[i];
      // From 350 to 10 degrees the step is 20 and not -340, so half way gives 360.
      v[i] = from[i] + step * share;
    }
  }
  // Starts from the value the skeleton has now, not from the setup pose: alpha 1 replaces it, 0.5
  // goes half way.
  const auto blend = [alpha](float& value, float target) { value += (target - value) * alpha; };
  if (target_ == Color) {
    Slot& slot = *skeleton.getSlots()[size_t(index_)];
    blend(slot.color.r, v[0]);
    blend(slot.color.g, v[1]);
    blend(slot.color.b, v[2]);
    blend(slot.color.a, v[3]);
    return;
  }
  if (target_ == IkMix) {
    IkConstraint& constraint = *skeleton.getIkConstraints()[size_t(index_)];
    blend(constraint.mix, v[0]);
    // The bend and the switches hold from their frame, unblended.
    constraint.bendDirection = from[1] < 0 ? -1 : 1;
    constraint.compress = from[2] != 0;
    constraint.stretch = from[3] != 0;
    return;
  }
  if (target_ == TransformMix) {
    TransformConstraint& constraint = *skeleton.getTransformConstraints()[size_t(index_)];
    blend(constraint.rotateMix, v[0]);
    blend(constraint.translateMix, v[1]);
    blend(constraint.scaleMix, v[2]);
    blend(constraint.shearMix, v[3]);
    return;
  }
  if (target_ == PathPosition || target_ == PathSpacing || target_ == PathMix) {
    PathConstraint& constraint = *skeleton.getPathConstraints()[size_t(index_)];
    if (target_ == PathPosition) blend(constraint.position, v[0]);
    if (target_ == PathSpacing) blend(constraint.spacing, v[0]);
    if (target_ == PathMix) {
      blend(constraint.rotateMix, v[0]);
      blend(constraint.translateMix, v[1]);
    }
    return;
  }
  // Only bone targets are left. Their keys are relative to the setup pose: rotation, position and
  // shear are added to it and scale multiplies it, so a key of 30 on a setup rotation of 10 aims
  // at 40.
  Bone& bone = *skeleton.getBones()[size_t(index_)];
  const BoneData& setup = bone.getData();
  switch (target_) {
    case Rotate:
      // The difference is wrapped so that blending turns the short way too, which the plain blend
      // above would not do.
      bone.rotation += WrapDegrees(setup.rotation + v[0] - bone.rotation) * alpha;
      break;
    case Translate:
      blend(bone.x, setup.x + v[0]);
      blend(bone.y, setup.y + v[1]);
      break;
    case Scale:
      blend(bone.scaleX, setup.scaleX * v[0]);
      blend(bone.scaleY, setup.scaleY * v[1]);
      break;
    default:
      blend(bone.shearX, setup.shearX + v[0]);
      blend(bone.shearY, setup.shearY + v[1]);
      break;
  }
}

void DeformTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
  Slot& slot = *skeleton.getSlots()[size_t(slotIndex_)];
  const int frame = findFrame(time);
  // The offsets belong to the vertices of one attachment, so they are left out while the slot
  // shows another.
  if (slot.getAttachment() != &attachment_ || frame < 0) return;
  const std::vector<float>& from = offsets[size_t(frame)];
  // Offsets of another size cannot be blended from, so the deform restarts at zero, the undeformed
  // shape.
  if (slot.deform.size() != from.size()) slot.deform.assign(from.size(), 0.0f);
  const bool last = size_t(frame) + 1 == times.size();
  // percent would read past the last frame, so there the share is 0 and to is from itself.
  const float share = last ? 0 : percent(frame, time);
  const std::vector<float>& to = last ? from : offsets[size_t(frame) + 1];
  for (size_t i = 0; i < from.size(); ++i) {
    const float target = from[i] + (to[i] - from[i]) * share;
    slot.deform[i] += (target - slot.deform[i]) * alpha;
  }
}

// The attachment is part of the id, so deforms of two attachments in one slot count as different
// properties.
PropertyId DeformTimeline::getPropertyId() const { return {kDeform, slotIndex_, &attachment_}; }

void AttachmentTimeline::apply(Skeleton& skeleton, float time, float) const {
  // The unnamed last parameter is alpha: an attachment is either shown or not, so it switches in
  // full.
  const int frame = findFrame(time);
  if (frame < 0) return;
  const std::string& name = names[size_t(frame)];
  skeleton.getSlots()[size_t(slotIndex_)]->setAttachment(
      name.empty() ? nullptr : skeleton.getAttachment(slotIndex_, name));
}

PropertyId AttachmentTimeline::getPropertyId() const { return {kAttachment, slotIndex_}; }

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float) const {
  const int frame = findFrame(time);
  if (frame < 0) return;
  const std::vector<int>& order = orders[size_t(frame)];
  auto& slots = skeleton.getSlots();
  auto& drawOrder = skeleton.getDrawOrder();
  // An empty order puts the slots back in their own sequence. Otherwise each entry is the slot for
  // that place: {2, 0, 1} puts slot 2 first. An order that is not empty needs an entry for each
  // place.
  for (size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = slots[order.empty() ? i : size_t(order[i])].get();
}

PropertyId DrawOrderTimeline::getPropertyId() const { return {kDrawOrder}; }

PropertyId EventTimeline::getPropertyId() const { return {kEvent}; }

Animation::Animation(const std::string& name, std::vector<std::unique_ptr<Timeline>> timelines)
    : name_(name), timelines_(std::move(timelines)) {
  for (const auto& timeline : timelines_) {
    duration_ = std::max(duration_, timeline->getDuration());
    properties_.push_back(timeline->getPropertyId());
  }
  // hasProperty searches by halving and needs this order.
  std::sort(properties_.begin(), properties_.end());
}

Animation::~Animation() = default;

float Animation::wrapTime(float time, bool loop) const {
  // With a duration of 2, time 5 becomes 1, and time 2 is back at 0. The test also keeps fmod from
  // a zero duration, which would give NaN. Without looping the time may run past the end, where
  // the last frames hold.
  return loop && duration_ > 0 ? std::fmod(time, duration_) : time;
}

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha) const {
  time = wrapTime(time, loop);
  for (const auto& timeline : timelines_) timeline->apply(skeleton, time, alpha);
}

void Animation::applyMixingOut(Skeleton& skeleton, float time, bool loop, float mix, const Animation& to) const {
  time = wrapTime(time, loop);
  for (const auto& timeline : timelines_) {
    // Switches cannot fade, so an animation on its way out no longer sets them.
    if (timeline->isDiscrete()) continue;
    // A property that to also sets is applied in full, so that to can blend from the whole value;
    // the others fade out. At mix 0.25 the former get 1 and the latter 0.75.
    timeline->apply(skeleton, time, to.hasProperty(timeline->getPropertyId()) ? 1 : 1 - mix);
  }
}

bool Animation::hasProperty(const PropertyId& property) const {
  return std::binary_search(properties_.begin(), properties_.end(), property);
}

}  // namespace spine
