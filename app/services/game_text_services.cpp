// What the running texts ask of the game control and of the characters that speak them.
#include "app/services/game_text_services.h"

#include "app/game_control.h"
#include "ecs/animation_rect.h"
#include "ecs/render_components.h"
#include "scene/characters/character.h"
#include "sound/soundinterface.h"


TSignalSlot* TGameTextServices::GetSound() { return control_.GetSoundInterface(); }

TQelObjRef TGameTextServices::GetCurrentSceneData() { return control_.GetCurrentSceneData(); }

// When the scroller has no scene scroll this returns false and leaves scroll as the caller passed
// it, so the result must be tested before scroll is read. Otherwise the values are copied out, and
// the caller's copy does not follow later changes in the scroller.
bool TGameTextServices::GetSceneScroll(RSceneScroll& scroll) {
  const RSceneScroll* shown = control_.GetScroller().GetSceneScroll();
  if (!shown) return false;
  scroll = *shown;
  return true;
}

TGCharacter* TGameTextServices::FindCharacter(const TQelObjRef& character) {
  return control_.FindRunningCharacter(character);
}

namespace {

// Holds no state: each call goes straight to the speaker passed in, which is dereferenced without
// a test and so must be a live character.
class TGameTextSpeakers final : public TTextSpeakers {
public:
  TQelObjRef GetData(TGCharacter* speaker) override { return *speaker; }
  EntityId GetEntity(TGCharacter* speaker) override { return speaker->GetEntity(); }
  TPoint GetPosition(TGCharacter* speaker) override { return speaker->GetPosition(); }
  bool IsBusy(TGCharacter* speaker) override { return speaker->IsBusy(); }
  bool IsCurrentAnimationSkeletal(TGCharacter* speaker) override { return speaker->IsCurrentAnimationSkeletal(); }
  void StopWalking(TGCharacter* speaker) override { speaker->StopWalking(); }
  void StartTalking(TGCharacter* speaker, const std::vector<TLipSyncKey>& lipSync, int32_t speechSoundId) override {
    speaker->StartTalking(lipSync, speechSoundId);
  }
  void StopTalking(TGCharacter* speaker) override { speaker->StopTalking(); }
  // The frame as the draw pass places it: already at the character's size.
  TRect GetScaledFrameRect(TGCharacter* speaker) override {
    return GetEntityAnimationRect(speaker->GetEntityRegistry(), speaker->GetEntity());
  }
};

}  // namespace

TTextSpeakers& GameTextSpeakers() {
  // Made at the first call and kept until the process ends, so callers may hold on to the
  // reference. No game control is needed to get it.
  static TGameTextSpeakers speakers;
  return speakers;
}
