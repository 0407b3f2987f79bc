// Key and controller input translated into the records of the script's KeyEvent and
// ControllerEvent.
#include "app/behaviour_events.h"

#include "base/input_event_kinds.h"

#include <SDL.h>

#include <algorithm>

namespace {

// The script's KeyMod members.
constexpr int32_t kScriptModAlt = 1;
constexpr int32_t kScriptModCtrl = 2;
constexpr int32_t kScriptModShift = 4;

int32_t ScriptModifiers(int modifiers) {
  return ((modifiers & KMOD_ALT) ? kScriptModAlt : 0) | ((modifiers & KMOD_CTRL) ? kScriptModCtrl : 0) |
         ((modifiers & KMOD_SHIFT) ? kScriptModShift : 0);
}

}  // namespace

TScriptKeyEvent ScriptKeyEvent(int kind, const TString& text, int keyCode, int modifiers) {
  TScriptKeyEvent event;
  event.type = kind == eEvtKeyTextInput ? kScriptKeyChar : kind == eEvtKeyUp ? kScriptKeyUp : kScriptKeyDown;
  event.keyCode = keyCode;
  if (kind == eEvtKeyTextInput && !text.empty()) event.character = static_cast<int32_t>(text[0]);
  event.modifiers = ScriptModifiers(modifiers);
  return event;
}

TScriptControllerEvent ScriptControllerButton(bool down, int button) {
  TScriptControllerEvent event;
  event.type = down ? kScriptControllerDown : kScriptControllerUp;
  event.x = down ? 1.0f : 0.0f;
  event.axis = button;
  return event;
}

TScriptControllerEvent ScriptControllerAxis(int axis, int value) {
  TScriptControllerEvent event;
  event.type = kScriptControllerAxis;
  event.x = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
  event.axis = axis;
  return event;
}
