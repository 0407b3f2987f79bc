// The running game as the running texts see it: the game control's fonts, sound and scene, and
// the characters that speak.
#pragma once

#include "scene/texts/text_host.h"

class TGameControl;

class TGameTextServices final : public TTextGameControl, public TTextSpeakers {
public:
  explicit TGameTextServices(TGameControl& control) : control_(control) {}

  TFontManager* GetFontManager() override;
  TSignalSlot* GetSound() override;
  TQelObjRef GetCurrentSceneData() override;
  bool GetSceneScroll(RSceneScroll& scroll) override;
  TGCharacter* FindCharacter(const TQelObjRef& character) override;

  TQelObjRef GetData(TGCharacter* speaker) override;
  EntityId GetEntity(TGCharacter* speaker) override;
  TPoint GetPosition(TGCharacter* speaker) override;
  bool IsBusy(TGCharacter* speaker) override;
  bool IsCurrentAnimationSkeletal(TGCharacter* speaker) override;
  void StopWalking(TGCharacter* speaker) override;
  void StartTalking(TGCharacter* speaker, const std::vector<TLipSyncKey>& lipSync, int32_t speechSoundId) override;
  void StopTalking(TGCharacter* speaker) override;
  TRect GetScaledFrameRect(TGCharacter* speaker) override;

private:
  TGameControl& control_;
};
