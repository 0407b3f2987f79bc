// What the running texts ask of the game control and of the characters that speak them.
#include "app/services/game_text_services.h"

#include "app/game_control.h"
#include "ecs/animation_rect.h"
#include "ecs/render_components.h"
#include "scene/characters/character.h"
#include "sound/soundinterface.h"

TFontManager* TGameTextServices::GetFontManager() { return &control_.GetFontManager(); }

TSignalSlot* TGameTextServices::GetSound() { return control_.GetSoundInterface(); }

TQelObjRef TGameTextServices::GetCurrentSceneData() { return control_.GetCurrentSceneData(); }

bool TGameTextServices::GetSceneScroll(RSceneScroll& scroll) {
  const RSceneScroll* shown = control_.GetScroller().GetSceneScroll();
  if (!shown) return false;
  scroll = *shown;
  return true;
}

TGCharacter* TGameTextServices::FindCharacter(const TQelObjRef& character) {
  return control_.FindRunningCharacter(character);
}

TQelObjRef TGameTextServices::GetData(TGCharacter* speaker) { return *speaker; }
EntityId TGameTextServices::GetEntity(TGCharacter* speaker) { return speaker->GetEntity(); }
TPoint TGameTextServices::GetPosition(TGCharacter* speaker) { return speaker->GetPosition(); }
bool TGameTextServices::IsBusy(TGCharacter* speaker) { return speaker->IsBusy(); }

bool TGameTextServices::IsCurrentAnimationSkeletal(TGCharacter* speaker) {
  return speaker->IsCurrentAnimationSkeletal();
}

void TGameTextServices::StopWalking(TGCharacter* speaker) { speaker->StopWalking(); }

void TGameTextServices::StartTalking(TGCharacter* speaker, const std::vector<TLipSyncKey>& lipSync,
                                     int32_t speechSoundId) {
  speaker->StartTalking(lipSync, speechSoundId);
}

void TGameTextServices::StopTalking(TGCharacter* speaker) { speaker->StopTalking(); }

// The frame as the draw pass places it: already at the character's size.
TRect TGameTextServices::GetScaledFrameRect(TGCharacter* speaker) { return GetEntityAnimationRect(speaker->GetEntity()); }
