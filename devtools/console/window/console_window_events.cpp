// SDL events into the console window: Tab opens and closes it, letters open its pages, and what
// happens over the free area goes on to the game.
#include "devtools/console/window/console_window.h"

#include "base/tstring.h"
#include "gui/base_container.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/notebook.h"
#include "gui/widgets/simple_widgets.h"
#include "gui/widgets/text_box.h"

#include <SDL.h>

namespace {

bool TakesTyping(Component* component) {
  return dynamic_cast<ListBox*>(component) || dynamic_cast<TextBox*>(component);
}

}  // namespace

bool TConsoleGUI::IsOverFreeArea() {
  const TPoint mouse = input.GetMousePosition();
  return dynamic_cast<EmptySpace*>(root->GetComponentAt(static_cast<float>(mouse.x), static_cast<float>(mouse.y))) !=
         nullptr;
}

void TConsoleGUI::RouteText(SDL_Event& event) {
  if (TakesTyping(root->GetFocused())) {
    input.Translate(event, *root, host_.GetTicks());
    return;
  }
  TString text;
  AssignFromUTF8(text, event.text.text);
  if (text.empty()) return;
  for (const auto& [letter, button] : hotkeys) {
    if (static_cast<wchar_t>(letter & 0xff) != text[0]) continue;
    // A copy: a page builder may replace the tab bar's state while the callbacks run.
    const std::vector<std::function<void()>> clicks = button->clickCallbacks;
    for (const std::function<void()>& click : clicks) click();
    return;
  }
}

bool TConsoleGUI::HandleEvent(SDL_Event* event) {
  if (!event) return false;
  bool opening = false;
  if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_TAB && !host_.IsPackedGame()) {
    shown = !shown;
    opening = shown;
  }
  if (!shown) return false;
  DispatchQueuedEvents();
  const uint32_t type = event->type;
  switch (type) {
    case SDL_WINDOWEVENT:
      if (event->window.event == SDL_WINDOWEVENT_RESIZED) input.Translate(*event, *root, host_.GetTicks());
      return false;
    case SDL_TEXTINPUT: RouteText(*event); break;
    case SDL_KEYDOWN:
      // The Tab that opens the window is no indent for a text box that kept the focus.
      if (opening && dynamic_cast<TextBox*>(root->GetFocused())) break;
      input.Translate(*event, *root, host_.GetTicks());
      break;
    default:
      // Quitting and the application's life cycle are the game's, wherever the mouse is.
      if (type < SDL_KEYDOWN) return false;
      input.Translate(*event, *root, host_.GetTicks());
      break;
  }
  if (!IsOverFreeArea()) return true;
  // A double click over the free area is the game's release.
  if (event->type == 0) event->type = type;
  return false;
}
