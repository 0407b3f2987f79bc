// The natives of the script handles of fonts, characters, animations and actions.
#include "actions/natives/native_entries.h"

#include "actions/action_game_control.h"
#include "actions/action_services.h"
#include "actions/animation/running_animations.h"
#include "actions/running_characters.h"
#include "actions/running_actions.h"
#include "assets/fonts/fontmanager.h"
#include "assets/fonts/gamefont.h"
#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "data/game/game_tables.h"
#include "graphics/atlas.h"
#include "scene/characters/character.h"

namespace {

TCFont* LoadedFont(const TQelObjRef& font) {
  TFontManager* fonts = RunningActionServices().fonts;
  return fonts && !font.IsNull() ? fonts->FindFont(font) : nullptr;
}

/// The current frame picture of the running animation: by active record for one, else by data.
TPictureIO* CurrentPicture(const TQelObjRef& animation) {
  TRunningAnimations* animations = RunningActionServices().animations;
  if (animation.IsNull() || !animations) return nullptr;
  const TGAnimation* running = animation.GetKey().tableId == eActiveAnimations
                                   ? animations->FindRunningAnimationByActive(animation)
                                   : animations->FindRunningAnimationByData(animation);
  return running ? running->GetCurrentSprite() : nullptr;
}

}  // namespace

TPoint OxFontDimension(const TQelObjRef& font, const char* text) {
  TCFont* loaded = LoadedFont(font);
  if (!loaded || !text) return TPoint();
  TSize size;
  loaded->GetTextSize(FromUTF8(text), size);
  return TPoint(size.width, size.height);
}

void OxFontDraw(const TQelObjRef& font, const char* text, TPoint position, float alpha) {
  TCFont* loaded = LoadedFont(font);
  if (!loaded || !text) return;
  const TMatrix3 identity;
  loaded->DrawText(&identity, FromUTF8(text), 0, &position, -1, false, alpha);
}

int32_t OxFontLineHeight(const TQelObjRef& font) {
  TCFont* loaded = LoadedFont(font);
  return loaded ? loaded->GetLineHeight() : 0;
}

TQelObjRef OxFontCurrent() {
  TFontManager* fonts = RunningActionServices().fonts;
  const TCFont* current = fonts ? fonts->GetCurrentFont() : nullptr;
  return current ? static_cast<const TQelObjRef&>(*current) : TQelObjRef();
}

TQelObjRef OxCharacterCurrentAnimation(const TQelObjRef& character) {
  const TGCharacter* running = FindRunningCharacter(character);
  return running ? running->GetCurrentAnimation() : TQelObjRef();
}

void OxAnimationStart(const TQelObjRef& animation) { OxAnimationStartReversed(animation, false); }

void OxAnimationStartReversed(const TQelObjRef& animation, bool reversed) {
  if (TActionGameControl* control = RunningActionServices().control) control->StartActionAnimation(animation, reversed);
}

void OxAnimationStop(const TQelObjRef& animation) {
  if (TActionGameControl* control = RunningActionServices().control) control->StopActionAnimation(animation);
}

TPoint OxAnimationGetSize(const TQelObjRef& animation) {
  const TPictureIO* picture = CurrentPicture(animation);
  return picture ? TPoint(picture->GetWidth(), picture->GetHeight()) : TPoint();
}

TRect OxAnimationGetInnerSize(const TQelObjRef& animation) {
  const TPictureIO* picture = CurrentPicture(animation);
  const TAtlasSprite* sprite = picture ? picture->GetAtlasSprite() : nullptr;
  if (!sprite || sprite->parts.empty()) return TRect();
  const TAtlasPart& part = *sprite->parts.front();
  return TRect(part.sourceLeft, part.sourceTop, part.sourceRight - part.sourceLeft, part.sourceBottom - part.sourceTop);
}

TSprite OxAnimationGetCurrentSprite(const TQelObjRef& animation) {
  const TPictureIO* picture = CurrentPicture(animation);
  return picture ? TSprite(*picture) : TSprite();
}

void OxActionStart(const TQelObjRef& action) { AddAction(action); }

// A data action's handle stops its running action; matched only by active record, it would
// stop nothing.
void OxActionStop(const TQelObjRef& action) {
  if (!action.IsNull()) StopAction(action, action.GetKey().tableId != eActiveActions);
}

bool OxActionIsRunning(const TQelObjRef& action) { return !action.IsNull() && IsActionRunning(action); }

TQelObjRef OxActionGetActiveAction(const TQelObjRef& action) {
  return action.IsNull() ? TQelObjRef() : GetRunningActiveAction(action);
}
