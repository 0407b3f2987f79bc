// The game control's input: cursor moves and what lies under the cursor, clicks to the dialog,
// the click actions, walking and interactions, and keys and controllers past the console.
#include "app/game_input.h"

#include "actions/running_actions.h"
#include "app/behaviour_events.h"
#include "app/console_input.h"
#include "app/cursor_control.h"
#include "app/engine.h"
#include "app/frame_client.h"
#include "app/game_control.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "scene/characters/character.h"
#include "scene/interaction.h"
#include "scene/interaction_hit.h"
#include "scene/interface.h"
#include "scene/scene.h"
#include "scene/used_item.h"

namespace {

// The game's action field and walk-setting field of a click kind; 0 where it has none.
struct TClickFields {
  int action;
  // Zero means the click never sends the character anywhere; otherwise the field is compared with
  // eMouseActionBehaviourSendCharacterToCursor.
  int walk;
};

// A double click has its own action but shares the single click's walk setting. Wheel turns have
// an action and no walk setting, and a kind not listed, such as eEvtMouseMove, gets neither.
TClickFields ClickFieldsOf(int kind) {
  switch (kind) {
    case eEvtMouseLeftButtonDoubleClick: return {fGameLeftDblClickAction, fGameLeftClickBehaviour};
    case eEvtMouseLeftButtonUp: return {fGameLeftClickAction, fGameLeftClickBehaviour};
    case eEvtMouseLeftButtonHold: return {fGameLeftHoldAction, fGameLeftHoldBehaviour};
    case eEvtMouseRightButtonUp: return {fGameRightClickAction, fGameRightClickBehaviour};
    case eEvtMouseMiddleButtonUp: return {fGameMiddleClickAction, fGameMiddleClickBehaviour};
    case eEvtMouseWheelUp: return {fGameMouseWheelUpAction, 0};
    case eEvtMouseWheelDown: return {fGameMouseWheelDownAction, 0};
    default: return {0, 0};
  }
}

// Callers pass the hover entity unchecked: with nothing under the cursor it is kNoEntity and the
// call does nothing.
void Interact(const TInteractionState& interaction, EntityId target, int kind) {
  if (target != kNoEntity)
    Interact(interaction.GetContext(), target,
             MakeInteractionEvent(interaction.GetContext(), MouseEventToInteractionKind(kind)));
}

}  // namespace

TString GetControllerAxisName(int axis) {
  static const wchar_t* const kNames[] = {L"LEFTX", L"LEFTY", L"RIGHTX", L"RIGHTY", L"TRIGGERLEFT", L"TRIGGERRIGHT"};
  return axis >= 0 && axis < 6 ? TString(kNames[axis]) : TString();
}

// Both axes are worked out alike. From x = 400 with speed 150, size 100 and direction 100, 150 *
// 100 * 100 is 1500000, which the factor turns into 10 pixels, so the target is x = 410; at size
// 50 it is 405. The fraction is dropped only after the start position is added.
TPoint ControllerWalkTarget(TPoint position, int speed, float size, TPoint direction) {
  const auto step = [&](int from, int along) {
    const float scaled = static_cast<float>(speed * along) * size;
    return static_cast<int>(static_cast<double>(scaled) * 6.666666666666667e-6 + from);
  };
  return TPoint(step(position.x, direction.x), step(position.y, direction.y));
}

// Each side is divided by its own limit because the range is lopsided: 32767 gives 100 and -32768
// gives -100. The division cuts towards zero, so 16384 gives 50 and a slight tilt of 300 gives 0.
int ControllerAxisPercent(int value) { return value > 0 ? value * 100 / 32767 : value * 100 / 32768; }

bool TGameControl::AreInterfacesHidden() {
  const TQelObjRef game = game_->GetGameObjectRef();
  const TGScene* scene = sceneControl_.GetCurrentScene();
  return game.GetBool(fGameHideInterfaces) || (game.GetBool(fGameAutoHideInterfacesInMenu) && scene && scene->IsMenu());
}

EntityId TGameControl::FindSceneEntityAt(TPoint position) {
  const EntityId root = sceneControl_.GetSceneEntity();
  if (root == kNoEntity) return kNoEntity;
  const EntityId current = GetCurrentCharacter() ? GetCurrentCharacter()->GetEntity() : kNoEntity;
  // The active command and the current character go into the hit filter, so the same point may
  // give another entity once either has changed.
  return FindEntityAt(GetEntityRegistry(), root, position,
                      MakeHitFilter(game_->GetGameObjectRef().GetLink(fGameActiveCommand), current),
                      GetInteraction().GetContext().animationPictures);
}

