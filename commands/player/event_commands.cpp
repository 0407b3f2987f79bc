// The event and hook commands store function names where the engine's dispatchers look for
// them; createEvent pushes into SDL's event queue or sets the controller sticks.
#include "commands/player/event_commands.h"

#include <SDL.h>

#include <cstring>
#include <iterator>

#include "actions/action_services.h"
#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "base/log.h"
#include "commands/player/player_command_hosts.h"
#include "commands/player/player_host.h"
#include "scene/characters/character_host.h"
#include "scene/texts/text_host.h"

namespace {

// Each command here works in two steps: Execute turns the script's arguments into fields and
// returns false on an unknown name, then Perform acts on those fields. A name becomes a code
// through its index in a table, so an enum and its name table must keep the same order. Event
// codes up to kTextStopped set one handler name, while those from kMainLoop on go to the player
// host, which has add and remove calls. Text handlers and text hooks share the object from
// GetTextHandlerNames. When a host is absent, Perform skips the call and still returns true.
enum TEventCode : uint8_t {
  kAnimationStarted,
  kAnimationStopped,
  kTextStarted,
  kTextStopped,
  kMainLoop,
  kMouseEvent,
  kKeyEvent,
  kEngineEvent,
  kActionArea,
};
// Indexed by TEventCode: L"mainLoop" sits at 4, the value of kMainLoop. CmdUnregisterEventHandler
// starts its search there, so the four single-name events must stay in front.
constexpr const wchar_t* kEventNames[] = {L"animationStarted", L"animationStopped", L"textStarted",
                                          L"textStopped",      L"mainLoop",         L"mouseEvent",
                                          L"keyEvent",         L"engineEvent",      L"actionArea"};

enum THookCode : uint8_t { kTextPositionHook, kActionTextHook, kDirectionHook, kTextRenderHook, kTextTextHook };
// Indexed by THookCode, so L"getCharacterAnimationIndex" at 2 gives kDirectionHook. A new hook
// needs an entry in both lists and its own case in Perform, where the default branch takes
// kTextTextHook.
constexpr const wchar_t* kHookNames[] = {L"setTextPosition", L"getActionText", L"getCharacterAnimationIndex",
                                         L"textRender", L"textText"};

// The two axis moves, 8 and 9, stand among codes that become SDL events, but
// CmdCreateEvent::Perform handles them before CreatedEvent is reached.
enum TCreatedEvent : uint8_t {
  kLeftDown,
  kLeftUp,
  kMiddleDown,
  kMiddleUp,
  kRightDown,
  kRightUp,
  kWheelDown,
  kWheelUp,
  kAxisMouseMove,
  kAxisCharacterMove,
  kKeyDown,
  kKeyUp,
  kControllerKeyDown,
  kControllerKeyUp,
  kControllerAxis,
};
constexpr const wchar_t* kCreatedEventNames[] = {
    L"eEvtMouseLeftButtonDown",     L"eEvtMouseLeftButtonUp",  L"eEvtMouseMiddleButtonDown",
    L"eEvtMouseMiddleButtonUp",     L"eEvtMouseRightButtonDown", L"eEvtMouseRightButtonUp",
    L"eEvtMouseWheelDown",          L"eEvtMouseWheelUp",       L"eEvtControllerAxisMouseMove",
    L"eEvtControllerAxisCharacterMove", L"eEvtKeyDown",        L"eEvtKeyUp",
    L"eEvtControllerKeyDown",       L"eEvtControllerKeyUp",    L"eEvtControllerAxis"};

// Mouse handlers registered without "eventFlags" get every kind.
constexpr int32_t kMouseEventKinds[] = {
#define QV_VALUE(name, value) value,
#include "base/mouse_event_kinds.def"
#undef QV_VALUE
};

// Gives a reference, so the fallback for a missing argument has to be static; an ordinary local
// would be gone when the caller reads it.
const TString& StringArgument(const TCommandArguments& arguments, int position) {
  static const TString empty;
  TCommandValue* value = nullptr;
  return arguments.GetArgument(position, &value) ? value->GetString() : empty;
}

// The code of the name among the first count names; false, logged, when it is not there.
template <size_t N>
bool FindCode(const wchar_t* const (&names)[N], size_t first, size_t end, const TString& name, const wchar_t* what,
              uint8_t& code) {
  // The loop starts at first, yet i remains the index in the whole table. Searching from kMainLoop
  // for L"keyEvent" therefore yields 6, the same code a full search gives.
  for (size_t i = first; i < end && i < N; ++i) {
    if (name == names[i]) {
      code = static_cast<uint8_t>(i);
      return true;
    }
  }
  // what is the format string and needs exactly one %s for the name. On this path code keeps its
  // former value.
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, what, name.c_str());
  return false;
}

