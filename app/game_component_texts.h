// The game control's object texts behind the text components of scene objects and buttons.
#pragma once

#include "app/game_control.h"
#include "scene/component_walk.h"

class TGameComponentTexts final : public TComponentTexts {
public:
  explicit TGameComponentTexts(TGameControl& control) : control_(control) {}

  void ShowText(const TQelObjRef& text, const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font,
                const TPoint& offset, bool scaled) override {
    control_.ShowText(text, owner, alignment, font, offset, scaled);
  }

private:
  TGameControl& control_;
};