void TGameControl::OnMouseMove(TPoint position) {
  // The position is stored before the interaction check, so that MainLoop and RefreshMousePosition
  // can replay it once input is back.
  GetCursorControl().SetPosition(position.x, position.y);
  cursor_ = position;
  lastCursor_ = position;
  if (!GetCursorControl().interaction) return;
  if (!GetCurrentDialog().IsNull()) {
    dialogBox_.UpdateHover(position);
    return;
  }
  if (OfferToTextPanes(eEvtMouseMove, position)) return;
  // The old list is copied before it is rebuilt: the comparison at the end needs both to find the
  // interfaces the cursor has left. The early returns above keep the list, so a leave action is
  // then put off until a later move gets this far.
  const TQelObjList previous = objectsUnderCursor_;
  objectsUnderCursor_.Clear();
  if (!AreInterfacesHidden())
    for (TGInterface* interface : GetVisibleInterfaces()) {
      if (!interface->ContainsPoint(position)) continue;
      // Only the first interface in the visible list that contains the point is hit-tested for the
      // hover entity. Others beneath the same point are still listed, so they get their leave
      // action too.
      if (objectsUnderCursor_.IsEmpty()) GetInteraction().SetHoverEntity(interface->HitTest(position));
      objectsUnderCursor_.PushBack(interface->Get());
    }
  // The scene is searched only when no interface covers the point, so interfaces take precedence
  // over it. While the engine update is paused it isn't searched at all, and the hover entity
  // stays as it was.
  if (objectsUnderCursor_.IsEmpty() && !GetEngine().pauseEngineUpdate) GetInteraction().SetHoverEntity(FindSceneEntityAt(position));
  // An interface listed on the last move and missing now gets its leave action. Hiding the
  // interfaces empties the new list, so the next move counts as leaving all those that were
  // listed.
  for (TQuenvalineObject* left : previous) {
    bool still = false;
    for (TQuenvalineObject* now : objectsUnderCursor_) still = still || now == left;
    if (!still) GetSession().actions.AddAction(TQelObjRef(left).GetLink(fInterfaceLeaveAction));
  }
}

void TGameControl::OnMouseButton(TPoint position, int kind) {
  // While the game takes no input a click only skips the current text.
  if (!GetCursorControl().interaction) {
    if (kind == eEvtMouseLeftButtonDoubleClick || kind == eEvtMouseLeftButtonUp) SkipCurrentText();
    return;
  }
  if (!GetCurrentDialog().IsNull()) {
    if (kind == eEvtMouseLeftButtonDoubleClick || kind == eEvtMouseLeftButtonUp) dialogBox_.OnClick();
    if (kind == eEvtMouseWheelUp || kind == eEvtMouseWheelDown) dialogBox_.OnWheel(kind);
    return;
  }
  const TQelObjRef game = game_->GetGameObjectRef();
  TQelObjRef character = game.GetLink(fGameCurrentCharacter);
  const int lock = game.GetInt(fGameDisableInteractionDuringAnim);
  const int state = character.GetInt(fCharacterAnimState);
  // The first setting blocks clicks in both animation states, the second only in eCharacterAnim:
  // during eRandomAnim a click ends here under eDisableInteractionAlways and goes on under
  // eDisableInteractionCharacterAnim.
  if ((lock == eDisableInteractionAlways && (state == eCharacterAnim || state == eRandomAnim)) ||
      (lock == eDisableInteractionCharacterAnim && state == eCharacterAnim))
    return;

  // Taken before the used item is cleared or an action queued, so the whole click works on one
  // target.
  const EntityId target = GetInteraction().GetHoverEntity();
  const TClickFields fields = ClickFieldsOf(kind);
  const bool walk = fields.walk != 0 && game.GetInt(fields.walk) == eMouseActionBehaviourSendCharacterToCursor;
  // A right click with a temporary cursor puts the used item away in place of queueing the game's
  // right-click action.
  if (kind == eEvtMouseRightButtonUp && GetCursorControl().HasTempCursor()) {
    ClearUsedItem(GetInteraction().GetContext().host, true);
  } else if (fields.action != 0) {
    GetSession().actions.AddAction(game.GetLink(fields.action));
  }
  if (kind == eEvtMouseRightButtonUp || kind == eEvtMouseMiddleButtonUp) Interact(GetInteraction(), target, kind);
  if (kind == eEvtMouseWheelUp || kind == eEvtMouseWheelDown) {
    Interact(GetInteraction(), target, kind);
    return;
  }

  TGScene* scene = sceneControl_.GetCurrentScene();
  if (scene && scene->IsMenu()) scene->SelectSavegameAt(position);
  const EntityId root = sceneControl_.GetSceneEntity();
  // The click is in screen coordinates, the destination in scene coordinates; without a scene
  // entity there is nothing to convert by and the position is used as it is.
  const TPoint walkTarget = root == kNoEntity ? position : ScreenToScene(GetEntityRegistry(), root, position);
  // The current character may stand in another scene than the one shown; a walk target from this
  // scene would mean nothing there.
  const bool onScene = !character.IsNull() && character.GetLink(fCharacterScene) == sceneControl_.GetCurrentSceneData();
  const bool overInterface = !objectsUnderCursor_.IsEmpty();
  const bool paused = GetEngine().pauseEngineUpdate;
  if (target == kNoEntity && !overInterface && !paused && walk && onScene)
    character.SetPoint(fCharacterDestination, walkTarget, smAlways);
  // A walkable entity takes the click as a walk order whatever the walk setting says, and the
  // Interact at the end isn't reached. While paused, or with the character in another scene, the
  // click is used up without a walk.
  if (!overInterface && target != kNoEntity && GetInteraction().IsHoverWalkable()) {
    if (!paused && onScene) character.SetPoint(fCharacterDestination, walkTarget, smAlways);
    return;
  }
  Interact(GetInteraction(), target, kind);
}

