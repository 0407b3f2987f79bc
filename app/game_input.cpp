// The game control's input: cursor moves and what lies under the cursor, clicks to the dialog,
// the click actions, walking and interactions, and keys and controllers to the Lua handlers,
// the cutscene skip and the key bindings.
#include "app/game_input.h"

#include "actions/running_actions.h"
#include "app/console_input.h"
#include "app/cursor_control.h"
#include "app/engine.h"
#include "app/frame_client.h"
#include "app/game_control.h"
#include "base/log.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "lua/lua_run.h"
#include "scene/characters/character.h"
#include "scene/interaction.h"
#include "scene/interaction_hit.h"
#include "scene/interface.h"
#include "scene/scene.h"
#include "scene/used_item.h"

#include <SDL.h>

namespace {

// The game's action field and walk-setting field of a click kind; 0 where it has none.
struct TClickFields {
  int action;
  int walk;
};

TClickFields ClickFieldsOf(int kind) {
  switch (kind) {
    case kMouseLeftDoubleClick: return {fGameLeftDblClickAction, fGameLeftClickBehaviour};
    case kMouseLeftUp: return {fGameLeftClickAction, fGameLeftClickBehaviour};
    case kMouseLeftHold: return {fGameLeftHoldAction, fGameLeftHoldBehaviour};
    case kMouseRightUp: return {fGameRightClickAction, fGameRightClickBehaviour};
    case kMouseMiddleUp: return {fGameMiddleClickAction, fGameMiddleClickBehaviour};
    case kMouseWheelUp: return {fGameMouseWheelUpAction, 0};
    case kMouseWheelDown: return {fGameMouseWheelDownAction, 0};
    default: return {0, 0};
  }
}

void Interact(const TInteractionState& interaction, EntityId target, int kind) {
  if (target != kNoEntity)
    Interact(interaction.GetContext(), target,
             MakeInteractionEvent(interaction.GetContext(), MouseEventToInteractionKind(kind)));
}

bool IsCurrentTextActive(const TQelObjRef& game) { return game.GetLink(fGameCurrentText).GetBool(fTextActive); }

}  // namespace

TString GetControllerAxisName(int axis) {
  static const wchar_t* const kNames[] = {L"LEFTX", L"LEFTY", L"RIGHTX", L"RIGHTY", L"TRIGGERLEFT", L"TRIGGERRIGHT"};
  return axis >= 0 && axis < 6 ? TString(kNames[axis]) : TString();
}

TPoint ControllerWalkTarget(TPoint position, int speed, float size, TPoint direction) {
  const auto step = [&](int from, int along) {
    const float scaled = static_cast<float>(speed * along) * size;
    return static_cast<int>(static_cast<double>(scaled) * 6.666666666666667e-6 + from);
  };
  return TPoint(step(position.x, direction.x), step(position.y, direction.y));
}

int ControllerAxisPercent(int value) { return value > 0 ? value * 100 / 32767 : value * 100 / 32768; }

bool TGameControl::AreInterfacesHidden() {
  const TQelObjRef game = game_->GetGameObjectRef();
  const TGScene* scene = sceneControl_.GetCurrentScene();
  return game.GetBool(fGameHideInterfaces) || (game.GetBool(fGameAutoHideInterfacesInMenu) && scene && scene->IsMenu());
}

EntityId TGameControl::FindSceneEntityAt(TPoint position) {
  const EntityId root = sceneControl_.GetSceneEntity();
  if (root == kNoEntity) return kNoEntity;
  const EntityId current = currentCharacter_ ? currentCharacter_->GetEntity() : kNoEntity;
  return FindEntityAt(root, position, MakeHitFilter(game_->GetGameObjectRef().GetLink(fGameActiveCommand), current));
}

