// The game control's object texts behind the text components of scene objects and buttons.
#pragma once

#include "scene/component_walk.h"

class TGameControl;

class TGameComponentTexts final : public TComponentTexts {
public:
  explicit TGameComponentTexts(TGameControl& control) : control_(control) {}

  void ShowText(const TQelObjRef& text, const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font,
                const TPoint& offset, bool scaled) override;

private:
  TGameControl& control_;
};
