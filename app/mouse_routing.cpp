// The master control's routing of pointer events: the game's behaviours and the Lua mouse
// handlers hear every one, the game control the moves and clicks it reacts to.
#include "app/frame_client.h"
#include "app/master_control.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "lua/lua_run.h"

#include <algorithm>

namespace {

// The script's EventType members.
enum TScriptEventType : int32_t {
  kScriptMouseOver, kScriptMouseOut, kScriptMouseMove, kScriptMouseDown, kScriptMouseUp, kScriptMouseDouble,
  kScriptWheelUp, kScriptWheelDown,
};

// What the game's behaviours are told of a kind: (event type, button).
TScriptMouseEvent GameBehaviourEvent(int kind, TPoint position) {
  TScriptMouseEvent event{kScriptMouseOut, position.x, position.y, 0};
  switch (kind) {
    case kMouseMove: event.type = kScriptMouseMove; break;
    case kMouseLeftDoubleClick: event.type = kScriptMouseDouble; break;
    case kMouseLeftDown: event.type = kScriptMouseDown; break;
    case kMouseLeftUp:
    case kMouseLeftHold: event.type = kScriptMouseUp; break;
    case kMouseRightUp: event = {kScriptMouseDown, position.x, position.y, 1}; break;
    case kMouseMiddleUp: event = {kScriptMouseUp, position.x, position.y, 1}; break;
    case kMouseWheelUp: event.type = kScriptWheelUp; break;
    case kMouseWheelDown: event.type = kScriptWheelDown; break;
    default: break;
  }
  return event;
}

}  // namespace

template <class TCall>
void TMasterControl::CallMouseHandlers(int kind, TCall&& call) {
  std::vector<TString> called;
  for (;;) {
    const auto& handlers = GetMouseEventHandlers();
    auto next = std::find_if(handlers.begin(), handlers.end(), [&](const TMouseEventHandler& handler) {
      return std::find(handler.kinds.begin(), handler.kinds.end(), kind) != handler.kinds.end() &&
             std::find(called.begin(), called.end(), handler.name) == called.end();
    });
    if (next == handlers.end()) return;
    const TString name = next->name;
    called.push_back(name);
    call(ToUTF8(name));
  }
}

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
  if (IsMoviePlaying()) return;
  cursorPosition_ = position;
  if (kind == kMouseMove) {
    OnMouseMove(position);
    return;
  }
  switch (kind) {
    case kMouseLeftDoubleClick:
    case kMouseLeftUp:
    case kMouseLeftHold:
    case kMouseRightUp:
    case kMouseMiddleUp:
    case kMouseWheelUp:
    case kMouseWheelDown: OnMouseButton(position, kind); break;
    case kMouseLeftHolding: OnMouseHolding(position); break;
    default: break;
  }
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
    CallLuaHook(name, {&kindValue, &point, &aValue, &bValue, &valueValue}, {});
  });
}
