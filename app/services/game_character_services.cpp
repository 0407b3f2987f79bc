// What the running characters ask of the game control.
#include "app/services/game_character_services.h"

#include "app/game_control.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "data/game/game_fields.h"
#include "scene/characters/character.h"
#include "scene/interaction.h"
#include "scene/interface.h"
#include "scene/scene.h"

// Passes requests from running characters on to the game control and the parts reached through it.
// Most methods forward straight to the control, its interaction context, texts, scene control or
// scroller, while the direction hook goes to Lua and brings an integer back. Besides the control,
// the only state kept here is the interface list handed out by reference.
bool TGameCharacterServices::IsTextIdle() { return control_.IsTextIdle(); }

bool TGameCharacterServices::IsCharacterTalking(const TQelObjRef& character) {
  return control_.IsCharacterTalking(character);
}

void TGameCharacterServices::ActionAreaEvent(bool enter, const TQelObjRef& area, const TQelObjRef& character) {
  control_.ActionAreaEvent(enter, area, character);
}

// The leading :: in the body picks the free function, which the member of the same name would
// otherwise hide.
void TGameCharacterServices::OnCharacterReachedTarget(TGCharacter* character, const TQelObjRef& object) {
  ::OnCharacterReachedTarget(control_.GetInteraction().GetContext(), character, object);
}

void TGameCharacterServices::RunDestinationInteraction(EntityId target) {
  ::RunDestinationInteraction(control_.GetInteraction().GetContext(), target);
}

void TGameCharacterServices::ShowCharacterText(TGCharacter* character, const TQelObjRef& text, int32_t alignment) {
  control_.GetTexts().RemoveCharacterTexts(text, character, alignment, TQelObjRef(), TPoint());
}

void TGameCharacterServices::StoreDestinationInteraction(TGCharacter*, int32_t kind) {
  ::StoreDestinationInteraction(control_.GetInteraction().GetContext(), kind);
}

const std::vector<TGInterface*>& TGameCharacterServices::GetInterfaces() {
  // The list is stored in a member because the caller gets a reference, which a local could not
  // outlive. Each call refills it, so iterators from an earlier call must not be used afterwards.
  interfaces_ = control_.ListInterfaces();
  return interfaces_;
}

void TGameCharacterServices::RefreshInterfaceLayout() { control_.UpdateInterfaces(false, nullptr); }

void TGameCharacterServices::ChangeSceneWithCharacter(const TQelObjRef& scene, int32_t) {
  control_.GetSceneControl()->ChangeScene(scene, true, false);
}

void TGameCharacterServices::MoveCharacterToScene(TGCharacter* character, const TQelObjRef& scene,
                                                  const TPoint& position, int32_t direction) {
  // Without a current scene the request is dropped.
  if (TGScene* current = control_.GetSceneControl()->GetCurrentScene())
    current->SetCharacterPosition(character, scene, position, direction);
}

void TGameCharacterServices::ScrollToCharacter(TGCharacter* character) { control_.GetScroller().RetargetScroll(*character); }

bool TGameCharacterServices::CallDirectionHook(const TString& function, const TQelObjRef& character, int32_t type,
                                               int32_t direction, int32_t& result) {
  TCommandValue characterValue, typeValue, directionValue, answer;
  characterValue.SetObject(character);
  typeValue.SetInt(type);
  directionValue.SetInt(direction);
  // The answer is given its integer kind before the call, as it is read back with GetInt.
  answer.SetKind(cvInt);
  // When the hook call fails, result keeps the value the caller gave it.
  if (!CallLuaHook(ToUTF8(function), {&characterValue, &typeValue, &directionValue}, {&answer})) return false;
  result = answer.GetInt();
  return true;
}
