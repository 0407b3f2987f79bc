// Keys and controller buttons to the Lua key handlers, the cutscene skip and the game's key
// bindings.
#include "app/key_input.h"

#include "actions/running_actions.h"
#include "app/dialog_box.h"
#include "app/frame_client.h"
#include "app/master_control.h"
#include "app/scene_control.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "data/game/action_commands.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "lua/lua_run.h"

#include <SDL.h>

#include <algorithm>

namespace {

// Takes a key or controller event through three stages: the Lua handlers, which can claim it, then
// the cutscene skip, then the bindings made from the game's actions. HandleKey runs these stages,
// and a binding that passes its conditions hands its action to the running actions.
// BuildKeyBindings has to run before any binding can be found, and again when the actions change.
// Whether a text is active decides which bindings may run.
bool IsCurrentTextActive(const TQelObjRef& game) { return game.GetLink(fGameCurrentText).GetBool(fTextActive); }

// Skipping the current text, or hiding the object hints with int 1, makes a text-skipping binding.
bool SkipsText(const TQelObjRef& action) {
  TQelObjList parts;
  action.GetSortedLinkList(fActionActionParts, parts);
  return std::any_of(parts.begin(), parts.end(), [](TQuenvalineObject* object) {
    const TQelObjRef part(object);
    const int32_t command = part.GetInt(fActionPartCommand);
    return command == acSkipCurrentText || (command == acShowHideSnoopAnimations && part.GetInt(fActionPartInt) == 1);
  });
}

constexpr int32_t kControllerButtonFirst = 1000001;
constexpr int32_t kControllerButtonLast = 1000015;
// An action bound to a release stores the key's code plus this: 32 is space pressed, 10032 space
// released.
constexpr int32_t kKeyUpOffset = 10000;

// BuildKeyBindings needs this list to tell a release from other numbers: a code counts as one only
// if a listed key remains after the offset is taken off.
std::vector<int32_t> KnownKeyCodes() {
  std::vector<int32_t> codes = {SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_BACKSPACE,
                                SDLK_COMMA, SDLK_PERIOD, SDLK_PLUS, SDLK_MINUS};
  for (int32_t f = SDLK_F1; f <= SDLK_F12; ++f) codes.push_back(f);
  codes.insert(codes.end(), {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN});
  for (int32_t c = '0'; c <= '9'; ++c) codes.push_back(c);
  for (int32_t c = 'a'; c <= 'z'; ++c) codes.push_back(c);
  for (int32_t c = kControllerButtonFirst; c <= kControllerButtonLast; ++c) codes.push_back(c);
  return codes;
}

}  // namespace

// Handlers are asked in order until one returns true, which claims the event and keeps it from the
// rest. A call that fails counts as not claimed.
bool TKeyInput::CallKeyHandlers(int kind, const TString& text, int key, int modifiers, bool value) {
  // Text input and axis events bring their own text; for the others the handlers get SDL's name of
  // the key.
  const TString name = kind == eEvtKeyTextInput || kind == eEvtControllerAxis ? text : FromUTF8(SDL_GetKeyName(key));
  for (const TString& handler : master_.GetLuaHandlers().GetKeyEventHandlers()) {
    SetCurrentHookName(L"KeyEventHandler");
    // Made anew for each handler, so nothing carries over from the one before.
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

// With several bindings for one event, the first in the stored order of the actions wins. The
// pointer is valid only until BuildKeyBindings runs again.
const TKeyBinding* TKeyInput::FindKeyBinding(int kind, int key) const {
  for (const TKeyBinding& binding : keyBindings_)
    if (binding.keyCode == key && binding.eventKind == kind) return &binding;
  return nullptr;
}

void TKeyInput::HandleKey(int kind, const TString& text, int key, int modifiers, bool value) {
  if (CallKeyHandlers(kind, text, key, modifiers, value)) return;
  // Lua has had the event by now, so handlers also hear keys during transitions and movies, while
  // bindings do not.
  if (sceneControl_.IsInTransition() || master_.IsMoviePlaying()) return;
  const TQelObjRef game = game_.GetGameObjectRef();
  if (game.GetLink(fGameCutsceneAction).IsNull()) {
    if (!game.GetBool(fGameHideCursor)) {
      RunKeyBinding(kind, key);
      return;
    }
  } else if (kind == eEvtKeyUp && key == SDLK_ESCAPE) {
    // Releasing Escape is used up here, so no binding for that release runs during a cutscene.
    actions_.SkipCutscene();
    return;
  }
  // While the game takes no input, only a text-skipping binding passes, and only over a text.
  if (!game.GetBool(fGameAlwaysAllowSkipText)) return;
  const TKeyBinding* binding = FindKeyBinding(kind, key);
  if (binding && binding->skipsText && IsCurrentTextActive(game)) actions_.AddAction(binding->action);
}

void TKeyInput::RunKeyBinding(int kind, int key) {
  const TKeyBinding* binding = FindKeyBinding(kind, key);
  if (!binding) return;
  const TQelObjRef game = game_.GetGameObjectRef();
  // A text-skipping binding runs in any case. Another one waits while a text is active, and during
  // a dialog unless the game allows actions there.
  if (binding->skipsText ||
      ((game.GetBool(fGameExecuteActionsDuringDialog) || dialogBox_.GetDialog().IsNull()) && !IsCurrentTextActive(game)))
    actions_.AddAction(binding->action);
}

void TKeyInput::BuildKeyBindings() {
  keyBindings_.clear();
  const std::vector<int32_t> known = KnownKeyCodes();
  TQelObjList actions;
  game_.GetGameObjectRef().GetLinkList(fGameActions, kStoredOrder, actions);
  for (TQuenvalineObject* object : actions) {
    const TQelObjRef action(object);
    // The execution type doubles as the key code. Each action gets an entry, also one whose type
    // is no key, which then simply matches no event.
    const int32_t v = action.GetInt(fActionExecutionType);
    TKeyBinding binding;
    binding.keyCode = v;
    binding.eventKind = v >= kControllerButtonFirst && v <= kControllerButtonLast ? eEvtControllerKeyDown : eEvtKeyDown;
    // 1010001 minus the offset is 1000001, a listed controller button, so it becomes that button's
    // release. A code with no listed key behind it stays a press.
    if (std::find(known.begin(), known.end(), v - kKeyUpOffset) != known.end()) {
      binding.keyCode = v - kKeyUpOffset;
      const bool controller = v >= kControllerButtonFirst + kKeyUpOffset && v <= kControllerButtonLast + kKeyUpOffset;
      binding.eventKind = controller ? eEvtControllerKeyUp : eEvtKeyUp;
    }
    binding.skipsText = SkipsText(action);
    binding.action = action;
    keyBindings_.push_back(binding);
  }
}
