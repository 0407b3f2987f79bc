// Track 0 with its entry and the one it is mixing out.
#include "platform/spine/animationstate.h"

#include <algorithm>

#include "platform/spine/animation.h"

namespace spine {

// Keeps one playing entry, plus the entry it is fading from. setAnimation looks up the pair's mix
// time and moves the old entry inside the new one, update advances both clocks and drops the old
// entry once the mix is over, and apply poses the old animation first so that the new one blends
// over it.
void AnimationStateData::setMix(const Animation* from, const Animation* to, float duration) {
  mixes_[{from, to}] = duration;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
  const auto found = mixes_.find({from, to});
  return found == mixes_.end() ? 0 : found->second;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, Animation* animation, bool loop) {
  if (trackIndex != 0 || !animation) return nullptr;
  auto entry = std::make_unique<TrackEntry>(*animation, loop);
  if (current_) {
    entry->mixDuration_ = data_->getMix(current_->getAnimation(), animation);
    // Without a mix time the old entry is destroyed by the assignment below, so pointers to it
    // that were returned earlier dangle.
    if (entry->mixDuration_ > 0) {
      // Mixing out of a mix keeps only the pose that was mixing in.
      current_->mixingFrom_.reset();
      entry->mixingFrom_ = std::move(current_);
    }
  }
  current_ = std::move(entry);
  return current_.get();
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
  return trackIndex == 0 ? current_.get() : nullptr;
}

void AnimationState::update(float delta) {
  if (!current_) return;
  current_->trackTime_ += delta;
  if (TrackEntry* from = current_->mixingFrom_.get()) {
    from->trackTime_ += delta;
    current_->mixTime_ += delta;
    if (current_->mixTime_ >= current_->mixDuration_) current_->mixingFrom_.reset();
  }
}

void AnimationState::apply(Skeleton& skeleton) const {
  if (!current_) return;
  const Animation& animation = *current_->getAnimation();
  float alpha = 1;
  // setAnimation attaches mixingFrom_ only with a duration above 0, so the division never meets
  // zero; 0.1 s into a 0.4 s mix gives alpha 0.25.
  if (const TrackEntry* from = current_->mixingFrom_.get()) {
    // Time set backwards can take the mix below its start.
    alpha = std::clamp(current_->mixTime_ / current_->mixDuration_, 0.0f, 1.0f);
    from->getAnimation()->applyMixingOut(skeleton, from->trackTime_, from->loop_, alpha, animation);
  }
  animation.apply(skeleton, current_->trackTime_, current_->loop_, alpha);
}

}  // namespace spine
