// SDL events into the toolkit's events.
#include "gui/sdl_input.h"

#include "base/tstring.h"
#include "gui/component.h"
#include "gui/skin_services.h"

#include <SDL.h>

#include <cstdlib>

namespace {

constexpr uint32_t kDoubleClickMs = 999;
constexpr int32_t kOffWindow = -999;

struct TKeyPair {
  int32_t sdl;
  int32_t gui;
};

constexpr TKeyPair kKeys[] = {
    {SDLK_BACKSPACE, kKeyBackspace}, {SDLK_TAB, kKeyTab}, {SDLK_RETURN, kKeyReturn}, {SDLK_ESCAPE, kKeyEscape},
    {SDLK_SPACE, kKeySpace}, {SDLK_QUOTE, kKeyQuote}, {SDLK_COMMA, kKeyComma}, {SDLK_PERIOD, kKeyPeriod},
    {SDLK_SLASH, kKeySlash}, {SDLK_SEMICOLON, kKeySemicolon}, {SDLK_LESS, kKeyLess}, {SDLK_GREATER, kKeyGreater},
    {SDLK_LEFTBRACKET, kKeyLeftBracket}, {SDLK_BACKSLASH, kKeyBackslash}, {SDLK_RIGHTBRACKET, kKeyRightBracket},
    {SDLK_DELETE, kKeyDelete}, {SDLK_PAUSE, kKeyPause}, {SDLK_INSERT, kKeyInsert}, {SDLK_HOME, kKeyHome},
    {SDLK_PAGEUP, kKeyPageUp}, {SDLK_END, kKeyEnd}, {SDLK_PAGEDOWN, kKeyPageDown}, {SDLK_RIGHT, kKeyRightArrow},
    {SDLK_LEFT, kKeyLeftArrow}, {SDLK_DOWN, kKeyDownArrow}, {SDLK_UP, kKeyUpArrow}, {SDLK_KP_ENTER, kKeyPadEnter},
    {SDLK_MENU, kKeyMenu}, {SDLK_KP_MEMADD, kKeyAdd}, {SDLK_KP_MEMSUBTRACT, kKeySubtract},
    {SDLK_KP_MEMMULTIPLY, kKeyMultiply}, {SDLK_KP_MEMDIVIDE, kKeyDivide}, {SDLK_LCTRL, kKeyLeftControl},
    {SDLK_LSHIFT, kKeyLeftShift}, {SDLK_LALT, kKeyLeftAlt}, {SDLK_LGUI, kKeyLeftCommand},
    {SDLK_RCTRL, kKeyRightControl}, {SDLK_RSHIFT, kKeyRightShift}, {SDLK_RALT, kKeyRightAlt},
    {SDLK_RGUI, kKeyRightCommand},
};

}  // namespace

int32_t GuiKeyOf(int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return kKeyA + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return kKey0 + (key - SDLK_0);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return kKeyPad0 + 1 + (key - SDLK_KP_1);
  if (key == SDLK_KP_0) return kKeyPad0;
  if (key >= SDLK_F1 && key <= SDLK_F12) return kKeyF1 + (key - SDLK_F1);
  if (key >= SDLK_F13 && key <= SDLK_F15) return kKeyF13 + (key - SDLK_F13);
  for (const TKeyPair& pair : kKeys)
    if (pair.sdl == key) return pair.gui;
  return kKeyOther;
}

Event SdlInputTranslator::Make(int32_t type) const {
  Event event(type, nullptr);
  event.control = system_;
  event.shift = shift_;
  event.alt = alt_;
  event.left = left_;
  event.middle = middle_;
  event.right = right_;
  event.x = mouse_.x;
  event.y = mouse_.y;
  return event;
}

void SdlInputTranslator::SetMouse(int32_t x, int32_t y) {
  const float scale = GetUiScale();
  mouse_ = TPoint(static_cast<int>(static_cast<float>(x) * scale), static_cast<int>(static_cast<float>(y) * scale));
}

