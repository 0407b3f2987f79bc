// Scene components' texts shown as the game control's object texts.
#include "app/services/game_component_texts.h"

#include "app/game_control.h"

void TGameComponentTexts::ShowText(const TQelObjRef& text, const TQelObjRef& owner, int32_t alignment,
                                   const TQelObjRef& font, const TPoint& offset, bool scaled) {
  control_.ShowText(text, owner, alignment, font, offset, scaled);
}
