// Object hints: the hint animations of the scene's objects, faded in and out together.
#include "scene/scene.h"

#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/component_context.h"
#include "scene/objects/object.h"
#include "scene/objects/object_host.h"
#include "scene/scene_context.h"

// Only sets up the fade; UpdateHintFade carries it out. Showing hints that are shown or fading in
// does nothing, nor does hiding those hidden or fading out.
void TGScene::ShowObjectHints(bool show, int32_t durationMs) {
  const bool partial = hintElapsed_ < hintDuration_;
  const float done = hintDuration_ != 0 ? static_cast<float>(hintElapsed_) / static_cast<float>(hintDuration_) : 1.0f;
  if (show && (hintState_ == 0 || hintState_ == 3)) {
    hintStart_ = 0.0f;
    hintTarget_ = 1.0f;
    if (hintState_ == 3 && partial) {
      // Only the way already covered has to be undone. A fade-out from 1 that is 40% done restarts
      // at 0.6, and a requested 1000 ms becomes 400.
      hintStart_ = 1.0f - done;
      durationMs = static_cast<int32_t>(static_cast<float>(durationMs) * done);
    }
    hintDuration_ = durationMs;
    hintState_ = 1;
    hintElapsed_ = 0;
    TObjectAnimations* animations = context_.components.animations;
    for (const std::unique_ptr<TObject>& object : objects_) {
      const TQelObjRef animation = object->GetLink(fObjectSnoopAnimation);
      const EntityId entity = object->GetEntity();
      // After a turned fade-out the objects still have their hints, so these are not started
      // twice.
      if (animation.IsNull() || registry_.Has<RSnoop>(entity) || !animations) continue;
      TGAnimation* running = animations->AddAnimation(animation, entity_, 0, -1, 100.0f);
      const TPoint position = object->GetPoint(fObjectSnoopAnimationPos);
      registry_.Emplace<RSnoop>(entity, 0.0f, position.x, position.y, running);
    }
  } else if (!show && (hintState_ == 1 || hintState_ == 2)) {
    hintStart_ = 1.0f;
    hintTarget_ = 0.0f;
    if (hintState_ == 1 && partial) {
      hintStart_ = done;
      durationMs = static_cast<int32_t>(static_cast<float>(durationMs) * done);
    }
    hintDuration_ = durationMs;
    hintState_ = 3;
    hintElapsed_ = 0;
  }
}

// The state moves on one call after the value has reached its target, so the final alpha is
// written to the hints before they are removed.
void TGScene::UpdateHintFade(int32_t frameMs) {
  if (hintValue_ == hintTarget_) {
    if (hintState_ == 1) {
      hintState_ = 2;
    } else if (hintState_ == 3) {
      for (const std::unique_ptr<TObject>& object : objects_) registry_.Remove<RSnoop>(object->GetEntity());
      hintState_ = 0;
    }
    return;
  }
  hintElapsed_ += frameMs;
  // A duration of 0 jumps to the target at once. The last step assigns the target itself, which
  // the equality test above relies on.
  if (hintDuration_ != 0 && hintElapsed_ < hintDuration_)
    hintValue_ = hintStart_ + (hintTarget_ - hintStart_) * static_cast<float>(hintElapsed_) / static_cast<float>(hintDuration_);
  else
    hintValue_ = hintTarget_;
  // Covers every hint in the registry, whichever object it belongs to.
  TStorage<RSnoop>& snoops = registry_.GetStorage<RSnoop>();
  for (uint32_t i = 0; i < snoops.Size(); ++i) snoops.ValueAt(i).alpha = hintValue_;
}
