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
  TRunningActions* actions = GetNativeActions();
  // The fonts belong to the running game's services, so no game means no font. Callers need to
  // test only the result, which is null for an empty reference too.
  return actions && !font.IsNull() ? actions->GetServices().fonts.FindFont(font) : nullptr;
}

/// The current frame picture of the running animation: by active record for one, else by data.
TPictureIO* CurrentPicture(const TQelObjRef& animation) {
  TRunningActions* actions = GetNativeActions();
  // Both tests come before the services are touched, since these can be reached only through the
  // running actions.
  if (animation.IsNull() || !actions) return nullptr;
  TRunningAnimations* animations = &actions->GetServices().animations;
  // A handle may name either an active record or the animation's data, and each kind has its own
  // lookup. The table id in its key tells them apart.
  const TGAnimation* running = animation.GetKey().tableId == eActiveAnimations
                                   ? animations->FindRunningAnimationByActive(animation)
                                   : animations->FindRunningAnimationByData(animation);
  // Also null when the animation runs but has no current picture, so callers treat both cases
  // alike.
  return running ? running->GetCurrentSprite() : nullptr;
}

}  // namespace

TPoint OxFontDimension(const TQelObjRef& font, const char* text) {
  TCFont* loaded = LoadedFont(font);
  // The text must be tested before FromUTF8 converts it; a missing font or null text measures as
  // the default point.
  if (!loaded || !text) return TPoint();
  TSize size;
  loaded->GetTextSize(FromUTF8(text), size);
  return TPoint(size.width, size.height);
}

void OxFontDraw(const TQelObjRef& font, const char* text, TPoint position, float alpha) {
  TCFont* loaded = LoadedFont(font);
  if (!loaded || !text) return;
  const TMatrix3 identity;
  // The position is this function's own copy, so passing its address cannot change the caller's
  // point.
  loaded->DrawText(&identity, FromUTF8(text), 0, &position, -1, false, alpha);
}

int32_t OxFontLineHeight(const TQelObjRef& font) {
  TCFont* loaded = LoadedFont(font);
  return loaded ? loaded->GetLineHeight() : 0;
}

TQelObjRef OxFontCurrent() {
  TRunningActions* actions = GetNativeActions();
  const TCFont* current = actions ? actions->GetServices().fonts.GetCurrentFont() : nullptr;
  // The cast picks out the font's object reference, and the return copies just that, not the font.
  return current ? static_cast<const TQelObjRef&>(*current) : TQelObjRef();
}

TQelObjRef OxCharacterCurrentAnimation(const TQelObjRef& character) {
  TRunningActions* actions = GetNativeActions();
  // A character that is not running gives an empty reference, the same result as having no game.
  const TGCharacter* running = actions ? FindRunningCharacter(actions->GetServices(), character) : nullptr;
  return running ? running->GetCurrentAnimation() : TQelObjRef();
}

TPoint OxCharacterTextPosition(const TQelObjRef& character) {
  TRunningActions* actions = GetNativeActions();
  return actions ? GetCharacterTextPosition(actions->GetServices(), character) : TPoint();
}

void OxAnimationStart(const TQelObjRef& animation) { OxAnimationStartReversed(animation, false); }

void OxAnimationStartReversed(const TQelObjRef& animation, bool reversed) {
  if (TRunningActions* actions = GetNativeActions())
    actions->GetServices().control.StartActionAnimation(animation, reversed);
}

void OxAnimationStop(const TQelObjRef& animation) {
  if (TRunningActions* actions = GetNativeActions()) actions->GetServices().control.StopActionAnimation(animation);
}

TPoint OxAnimationGetSize(const TQelObjRef& animation) {
  const TPictureIO* picture = CurrentPicture(animation);
  // This is the size of the frame shown now, so it can change while the animation plays.
  return picture ? TPoint(picture->GetWidth(), picture->GetHeight()) : TPoint();
}

TRect OxAnimationGetInnerSize(const TQelObjRef& animation) {
  const TPictureIO* picture = CurrentPicture(animation);
  const TAtlasSprite* sprite = picture ? picture->GetAtlasSprite() : nullptr;
  // The empty test guards front(), which is undefined on an empty list.
  if (!sprite || sprite->parts.empty()) return TRect();
  const TAtlasPart& part = *sprite->parts.front();
  // Only the first part is measured. Its edges become a position and a size: left 10, top 20,
  // right 74, bottom 52 give the rectangle 10, 20, 64, 32.
  return TRect(part.sourceLeft, part.sourceTop, part.sourceRight - part.sourceLeft, part.sourceBottom - part.sourceTop);
}

TSprite OxAnimationGetCurrentSprite(const TQelObjRef& animation) {
  const TPictureIO* picture = CurrentPicture(animation);
  // The sprite is built from the frame current at this call; a script that wants the next frame
  // must ask again.
  return picture ? TSprite(*picture) : TSprite();
}

void OxActionStart(const TQelObjRef& action) {
  if (TRunningActions* actions = GetNativeActions()) actions->AddAction(action);
}

// A data action's handle stops its running action; matched only by active record, it would
// stop nothing.
void OxActionStop(const TQelObjRef& action) {
  TRunningActions* actions = GetNativeActions();
  // The flag is false only for a handle from the active actions table and true for one from any
  // other table. An empty handle is refused first, before its key is read.
  if (actions && !action.IsNull()) actions->StopAction(action, action.GetKey().tableId != eActiveActions);
}

bool OxActionIsRunning(const TQelObjRef& action) {
  TRunningActions* actions = GetNativeActions();
  // The order of the tests matters: the running actions are asked only when a game runs and the
  // handle is not empty.
  return actions && !action.IsNull() && actions->IsActionRunning(action);
}

TQelObjRef OxActionGetActiveAction(const TQelObjRef& action) {
  TRunningActions* actions = GetNativeActions();
  // Lets a script go from an action's handle to its active record, the kind of handle OxActionStop
  // passes on with a false flag.
  return actions && !action.IsNull() ? actions->GetRunningActiveAction(action) : TQelObjRef();
}