bool SdlInputTranslator::Key(const SDL_Event& sdl, Component& root) {
  const bool down = sdl.type == SDL_KEYDOWN;
  const int32_t key = GuiKeyOf(sdl.key.keysym.sym);
  // The event shows the modifiers as they were before it.
  Event event = Make(down ? kEventKeyDown : kEventKeyUp);
  event.code = key;
  switch (sdl.key.keysym.sym) {
    case SDLK_LGUI:
    case SDLK_RGUI: system_ = down; break;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: shift_ = down; break;
    case SDLK_LALT:
    case SDLK_RALT: alt_ = down; break;
    default: break;
  }
  root.DispatchEvent(&event);
  if (down && key == kKeyReturn) {
    Event text = Make(kEventTextInput);
    text.code = 13;
    root.DispatchEvent(&text);
  }
  return true;
}

bool SdlInputTranslator::Translate(SDL_Event& sdl, Component& root, uint32_t ticks) {
  if (!started_) {
    started_ = true;
    lastReleaseTicks_ = ticks;
  }
  switch (sdl.type) {
    case SDL_WINDOWEVENT:
      if (sdl.window.event != SDL_WINDOWEVENT_RESIZED) return false;
      {
        root.SetSize(sdl.window.data1, sdl.window.data2);
        Event done(kEventLayoutDone, nullptr);
        root.DispatchEvent(&done);
      }
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Key(sdl, root);
    case SDL_TEXTINPUT: {
      TString text;
      AssignFromUTF8(text, sdl.text.text);
      if (text.empty()) return false;
      Event event = Make(kEventTextInput);
      event.code = static_cast<int32_t>(text[0]);
      root.DispatchEvent(&event);
      return true;
    }
    case SDL_MOUSEMOTION: {
      SetMouse(sdl.motion.x, sdl.motion.y);
      Event event = Make(kEventMouseMove);
      root.DispatchEvent(&event);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (sdl.button.x >= kOffWindow) SetMouse(sdl.button.x, sdl.button.y);
      int32_t type = kEventBuildProgress;  // 29 also stands for the other buttons
      if (sdl.button.button == SDL_BUTTON_RIGHT) {
        right_ = true;
        type = kEventRightDown;
      } else if (sdl.button.button == SDL_BUTTON_MIDDLE) {
        middle_ = true;
        type = kEventMiddleDown;
      } else if (sdl.button.button == SDL_BUTTON_LEFT) {
        left_ = true;
        type = kEventLeftDown;
      }
      Event event = Make(type);
      root.DispatchEvent(&event);
      return true;
    }
    case SDL_MOUSEBUTTONUP: {
      if (sdl.button.x >= kOffWindow) SetMouse(sdl.button.x, sdl.button.y);
      int32_t type = kEventBuildProgress;
      if (sdl.button.button == SDL_BUTTON_LEFT) {
        left_ = false;
        const bool near = std::abs(mouse_.x - lastRelease_.x) <= 1 && std::abs(mouse_.y - lastRelease_.y) <= 1;
        if (ticks - lastReleaseTicks_ <= kDoubleClickMs && near) {
          sdl.type = 0;
          lastReleaseTicks_ = 0;
          type = kEventDoubleClick;
        } else {
          lastRelease_ = mouse_;
          lastReleaseTicks_ = ticks;
          type = kEventLeftUp;
        }
      } else if (sdl.button.button == SDL_BUTTON_RIGHT) {
        right_ = false;
        type = kEventRightUp;
      } else if (sdl.button.button == SDL_BUTTON_MIDDLE) {
        middle_ = false;
        type = kEventMiddleUp;
      }
      Event event = Make(type);
      root.DispatchEvent(&event);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      // At the mouse, so that the list or pane under it scrolls.
      Event event = Make(sdl.wheel.y > 0 ? kEventWheelUp : kEventWheelDown);
      event.wheel = sdl.wheel.y;
      root.DispatchEvent(&event);
      return true;
    }
    case SDL_DROPFILE: {
      if (!sdl.drop.file) return false;
      TString path;
      AssignFromUTF8(path, sdl.drop.file);
      Event event = Make(kEventDropFile);
      event.data = path.c_str();
      root.HandleEvent(&event);
      return true;
    }
    default: return false;
  }
}