constexpr wchar_t kUnsupportedEvent[] = L"Unsupported event '%s'.";

// The button and its up or down type are the parameters; the zeroed rest includes the pointer
// coordinates. clicks is 1 for a release as well as a press, which marks a single click.
SDL_Event MouseButtonEvent(uint32_t type, uint8_t button) {
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.button.type = type;
  event.button.button = button;
  event.button.clicks = 1;
  return event;
}

SDL_Event CreatedEvent(uint8_t code, const TPoint& position, int32_t a, int32_t b) {
  SDL_Event event;
  // SDL_Event is a union, so clearing all of it gives the members not set below, such as timestamp
  // and windowID, a defined zero.
  std::memset(&event, 0, sizeof event);
  switch (code) {
    case kLeftDown: return MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    case kLeftUp: return MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    case kMiddleDown: return MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    case kMiddleUp: return MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
    case kRightDown: return MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    case kRightUp: return MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    case kWheelDown:
    case kWheelUp:
      event.wheel.type = SDL_MOUSEWHEEL;
      // SDL counts scrolling away from the user as positive, hence 1 for up and -1 for down.
      event.wheel.y = code == kWheelUp ? 1 : -1;
      return event;
    case kKeyDown:
    case kKeyUp:
      event.key.type = code == kKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      // For keys a is the SDL keycode and b the modifier mask, cut to 16 bits. The scancode stays
      // 0, SDL_SCANCODE_UNKNOWN, so a reader of this event has to go by sym.
      event.key.keysym.sym = a;
      event.key.keysym.mod = static_cast<uint16_t>(b);
      return event;
    case kControllerKeyDown:
    case kControllerKeyUp:
      event.cbutton.type = code == kControllerKeyDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      // For controller buttons a is the button, which must fit in 0 to 255 to arrive unchanged,
      // and b is the controller's instance id.
      event.cbutton.button = static_cast<uint8_t>(a);
      event.cbutton.which = b;
      return event;
    // Of the codes Perform passes in, kControllerAxis alone gets here. The axis position travels
    // in position.x and is narrowed to SDL's signed 16-bit range, -32768 to 32767.
    default:
      event.caxis.type = SDL_CONTROLLERAXISMOTION;
      event.caxis.axis = static_cast<uint8_t>(a);
      event.caxis.which = b;
      event.caxis.value = static_cast<int16_t>(position.x);
      return event;
  }
}

}  // namespace

bool CmdRegisterEventHandler::Execute() {
  const TString& name = StringArgument(arguments, 0);
  if (!FindCode(kEventNames, 0, std::size(kEventNames), name, kUnsupportedEvent, event)) return false;
  handler = StringArgument(arguments, 1);
  TCommandValue* flags = nullptr;
  if (arguments.GetArgument(2, &flags)) {
    // Flags on another kind of event fail the whole command before Perform, so no handler is
    // registered.
    if (event != kMouseEvent) {
      if (gLogLevel >= kLogWarning)
        LogMessage(kLogWarning, L"The parameter \"eventFlags\" cannot be specified for the event '%s'.", name.c_str());
      return false;
    }
    // A given list is taken as it is; an empty one stays empty and is not replaced by the default
    // kinds.
    mouseEventTypes = flags->GetIntList();
  } else {
    mouseEventTypes.clear();
    mouseEventTypes.assign(std::begin(kMouseEventKinds), std::end(kMouseEventKinds));
  }
  return Perform();
}

// The first switch deals with the events that hold one name and returns, because they don't need
// the player host. What is left, codes 4 to 8, goes to the host in the second switch.
bool CmdRegisterEventHandler::Perform() {
  const std::string utf8 = ToUTF8(handler);
  switch (event) {
    case kAnimationStarted:
      if (TRunningActions* actions = PlayerCommandHosts(arguments).actions)
        actions->GetServices().animations.SetAnimationStartedHandlerName(handler);
      return true;
    case kAnimationStopped:
      if (TRunningActions* actions = PlayerCommandHosts(arguments).actions)
        actions->GetServices().animations.SetAnimationStoppedHandlerName(handler);
      return true;
    // Plain assignment: a second registration replaces the first handler name.
    case kTextStarted: GetTextHandlerNames().started = handler; return true;
    case kTextStopped: GetTextHandlerNames().stopped = handler; return true;
    default: break;
  }
  TPlayerCommandHost* host = PlayerCommandHosts(arguments).player;
  if (!host) return true;
  switch (event) {
    case kMainLoop: host->AddMainLoopHandler(utf8); break;
    case kMouseEvent: host->AddMouseEventHandler(handler, mouseEventTypes); break;
    case kKeyEvent: host->AddKeyEventHandler(handler); break;
    case kEngineEvent: host->AddEngineEventHandler(handler); break;
    default: host->AddActionAreaHandler(utf8); break;
  }
  return true;
}