void TGameControl::OnMouseMove(TPoint position) {
  GetCursorControl().SetPosition(position.x, position.y);
  cursor_ = position;
  lastCursor_ = position;
  if (!GetCursorControl().interaction) return;
  if (!GetCurrentDialog().IsNull()) {
    dialogBox_.UpdateHover(position);
    return;
  }
  if (OfferToTextPanes(kMouseMove, position)) return;
  const TQelObjList previous = objectsUnderCursor_;
  objectsUnderCursor_.Clear();
  if (!AreInterfacesHidden())
    for (TGInterface* interface : GetVisibleInterfaces()) {
      if (!interface->ContainsPoint(position)) continue;
      if (objectsUnderCursor_.IsEmpty()) GetInteraction().SetHoverEntity(interface->HitTest(position));
      objectsUnderCursor_.PushBack(interface->Get());
    }
  if (objectsUnderCursor_.IsEmpty() && !GetEngine().pauseEngineUpdate) GetInteraction().SetHoverEntity(FindSceneEntityAt(position));
  for (TQuenvalineObject* left : previous) {
    bool still = false;
    for (TQuenvalineObject* now : objectsUnderCursor_) still = still || now == left;
    if (!still) AddAction(TQelObjRef(left).GetLink(fInterfaceLeaveAction));
  }
}

void TGameControl::OnMouseButton(TPoint position, int kind) {
  // While the game takes no input a click only skips the current text.
  if (!GetCursorControl().interaction) {
    if (kind == kMouseLeftDoubleClick || kind == kMouseLeftUp) SkipCurrentText();
    return;
  }
  if (!GetCurrentDialog().IsNull()) {
    if (kind == kMouseLeftDoubleClick || kind == kMouseLeftUp) dialogBox_.OnClick();
    if (kind == kMouseWheelUp || kind == kMouseWheelDown) dialogBox_.OnWheel(kind);
    return;
  }
  const TQelObjRef game = game_->GetGameObjectRef();
  TQelObjRef character = game.GetLink(fGameCurrentCharacter);
  const int lock = game.GetInt(fGameDisableInteractionDuringAnim);
  const int state = character.GetInt(fCharacterAnimState);
  if ((lock == eDisableInteractionAlways && (state == eCharacterAnim || state == eRandomAnim)) ||
      (lock == eDisableInteractionCharacterAnim && state == eCharacterAnim))
    return;

  const EntityId target = GetInteraction().GetHoverEntity();
  const TClickFields fields = ClickFieldsOf(kind);
  const bool walk = fields.walk != 0 && game.GetInt(fields.walk) == eMouseActionBehaviourSendCharacterToCursor;
  if (kind == kMouseRightUp && GetCursorControl().HasTempCursor()) {
    ClearUsedItem(true);
  } else if (fields.action != 0) {
    AddAction(game.GetLink(fields.action));
  }
  if (kind == kMouseRightUp || kind == kMouseMiddleUp) Interact(GetInteraction(), target, kind);
  if (kind == kMouseWheelUp || kind == kMouseWheelDown) {
    Interact(GetInteraction(), target, kind);
    return;
  }

  TGScene* scene = sceneControl_.GetCurrentScene();
  if (scene && scene->IsMenu()) scene->SelectSavegameAt(position);
  const EntityId root = sceneControl_.GetSceneEntity();
  const TPoint walkTarget = root == kNoEntity ? position : ScreenToScene(root, position);
  const bool onScene = !character.IsNull() && character.GetLink(fCharacterScene) == sceneControl_.GetCurrentSceneData();
  const bool overInterface = !objectsUnderCursor_.IsEmpty();
  const bool paused = GetEngine().pauseEngineUpdate;
  if (target == kNoEntity && !overInterface && !paused && walk && onScene)
    character.SetPoint(fCharacterDestination, walkTarget, smAlways);
  if (!overInterface && target != kNoEntity && GetInteraction().IsHoverWalkable()) {
    if (!paused && onScene) character.SetPoint(fCharacterDestination, walkTarget, smAlways);
    return;
  }
  Interact(GetInteraction(), target, kind);
}

void TGameControl::OnMouseHolding(TPoint) {
  if (GetCursorControl().interaction) AddAction(game_->GetGameObjectRef().GetLink(fGameLeftHoldingAction));
}

