// The master control's routing of pointer events: the game's behaviours and the Lua mouse
// handlers hear every one; while no movie plays the game control, the Lua text panels and the
// behaviours of the scene and of what lies under the cursor hear them next.
#include "app/frame_client.h"
#include "app/master_control.h"
#include "app/scene_control.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "ecs/entity_registry.h"
#include "lua/lua_run.h"
#include "lua/text_scroll_pane.h"
#include "scene/button.h"
#include "scene/characters/character.h"
#include "scene/interaction_services.h"
#include "scene/interface.h"
#include "scene/interface_services.h"
#include "scene/objects/object.h"
#include "scene/scene.h"

#include <algorithm>
#include <memory>

namespace {

// What the game's behaviours are told of a kind: (event type, button).
TScriptMouseEvent GameBehaviourEvent(int kind, TPoint position) {
  // An event whose kind has no case below goes out as kScriptMouseOut with button 0. The position
  // is filled in here for the cases that change only the type.
  TScriptMouseEvent event{kScriptMouseOut, position.x, position.y, 0};
  switch (kind) {
    case eEvtMouseMove: event.type = kScriptMouseMove; break;
    case eEvtMouseLeftButtonDoubleClick: event.type = kScriptMouseDouble; break;
    case eEvtMouseLeftButtonDown: event.type = kScriptMouseDown; break;
    case eEvtMouseLeftButtonUp:
    case eEvtMouseLeftButtonHold: event.type = kScriptMouseUp; break;
    case eEvtMouseRightButtonUp: event = {kScriptMouseDown, position.x, position.y, 1}; break;
    case eEvtMouseMiddleButtonUp: event = {kScriptMouseUp, position.x, position.y, 1}; break;
    case eEvtMouseWheelUp: event.type = kScriptWheelUp; break;
    case eEvtMouseWheelDown: event.type = kScriptWheelDown; break;
    default: break;
  }
  return event;
}

// What the behaviours of the scene and of what lies under the cursor are told of a kind.
TBehaviourMouseEvent SceneBehaviourEvent(int kind, TPoint position) {
  struct TMapping {
    int32_t type, button;
  };
  // The kind is the index, so the entries must stand in the order of the event numbers, and a new
  // kind needs its entry at its own place. Kind 7, for example, gives kScriptMouseDouble with
  // button 1, and kind 13 gives kScriptWheelDown with button 0.
  static constexpr TMapping kByKind[] = {
      {kScriptMouseMove, 0},   {kScriptMouseMove, 0},     {kScriptMouseDouble, 0},   {kScriptMouseDown, 0},
      {kScriptMouseUp, 0},     {kScriptMouseMove, 0},     {kScriptMouseMove, 0},     {kScriptMouseDouble, 1},
      {kScriptMouseDown, 1},   {kScriptMouseUp, 1},       {kScriptMouseDown, 2},     {kScriptMouseUp, 2},
      {kScriptWheelUp, 0},     {kScriptWheelDown, 0},     {kScriptMultiGesture, 0},  {kScriptDollarGesture, 0},
      {kScriptTouchDown, 0},   {kScriptTouchUp, 0},       {kScriptTouchMove, 0},
  };
  // The range test comes before the lookup, so no kind reads outside the 19 entries: 0, a negative
  // kind and 19 or more all become a plain move with button 0.
  const TMapping mapping = kind > 0 && kind < static_cast<int>(std::size(kByKind)) ? kByKind[kind] : kByKind[0];
  return TBehaviourMouseEvent{mapping.type, position.x, position.y, mapping.button};
}

void Notify(const std::vector<std::unique_ptr<TComponentBehaviour>>& behaviours, const TBehaviourMouseEvent& event) {
  // A hook may change the list: the length is read again each step.
  for (size_t i = 0; i < behaviours.size(); ++i) {
    // The pointer is taken out of the vector before the call, so the call doesn't read the
    // vector's storage again, which a hook that adds a behaviour may have moved.
    TComponentBehaviour* behaviour = behaviours[i].get();
    GuardedCall([&] { behaviour->MouseEvent(event); });
  }
}

}  // namespace

// Calls each handler name registered for the kind at most once. The search starts again from the
// front after every call, because a handler may add or remove handlers and so invalidate any
// iterator kept across it. If A and B are registered and A removes itself, the next search still
// finds B; a handler that A adds under a new name hears this same event.
template <class TCall>
void TMasterControl::CallMouseHandlers(int kind, TCall&& call) {
  std::vector<TString> called;
  for (;;) {
    const auto& handlers = luaHandlers_.GetMouseEventHandlers();
    auto next = std::find_if(handlers.begin(), handlers.end(), [&](const TMouseEventHandler& handler) {
      // A handler qualifies when it lists the kind and its name has not been called yet. Names are
      // compared, not entries, so two entries with one name give one call.
      return std::find(handler.kinds.begin(), handler.kinds.end(), kind) != handler.kinds.end() &&
             std::find(called.begin(), called.end(), handler.name) == called.end();
    });
    if (next == handlers.end()) return;
    // The name is copied because the call may change the handler list, after which the iterator
    // must not be used. Recording it is also what ends the loop: without it the same handler would
    // be found again.
    const TString name = next->name;
    called.push_back(name);
    call(ToUTF8(name));
  }
}

