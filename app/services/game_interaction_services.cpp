// What the interaction evaluation, the interfaces, the frame's stages and the field reactions
// ask of the game control.
#include "app/services/game_interaction_services.h"

#include "app/cursor_control.h"
#include "app/game_control.h"
#include "assets/fonts/fontmanager.h"
#include "assets/fonts/gamefont.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "data/game/text_language.h"
#include "scene/characters/character.h"
#include "scene/interface.h"
#include "scene/used_item.h"

// Answers four groups of callers from one game control: interaction evaluation, interfaces, frame
// stages and field reactions. Most calls go straight to the control or to a part of it, such as
// the cursor control, interaction, roster or font manager. The rest do a little work first:
// picking the entity under the cursor, calling a Lua hook for the action text, or selecting a font
// before measuring or drawing. Nothing is cached, so each answer reflects the control's state at
// the time of the call.
TQuenvalineObject* TGameInteractionServices::GetGameObject() { return control_.GetGameObject().Get(); }

TGScene* TGameInteractionServices::GetCurrentScene() { return control_.GetSceneControl()->GetCurrentScene(); }

TGCharacter* TGameInteractionServices::GetCurrentCharacter() { return control_.GetCurrentCharacter(); }

std::vector<TGInterface*> TGameInteractionServices::GetRunningInterfaces() { return control_.ListInterfaces(); }

void TGameInteractionServices::SetTempItemCursor(const TQelObjRef& item) {
  control_.GetCursorControl().SetTempCursor(item);
}

void TGameInteractionServices::ClearTempCursor() {
  // The cursor control is told whether something interactive is hovered at this moment, as it is
  // given no other hint about what lies under the pointer.
  control_.GetCursorControl().ClearTempCursor(control_.GetInteraction().IsHoverInteractive());
}

TPoint TGameInteractionServices::GetCursorPosition() { return control_.GetCursorPosition(); }

// As the mouse-move handler looks: the visible interfaces first, then the scene.
EntityId TGameInteractionServices::FindEntityAtCursor() {
  // Read once, so that the interfaces and the scene are tested against the same point.
  const TPoint cursor = control_.GetCursorPosition();
  if (!control_.AreInterfacesHidden())
    for (TGInterface* interface : control_.GetVisibleInterfaces())
      if (interface->ContainsPoint(cursor)) return interface->HitTest(cursor);
  // Reached when interfaces are hidden or none contains the cursor. The first interface that does
  // contain it decides the answer, even if its hit test finds no entity, so a click does not fall
  // through to the scene behind.
  return control_.FindSceneEntityAt(cursor);
}

EntityId TGameInteractionServices::FindEntityForObject(const TQelObjRef& object) {
  return control_.GetObjectEntity(object);
}

bool TGameInteractionServices::CallActionTextHook(const TString& function, const TPoint& cursor, TString& text) {
  TCommandValue point, answer;
  point.SetPoint(cursor);
  // The expected kind is set before the call, because the hook receives this value as the place
  // for its result.
  answer.SetKind(cvString);
  // On failure text keeps what the caller had in it.
  if (!CallLuaHook(ToUTF8(function), {&point}, {&answer})) return false;
  text = answer.GetString();
  return true;
}

void TGameInteractionServices::NotifyBehaviours(EntityId entity, const TBehaviourMouseEvent& event) {
  control_.NotifyEntityBehaviours(entity, event);
}

void TGameInteractionServices::UpdateInterfaces(TGInterface* interface, bool placePointer) {
  control_.UpdateInterfaces(placePointer, interface);
}

TQelObjRef TGameInteractionServices::GetCurrentCharacterData() { return control_.GetCurrentCharacterData(); }

TString TGameInteractionServices::GetActionText() { return control_.GetInteraction().GetActionText(); }

int32_t TGameInteractionServices::MeasureText(const TQelObjRef& font, const TString& text) {
  TFontManager& fonts = control_.GetFontManager();
  // Measuring takes no font argument and works on the selected one, so the selection must come
  // first. It also stays in force after this call.
  fonts.SelectFont(font, false);
  TSize size;
  fonts.GetTextSize(text, size);
  return size.width;
}

void TGameInteractionServices::DrawText(const TQelObjRef& font, const TString& text, const TMatrix3& transform,
                                        const TPoint& at, float opacity) {
  TFontManager& fonts = control_.GetFontManager();
  // As in measuring, the font is chosen through the manager's shared selection, so no other
  // selection may come between this line and the draw.
  fonts.SelectFont(font, false);
  fonts.DrawText(&transform, text, eAlignLeft, &at, false, opacity);
}

void TGameInteractionServices::UpdateCharacters(int32_t frameMs) {
  for (const auto& character : control_.GetRoster().GetAll()) character->Update(frameMs);
}

bool TGameInteractionServices::IsDialogChoiceHighlighted() {
  // An open dialog is required as well as a hovered entry, and the dialog box is not asked at all
  // while no dialog is open.
  return !control_.GetCurrentDialog().IsNull() && control_.GetDialogBox().HasHoveredEntry();
}

bool TGameInteractionServices::HasInteractionTarget() { return control_.GetInteraction().IsHoverInteractive(); }

void TGameInteractionServices::SetTextLanguage(const TQelObjRef& language) { SetCurrentTextLanguage(language); }

void TGameInteractionServices::SetSpeechLanguage(const TQelObjRef& language) { SetCurrentSpeechLanguage(language); }

// The object passed in is ignored: the interaction looks up its saved object by itself.
void TGameInteractionServices::UpdateSavedObjectOwner(const TQelObjRef&) {
  control_.GetInteraction().ResolveSavedObject();
}

// The leading colons are needed: inside the class the member of the same name hides the free
// function, and this call with three arguments would not compile. The free function gets this
// object as its way back to the game.
void TGameInteractionServices::SetUsedItem(const TQelObjRef& item, bool picked) { ::SetUsedItem(this, item, picked); }

void TGameInteractionServices::ClearUsedItem() { ::ClearUsedItem(this, false); }

// The form without arguments, for the frame stages: no particular interface is named and the
// pointer is not placed.
void TGameInteractionServices::UpdateInterfaces() { control_.UpdateInterfaces(false, nullptr); }