void TGameControl::RefreshMousePosition() {
  if (lastCursor_ != TPoint(-1, -1)) OnMouseMove(lastCursor_);
}

bool TGameControl::CallKeyHandlers(int kind, const TString& text, int key, int modifiers, bool value) {
  const TString name = kind == kKeyTextInput || kind == kControllerAxis ? text : FromUTF8(SDL_GetKeyName(key));
  for (const TString& handler : GetLuaHandlers().GetKeyEventHandlers()) {
    SetCurrentHookName(L"KeyEventHandler");
    TCommandValue kindValue, textValue, keyValue, modifiersValue, valueValue, result;
    kindValue.SetInt(kind);
    textValue.SetString(name);
    keyValue.SetInt(key);
    modifiersValue.SetInt(modifiers);
    valueValue.SetBool(value);
    result.SetKind(cvBool);
    if (CallLuaHook(ToUTF8(handler), {&kindValue, &textValue, &keyValue, &modifiersValue, &valueValue}, {&result}) &&
        result.GetBool())
      return true;
  }
  return false;
}

const TKeyBinding* TGameControl::FindKeyBinding(int kind, int key) const {
  for (const TKeyBinding& binding : keyBindings_)
    if (binding.keyCode == key && binding.eventKind == kind) return &binding;
  return nullptr;
}

void TGameControl::KeyEventHandler(int kind, const TString& text, int key, int modifiers, bool value) {
  if (console_ && console_->HandleInput(kind, text, key, modifiers)) return;
  if (CallKeyHandlers(kind, text, key, modifiers, value)) return;
  if (sceneControl_.IsInTransition() || IsMoviePlaying()) return;
  const TQelObjRef game = game_->GetGameObjectRef();
  if (game.GetLink(fGameCutsceneAction).IsNull()) {
    if (!game.GetBool(fGameHideCursor)) {
      RunKeyBinding(kind, key);
      return;
    }
  } else if (kind == kKeyUp && key == SDLK_ESCAPE) {
    SkipCutscene();
    return;
  }
  // While the game takes no input, only a text-skipping binding passes, and only over a text.
  if (!game.GetBool(fGameAlwaysAllowSkipText)) return;
  const TKeyBinding* binding = FindKeyBinding(kind, key);
  if (binding && binding->skipsText && IsCurrentTextActive(game)) AddAction(binding->action);
}

void TGameControl::RunKeyBinding(int kind, int key) {
  const TKeyBinding* binding = FindKeyBinding(kind, key);
  if (!binding) return;
  const TQelObjRef game = game_->GetGameObjectRef();
  if (binding->skipsText ||
      ((game.GetBool(fGameExecuteActionsDuringDialog) || GetCurrentDialog().IsNull()) && !IsCurrentTextActive(game)))
    AddAction(binding->action);
}

void TGameControl::OnControllerButtonDown(int controller, int button) {
  KeyEventHandler(kControllerKeyDown, TString(), ControllerButtonKeyCode(button), controller, false);
}

void TGameControl::OnControllerButtonUp(int controller, int button) {
  KeyEventHandler(kControllerKeyUp, TString(), ControllerButtonKeyCode(button), controller, false);
}

void TGameControl::WalkByController(TPoint direction) {
  if (!currentCharacter_) return;
  const TQelObjRef& character = *currentCharacter_;
  const TPoint target = ControllerWalkTarget(character.GetPoint(fCharacterPosition),
                                             character.GetLink(fCharacterCurrentOutfit).GetInt(fOutfitCharacterSpeed),
                                             character.GetFloat(fCharacterSize), direction);
  currentCharacter_->SetDirectSteering(true);
  currentCharacter_->WalkTo(target, false, true, true);
}

void TGameControl::OnControllerAxis(int controller, int axis, int value) {
  const TString name = GetControllerAxisName(axis);
  if (!name.empty()) KeyEventHandler(kControllerAxis, name, ControllerAxisPercent(value), controller, false);
}
