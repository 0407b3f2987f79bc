// A running character's walking sound: played while it walks on the shown scene, panned by
// where it stands on the screen and quieter the smaller it is drawn.
#include "scene/characters/character.h"

#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/characters/character_host.h"
#include "scene/scene_host.h"
#include "sound/soundinterface.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the walking sound in step with the character's state, place and size. UpdateWalkingSound
// decides whether it should play, RefreshWalkingSound adjusts a playing one, and
// walkingSoundPlaying_ keeps it from being started twice.
constexpr int kSilenceDb = -100;

}  // namespace

// Maps the screen position to -100 at the left edge and 100 at the right. At width 800, scroll 200
// and x 800, d is 600 and the pan 50. Without a screen width the sound stays in the middle.
int TGCharacter::GetWalkingSoundPan() const {
  TSceneGameControl* control = context_.scene;
  const int width = control ? control->GetScreenSize().GetWidth() : 0;
  if (width <= 0) return 0;
  const RSceneScroll* scroll = registry_.Get<RSceneScroll>(registry_.GetParent(entity_));
  const float scrollX = scroll ? scroll->scrollX : 0.0f;
  const float d = std::clamp(static_cast<float>(position_.x) - scrollX, 0.0f, static_cast<float>(width));
  return static_cast<int>(d * 100.0f / (static_cast<float>(width) * 0.5f) - 100.0f);
}

// Turns the size in percent into decibels: 100 gives 0, 50 gives -6.
int TGCharacter::GetWalkingSoundVolume() const {
  const float size = std::clamp(GetFloat(fCharacterSize), 0.0f, 100.0f);
  // size 0 would be minus infinity decibels
  if (size <= 0.0f) return kSilenceDb;
  return static_cast<int>(std::log10(size * 0.01f) * 20.0f);
}

void TGCharacter::SetWalkingSound(const wxFileName& path) {
  // The old sound is stopped by its path, so this must come before the path is replaced.
  StopWalkingSound();
  walkingSound_ = path;
  hasWalkingSound_ = path.IsSet();
  UpdateWalkingSound();
}

void TGCharacter::UpdateWalkingSound() {
  TSceneGameControl* control = context_.scene;
  TSoundInterface* sound = control ? control->GetSoundInterface() : nullptr;
  if (state_ == csWalking && hasWalkingSound_ && IsOnCurrentScene()) {
    // Without a sound interface the flag stays false, so a later update tries again.
    if (walkingSoundPlaying_ || !sound) return;
    sound->Play(walkingSound_, TQelObjRef(), GetWalkingSoundVolume(), GetWalkingSoundPan(), true, SoundCategoryWalk, 0, 0);
    walkingSoundPlaying_ = true;
    return;
  }
  StopWalkingSound();
}

void TGCharacter::RefreshWalkingSound() {
  if (!walkingSoundPlaying_) return;
  TSceneGameControl* control = context_.scene;
  if (TSoundInterface* sound = control ? control->GetSoundInterface() : nullptr)
    sound->SetSoundPropertiesByPath(walkingSound_, GetWalkingSoundVolume(), GetWalkingSoundPan(), 0, true, 0);
}

void TGCharacter::StopWalkingSound() {
  if (!walkingSoundPlaying_) return;
  walkingSoundPlaying_ = false;
  TSceneGameControl* control = context_.scene;
  if (TSoundInterface* sound = control ? control->GetSoundInterface() : nullptr) sound->StopSoundByPath(walkingSound_);
}