bool CmdUnregisterEventHandler::Execute() {
  // Starting at kMainLoop makes the animation and text events unknown here, so L"textStarted" is
  // logged as unsupported and the command returns false.
  if (!FindCode(kEventNames, kMainLoop, std::size(kEventNames), StringArgument(arguments, 0), kUnsupportedEvent,
                event))
    return false;
  handler = StringArgument(arguments, 1);
  return Perform();
}

bool CmdUnregisterEventHandler::Perform() {
  TPlayerCommandHost* host = PlayerCommandHosts(arguments).player;
  if (!host) return true;
  switch (event) {
    case kMainLoop: host->RemoveMainLoopHandler(ToUTF8(handler)); break;
    case kMouseEvent: host->RemoveMouseEventHandler(handler); break;
    case kKeyEvent: host->RemoveKeyEventHandler(handler); break;
    case kEngineEvent: host->RemoveEngineEventHandler(handler); break;
    default: host->RemoveActionAreaHandler(ToUTF8(handler)); break;
  }
  return true;
}

bool CmdRegisterHookFunction::Execute() {
  if (!FindCode(kHookNames, 0, std::size(kHookNames), StringArgument(arguments, 0), L"Unsupported hook '%s'.", hook))
    return false;
  function = StringArgument(arguments, 1);
  return Perform();
}

// Three hooks write into the text names, one goes to the player host and one to the character
// code. Only the host's hook can be skipped, when there is no player.
bool CmdRegisterHookFunction::Perform() {
  TTextHandlerNames& texts = GetTextHandlerNames();
  switch (hook) {
    case kTextPositionHook: texts.position = function; break;
    case kActionTextHook:
      if (TPlayerCommandHost* host = PlayerCommandHosts(arguments).player) host->SetActionTextHookName(function);
      break;
    case kDirectionHook: SetCharacterDirectionHook(function); break;
    case kTextRenderHook: texts.render = function; break;
    default: texts.text = function; break;
  }
  return true;
}

bool CmdCreateEvent::Execute() {
  // Cleared on each run so that a call without the last two arguments sends zeros instead of an
  // earlier call's numbers.
  a = 0;
  b = 0;
  if (!FindCode(kCreatedEventNames, 0, std::size(kCreatedEventNames), StringArgument(arguments, 0),
                kUnsupportedEvent, event))
    return false;
  TCommandValue* value = nullptr;
  if (arguments.GetArgument(1, &value)) position = value->GetPoint();
  if (arguments.GetArgument(2, &value)) a = value->GetInt();
  if (arguments.GetArgument(3, &value)) b = value->GetInt();
  return Perform();
}

bool CmdCreateEvent::Perform() {
  // Stays true for the axis moves, which bypass SDL's queue, even when there is no player host to
  // take them.
  bool pushed = true;
  if (event == kAxisMouseMove || event == kAxisCharacterMove) {
    if (TPlayerCommandHost* host = PlayerCommandHosts(arguments).player) {
      if (event == kAxisMouseMove)
        host->SetAxisMouseMove(position, a, b);
      else
        host->SetAxisCharacterMove(position, a);
    }
  } else {
    SDL_Event sdlEvent = CreatedEvent(event, position, a, b);
    // SDL copies the event, so a local one is enough. An event dropped by an SDL filter returns 0
    // and still counts as pushed here.
    if (SDL_PushEvent(&sdlEvent) == -1) {
      if (gLogLevel >= kLogWarning) LogWithUTF8(kLogWarning, L"Event can't be pushed: %s", SDL_GetError());
      pushed = false;
    }
  }
  // A failed push reaches the script as the value false, while the command itself returns true.
  result.SetBool(pushed);
  PushResult();
  return true;
}

int LuaRegisterEventHandler(lua_State* L) { return RunLuaCommand<CmdRegisterEventHandler>(L, "registerEventHandler"); }
int LuaUnregisterEventHandler(lua_State* L) {
  return RunLuaCommand<CmdUnregisterEventHandler>(L, "unregisterEventHandler");
}
int LuaRegisterHookFunction(lua_State* L) { return RunLuaCommand<CmdRegisterHookFunction>(L, "registerHookFunction"); }
int LuaCreateEvent(lua_State* L) { return RunLuaCommand<CmdCreateEvent>(L, "createEvent"); }