void TGameControl::OnMouseHolding(TPoint) {
  if (GetCursorControl().interaction)
    GetSession().actions.AddAction(game_->GetGameObjectRef().GetLink(fGameLeftHoldingAction));
}

void TGameControl::RefreshMousePosition() {
  // InitGame sets (-1, -1) for a cursor that hasn't been seen yet, so there is nothing to replay
  // until the first move.
  if (lastCursor_ != TPoint(-1, -1)) OnMouseMove(lastCursor_);
}

void TGameControl::KeyEventHandler(int kind, const TString& text, int key, int modifiers, bool value) {
  // The console comes first: input it takes reaches neither the behaviours nor the key bindings.
  if (console_ && console_->HandleInput(kind, text, key, modifiers)) return;
  if (kind == eEvtKeyDown || kind == eEvtKeyUp || kind == eEvtKeyTextInput) {
    const TScriptKeyEvent event = ScriptKeyEvent(kind, text, key, modifiers);
    GetGameBehaviours().ForEach([&](TCountedBehaviour& behaviour) { behaviour.KeyboardEvent(event); });
  }
  keys_.HandleKey(kind, text, key, modifiers, value);
}

void TGameControl::TellControllerEvent(const TScriptControllerEvent& event) {
  GetGameBehaviours().ForEach([&](TCountedBehaviour& behaviour) { behaviour.ControllerEvent(event); });
}

void TGameControl::OnControllerButtonDown(int controller, int button) {
  // Behaviours are told before KeyEventHandler, so they hear of the button even when the console
  // takes it. As a key, button 0 has code 1000001, and the controller's number travels in the
  // modifiers argument.
  TellControllerEvent(ScriptControllerButton(true, button));
  KeyEventHandler(eEvtControllerKeyDown, TString(), ControllerButtonKeyCode(button), controller, false);
}

void TGameControl::OnControllerButtonUp(int controller, int button) {
  TellControllerEvent(ScriptControllerButton(false, button));
  KeyEventHandler(eEvtControllerKeyUp, TString(), ControllerButtonKeyCode(button), controller, false);
}

void TGameControl::WalkByController(TPoint direction) {
  THCharacter* current = GetCurrentCharacter();
  if (!current) return;
  const TQelObjRef& character = *current;
  // The target lies just ahead of the present position, so a held stick has to call this again and
  // again to keep the character walking.
  const TPoint target = ControllerWalkTarget(character.GetPoint(fCharacterPosition),
                                             character.GetLink(fCharacterCurrentOutfit).GetInt(fOutfitCharacterSpeed),
                                             character.GetFloat(fCharacterSize), direction);
  current->SetDirectSteering(true);
  current->WalkTo(target, false, true, true);
}

void TGameControl::OnControllerAxis(int controller, int axis, int value) {
  TellControllerEvent(ScriptControllerAxis(axis, value));
  const TString name = GetControllerAxisName(axis);
  // An axis beyond the six named ones has an empty name and ends here: the behaviours have been
  // told of it, the key handlers aren't.
  if (!name.empty()) KeyEventHandler(eEvtControllerAxis, name, ControllerAxisPercent(value), controller, false);
}
