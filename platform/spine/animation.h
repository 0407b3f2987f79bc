// Animations: timelines of keyframes that pose a skeleton at a time, each keyed property
// eased between its frames by a linear, stepped or bezier curve.
#pragma once

#include <compare>
#include <memory>
#include <string>
#include <vector>

namespace spine {

class Attachment;
class Skeleton;
struct EventData;

/// The easing from one frame to the next.
class Curve {
public:
  enum Kind { Linear, Stepped, Bezier };
  static Curve stepped();
  /// Handles (cx1, cy1) and (cx2, cy2) of a cubic from (0, 0) to (1, 1); x is kept in 0..1.
  static Curve bezier(float cx1, float cy1, float cx2, float cy2);

  Kind getKind() const { return kind_; }
  /// The eased share 0..1 of the way at the share p of the time between the frames.
  float apply(float p) const { return kind_ == Linear ? p : kind_ == Stepped ? 0 : applyBezier(p); }

private:
  float applyBezier(float p) const;

  static constexpr int kSegments = 64;
  Kind kind_ = Linear;
  float cx1_ = 0, cy1_ = 0, cx2_ = 1, cy2_ = 1;
  float tAt_[kSegments + 1] = {};  // the curve's t where x = i / kSegments
};

/// What a timeline keys; an animation that is mixed in takes over what both key.
struct PropertyId {
  int kind = 0;
  int index = 0;                          // bone or slot
  const Attachment* attachment = nullptr; // deformed mesh
  auto operator<=>(const PropertyId&) const = default;
};

class Timeline {
public:
  virtual ~Timeline() = default;
  /// Poses the skeleton at the time: each keyed value moves the share alpha of the way from
  /// its current value; discrete values are set outright. Nothing before the first frame.
  virtual void apply(Skeleton& skeleton, float time, float alpha) const = 0;
  virtual PropertyId getPropertyId() const = 0;
  /// Attachments and draw order switch instead of blending.
  virtual bool isDiscrete() const { return false; }
  float getDuration() const { return times.empty() ? 0 : times.back(); }

  std::vector<float> times;  // ascending

protected:
  /// The last frame at or before the time, -1 before the first.
  int findFrame(float time) const;
};

class CurveTimeline : public Timeline {
public:
  std::vector<Curve> curves;  // from each frame to the next

protected:
  /// The eased share of the way from the frame to the next at the time.
  float percent(int frame, float time) const;
};

/// Bone rotation, translation, scale and shear, slot colour, the mix (with the bend direction,
/// compress and stretch) of an IK constraint, the
/// rotate, translate, scale and shear mixes of a transform constraint, and the position, the
/// spacing and the rotate and translate mixes of a path constraint.
class ValueTimeline : public CurveTimeline {
public:
  enum Target { Rotate, Translate, Scale, Shear, Color, IkMix, TransformMix, PathPosition, PathSpacing, PathMix };
  ValueTimeline(Target target, int index);
  static int channelsOf(Target target);

  void apply(Skeleton& skeleton, float time, float alpha) const override;
  PropertyId getPropertyId() const override { return {target_, index_}; }

  std::vector<float> values;  // channelsOf(target) per frame

private:
  Target target_;
  int index_;  // bone, slot or constraint
};

/// Offsets of a slot's mesh vertices, while the slot shows that mesh.
class DeformTimeline : public CurveTimeline {
public:
  DeformTimeline(int slotIndex, const Attachment& attachment) : slotIndex_(slotIndex), attachment_(attachment) {}
  void apply(Skeleton& skeleton, float time, float alpha) const override;
  PropertyId getPropertyId() const override;

  std::vector<std::vector<float>> offsets;  // per frame, the mesh's whole deform length

private:
  int slotIndex_;
  const Attachment& attachment_;
};

class AttachmentTimeline : public Timeline {
public:
  explicit AttachmentTimeline(int slotIndex) : slotIndex_(slotIndex) {}
  void apply(Skeleton& skeleton, float time, float alpha) const override;
  PropertyId getPropertyId() const override;
  bool isDiscrete() const override { return true; }

  std::vector<std::string> names;  // per frame; empty: no attachment

private:
  int slotIndex_;
};

class DrawOrderTimeline : public Timeline {
public:
  void apply(Skeleton& skeleton, float time, float alpha) const override;
  PropertyId getPropertyId() const override;
  bool isDiscrete() const override { return true; }

  std::vector<std::vector<int>> orders;  // per frame the slot indices drawn; empty: setup order
};

/// One firing of an event: its data with the values this key gives.
struct Event {
  const EventData* data = nullptr;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  float volume = 1, balance = 0;
};

/// Events keyed at times. They pose nothing, and the host listens for none, but their times
/// count in the animation's duration.
class EventTimeline : public Timeline {
public:
  void apply(Skeleton&, float, float) const override {}
  PropertyId getPropertyId() const override;
  bool isDiscrete() const override { return true; }

  std::vector<Event> events;  // per frame
};

class Animation {
public:
  Animation(const std::string& name, std::vector<std::unique_ptr<Timeline>> timelines);
  ~Animation();

  const std::string& getName() const { return name_; }
  /// Seconds: the time of the last frame of any timeline.
  float getDuration() const { return duration_; }
  /// A looping animation starts over at its duration; one that does not holds its last frame.
  void apply(Skeleton& skeleton, float time, bool loop, float alpha) const;
  /// The pose of an animation being mixed out while another is mixed in by the share mix:
  /// what both key is set fully (the other blends from it), what only this one keys fades.
  void applyMixingOut(Skeleton& skeleton, float time, bool loop, float mix, const Animation& to) const;
  bool hasProperty(const PropertyId& property) const;

private:
  float wrapTime(float time, bool loop) const;

  std::string name_;
  std::vector<std::unique_ptr<Timeline>> timelines_;
  std::vector<PropertyId> properties_;  // sorted
  float duration_ = 0;
};

}  // namespace spine
