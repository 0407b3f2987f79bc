// Plays one animation at a time on track 0, looping or holding its end, and mixes a newly
// set animation in over the time its pair's mix duration gives.
#pragma once

#include <map>
#include <memory>
#include <utility>

namespace spine {

class Animation;
class Skeleton;
class SkeletonData;

/// Mix durations between pairs of animations of one skeleton data, seconds (0 by default:
/// a newly set animation takes over at once).
class AnimationStateData {
public:
  explicit AnimationStateData(SkeletonData* skeletonData) : skeletonData_(skeletonData) {}
  SkeletonData* getSkeletonData() const { return skeletonData_; }
  void setMix(const Animation* from, const Animation* to, float duration);
  float getMix(const Animation* from, const Animation* to) const;

private:
  SkeletonData* skeletonData_;
  std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

class TrackEntry {
public:
  TrackEntry(Animation& animation, bool loop) : animation_(animation), loop_(loop) {}
  Animation* getAnimation() const { return &animation_; }
  bool getLoop() const { return loop_; }
  /// Seconds since the entry was set.
  float getTrackTime() const { return trackTime_; }

private:
  friend class AnimationState;
  Animation& animation_;
  bool loop_;
  float trackTime_ = 0;
  float mixTime_ = 0, mixDuration_ = 0;
  std::unique_ptr<TrackEntry> mixingFrom_;
};

class AnimationState {
public:
  /// The data must outlive the state.
  explicit AnimationState(AnimationStateData* data) : data_(data) {}
  AnimationStateData* getData() const { return data_; }

  /// Only track 0 exists: other tracks, or no animation, give null and change nothing.
  TrackEntry* setAnimation(int trackIndex, Animation* animation, bool loop);
  /// Null when the track plays nothing.
  TrackEntry* getCurrent(int trackIndex) const;
  void update(float delta);
  /// Poses the skeleton over whatever pose it has.
  void apply(Skeleton& skeleton) const;

private:
  AnimationStateData* data_;
  std::unique_ptr<TrackEntry> current_;
};

}  // namespace spine