// Order matters here: game behaviours, then Lua handlers, both of which hear the event even during
// a movie; after that the game's own handling and, last, the behaviours under the cursor.
void TMasterControl::MouseMoveHandler(int kind, TPoint position) {
  if (GetGameBehaviours().Size() != 0) {
    const TScriptMouseEvent event = GameBehaviourEvent(kind, position);
    GetGameBehaviours().ForEach([&](TCountedBehaviour& behaviour) { behaviour.MouseEvent(event); });
  }
  CallMouseHandlers(kind, [&](const std::string& name) {
    SetCurrentHookName(L"MouseMoveHandler");
    TCommandValue kindValue, point;
    kindValue.SetInt(kind);
    point.SetPoint(position);
    CallLuaHook(name, {&kindValue, &point}, {});
  });
  // During a movie the routing ends before the cursor position is stored, so cursorPosition_ keeps
  // its value from before the movie.
  if (IsMoviePlaying()) return;
  // Stored before anything below runs, since NotifyBehavioursUnderCursor takes the position from
  // this field and not from a parameter.
  cursorPosition_ = position;
  if (kind == eEvtMouseMove) {
    OnMouseMove(position);
    NotifyBehavioursUnderCursor(kind);
    return;
  }
  // A pane that takes the event ends the routing: neither the button handling nor the behaviours
  // under the cursor hear it. Moves have returned above and are never offered to the panes.
  if (OfferToTextPanes(kind, position)) return;
  switch (kind) {
    case eEvtMouseLeftButtonDoubleClick:
    case eEvtMouseLeftButtonUp:
    case eEvtMouseLeftButtonHold:
    case eEvtMouseRightButtonUp:
    case eEvtMouseMiddleButtonUp:
    case eEvtMouseWheelUp:
    case eEvtMouseWheelDown: OnMouseButton(position, kind); break;
    case eEvtMouseLeftButtonHolding: OnMouseHolding(position); break;
    // Kinds without a case, such as eEvtMouseLeftButtonDown, need no handling here but still go on
    // to the behaviours below.
    default: break;
  }
  NotifyBehavioursUnderCursor(kind);
}

// The panes are asked in list order and the first that accepts wins; with no panes the result is
// false.
bool TMasterControl::OfferToTextPanes(int kind, TPoint position) {
  for (TextScrollPane* pane : textPanes_)
    if (pane->HandleMouse(kind, position)) return true;
  return false;
}

void TMasterControl::NotifyBehavioursUnderCursor(int kind) {
  const TBehaviourMouseEvent event = SceneBehaviourEvent(kind, cursorPosition_);
  // The hovered entity is read before any behaviour runs, so a hook of the scene or interface that
  // changes the hover doesn't redirect this event.
  const EntityId target = interaction_.GetHoverEntity();
  if (TGScene* scene = scene_ ? scene_->GetCurrentScene() : nullptr) Notify(scene->GetBehaviours(), event);
  if (TGInterface* interface = GetInterfaceAtCursor()) Notify(interface->GetBehaviours(), event);
  if (target != kNoEntity) NotifyEntityBehaviours(target, event);
}

// The three lookups don't exclude each other: an entity with several of these components has the
// behaviours of each notified. Each lookup is made only after the previous hooks have run, so it
// sees what they changed. Both the component and the pointer stored in it may be null.
void TMasterControl::NotifyEntityBehaviours(EntityId entity, const TBehaviourMouseEvent& event) {
  TEntityRegistry& registry = GetEntityRegistry();
  if (TObject* const* object = registry.Get<TObject*>(entity); object && *object)
    Notify((*object)->GetBehaviours(), event);
  if (TButton* const* button = registry.Get<TButton*>(entity); button && *button)
    Notify((*button)->GetBehaviours(), event);
  if (TGCharacter* const* character = registry.Get<TGCharacter*>(entity); character && *character)
    Notify((*character)->GetBehaviours(), event);
}

void TMasterControl::MouseEventHandler(int kind, TPoint position, int value, float a, float b) {
  CallMouseHandlers(kind, [&](const std::string& name) {
    SetCurrentHookName(L"MouseEventHandler");
    TCommandValue kindValue, point, aValue, bValue, valueValue;
    kindValue.SetInt(kind);
    point.SetPoint(position);
    aValue.SetFloat(a);
    bValue.SetFloat(b);
    valueValue.SetInt(value);
    // The Lua arguments go in the order kind, point, a, b, value, which differs from the order of
    // the C++ parameters; scripts depend on it.
    CallLuaHook(name, {&kindValue, &point, &aValue, &bValue, &valueValue}, {});
  });
}
