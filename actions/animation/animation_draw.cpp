// Drawing a running animation: posing its skeleton, evaluating its model or drawing its frame
// picture while the next frames are moved up the preload queue.
#include "actions/animation/animation_models.h"
#include "actions/animation/animation_services.h"
#include "actions/animation/frame_pictures.h"
#include "actions/animation/running_animations.h"
#include "assets/pictures/pictureio.h"
#include "assets/pictures/preloadqueue.h"
#include "base/matrix.h"
#include "data/game/game_animations.h"
#include "data/game/game_fields.h"

// One of the three is enough. A model counts before it has rendered anything, because Draw fills
// current_ from it when needed.
bool TGAnimation::HasDrawable() const { return skeleton_ || model_ || current_; }

void TGAnimation::EnsureCurrentFrameLoaded() {
  // With a model, current_ is the picture the model renders into, so no frame file has to be
  // loaded.
  if (!model_ && current_) EnsureFrameLoaded(*current_);
}

void TGAnimation::DrawSkeleton(const TMatrix3& transform, int32_t colour, float alpha) {
  const float t = elapsed_ * 0.001f;
  const int32_t replay = data_.GetInt(fAnimationReplay);
  const bool opposite = GetBool(fPlayOppositeDirection);
  // A reverse replay and the opposite direction cancel each other out, so a reverse replay played
  // in the opposite direction runs forwards.
  const bool backwards = (replay == eReplayReverse && !opposite) || (replay == eReplayNormal && opposite);
  // Running backwards counts down from the full length: with a length of 2 s and t at 0.5 s, the
  // pose at 1.5 s is shown.
  const float shown = backwards ? GetPausedDuration(skeleton_->GetPlayDuration(skeletonAnimationId_)) - t : t;
  skeleton_->SetTime(skeletonAnimationId_, true, GetBonesTimeForElapsed(shown));
  const float scale = GetFloat(fAnimationSize) * 0.01f;
  const TPoint position = GetPoint(fAnimationCurrentPosition);
  const TPoint centre = data_.GetPoint(fAnimationCenter);
  // The centre is scaled before it is subtracted, so it stays on the current position at any size.
  // At size 50 a centre of (40, 80) shifts the skeleton by (20, 40).
  skeleton_->SetPosition(skeletonAnimationId_, position.x - scale * centre.x, position.y - scale * centre.y);
  const bool mirrored = !data_.GetLink(fAnimationMirror).IsNull();
  skeleton_->SetScale(skeletonAnimationId_, mirrored ? -scale : scale, scale);
  // Red sits in the lowest byte: 0x0000ff gives red 1.0, green 0 and blue 0.
  skeleton_->Draw(skeletonAnimationId_, transform, (colour & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f,
                  ((colour >> 16) & 0xff) / 255.0f, alpha);
}

void TGAnimation::PrepareModelPicture(int32_t modelDirection) {
  model_->Update(modelDirection);
  const int32_t rate = data_.GetInt(fAnimationModelAnimSpeed);
  int32_t t = elapsed_;
  if (data_.GetInt(fAnimationReplay) == eReplayReverse) {
    const int32_t duration = model_->GetAnimationDuration(rate);
    // Reverse replay counts down and wraps: with 1000 ms and 1250 elapsed, 750 is evaluated. The
    // check for 0 keeps the modulo from dividing by zero.
    t = duration > 0 ? duration - elapsed_ % duration : 0;
  }
  SetModelFrame(model_->Evaluate(t, rate));
  current_ = modelPicture_;
}

void TGAnimation::Draw(const TMatrix3& transform, int32_t colour, int32_t modelDirection, TShader* shader, float alpha) {
  if (skeleton_) {
    DrawSkeleton(transform, colour, alpha);
    return;
  }
  if (model_) PrepareModelPicture(modelDirection);
  if (!current_) return;
  const int32_t index = GetCurrentSpriteIndex();
  const int32_t count = static_cast<int32_t>(frames_.size());
  TPicturePreloadQueue* queue = services_.GetPreloadQueue();
  // An index of -1 passes too and moves frame 0 up. With frame 3 showing, frame 4 gets priority 0
  // and frame 5 priority 1.
  if (queue && !model_ && index + 1 < count && index + 1 >= 0 && frames_[index + 1]->GetPreloadState() != ePreloadNone) {
    queue->SetPendingPriority(frames_[index + 1].get(), 0);
    if (index + 2 < count) queue->SetPendingPriority(frames_[index + 2].get(), 1);
  }
  // Drawn in place, its position replaced for the draw: no copy of the picture.
  const TPoint saved = current_->GetPosition();
  current_->SetPosition(GetCurrentFramePosition());
  DrawFrame(*current_, transform, colour, shader, alpha, GetFloat(fAnimationSize) * 0.01f);
  current_->SetPosition(saved);
}

bool TGAnimation::GetSkeletonRect(TRect& rect) const {
  if (!skeleton_) return false;
  rect = skeleton_->GetRect(skeletonAnimationId_);
  return true;
}
