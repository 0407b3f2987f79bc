// The running game as the running texts see it: the game control's fonts, sound and scene, and
// the characters that speak, which need no game control.
#pragma once

#include "scene/texts/text_host.h"

class TGameControl;

class TGameTextServices final : public TTextGameControl {
public:
  explicit TGameTextServices(TGameControl& control) : control_(control) {}

  TSignalSlot* GetSound() override;
  TQelObjRef GetCurrentSceneData() override;
  bool GetSceneScroll(RSceneScroll& scroll) override;
  TGCharacter* FindCharacter(const TQelObjRef& character) override;

private:
  TGameControl& control_;
};

/// The running characters as their texts speak them; one for the process.
TTextSpeakers& GameTextSpeakers();
