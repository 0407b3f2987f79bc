// The console window over an off-screen OpenGL ES frame, with a host whose figures, clock,
// surface, game and game control the test sets, and the SDL events a user sends.
#pragma once

#include "data/game/game_database.h"
#include "devtools/console/window/console_window.h"
#include "gui/base_container.h"
#include "gui/css_style_sheet.h"
#include "gui/gui_state.h"
#include "gui/skin.h"
#include "gui/skin_services.h"
#include "gui/widgets/dialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/switchable.h"
#include "graphics/renderer.h"
#include "assets/fonts/freetypefont.h"
#include "tests/assets/fonts/framecapture.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/test_paths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// Supplies the window tests with one host object whose public fields are the answers the window
// gets, and with helpers that wrap a key, text or mouse action in an SDL_Event and pass it to
// HandleEvent. A test sets fields on host, calls Open, then mixes events with drawn frames; a
// field changed in between is seen the next time the window asks. The helpers use window
// unchecked, so Open has to come first. Renderer, style sheet, font and scale are globals, so
// TearDown puts them back for the next test.
const std::string kResources = testsupport::BinaryDir() + "/app/devtools/Quenvaline.app/Contents/Resources";

class FakeWindowHost : public TConsoleWindowHost {
public:
  bool IsPackedGame() override { return packed; }
  float GetUiScale() override { return 1.0f; }
  TSize GetSurfaceSize() override { return surface; }
  uint32_t GetTicks() override { return ticks; }
  TConsoleFigures GetFigures() override { return figures; }
  TQuenvalineGame* GetGameDb() override { return game; }
  TActionGameControl* GetGameControl() override { return control; }
  TRunningAnimations* GetAnimations() override { return animations; }

  bool packed = false;
  TSize surface{640, 480};
  uint32_t ticks = 5000;
  // As labels these read 16.7ms, 17M (18294400 / 1048576 is about 17.4) and 0.00%.
  TConsoleFigures figures{16.66f, 18294400, 0};
  TQuenvalineGame* game = nullptr;
  TActionGameControl* control = nullptr;
  TRunningAnimations* animations = nullptr;
};

class ConsoleWindowTest : public RendererTest {
protected:
  void SetUp() override {
    Start({640, 480}, {640, 480});
    // Borrowed from renderer_, so TearDown nulls it before the base class tears down.
    gRenderer = renderer_.get();
  }
  void TearDown() override {
    // The window goes first, while the font, the skin globals and the renderer it may use still
    // exist.
    window.reset();
    ResetConsoleWindowGlobals();
    gStyleSheet.Clear();
    SetGuiFont(nullptr);
    GuiFont().Unload();
    SetUiScale(1.0f);
    PendingDeletes().clear();
    gRenderer = nullptr;
    RendererTest::TearDown();
  }
  // The default config folder does not exist, so no editor settings are found unless a test passes
  // a folder of its own.
  void Open(const std::string& resources = kResources, const std::string& config = "/nonexistent/") {
    window = std::make_unique<TConsoleGUI>(host, FromUTF8(resources), FromUTF8(config));
  }
  /// One frame: the window drawn over a cleared target.
  TImage DrawFrame() {
    return CaptureFrame(*renderer_, host.surface.width, host.surface.height, [this] {
      renderer_->SetScreenProjection();
      window->Draw();
    });
  }
  bool Key(uint32_t type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    return window->HandleEvent(&event);
  }
  bool Tab() { return Key(SDL_KEYDOWN, SDLK_TAB); }
  bool Text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Cuts text that is too long for the event's fixed array and keeps the terminating zero.
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return window->HandleEvent(&event);
  }
  // Motion and button events keep their coordinates in different members of the SDL union, hence
  // the two branches. The result is HandleEvent's: true when the window took the event.
  bool Mouse(uint32_t type, int x, int y, SDL_Event* out = nullptr) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    const bool taken = window->HandleEvent(&event);
    // Copied after handling, because the window may rewrite the event: a double click comes back
    // with type 0.
    if (out) *out = event;
    return taken;
  }
  Dialog* GetDialog() const { return static_cast<Dialog*>(window->GetRoot()->windows.at(0)); }
  // Gives an empty string when no page is shown, the page has no children or its first child is
  // not a label.
  std::string PageTitle() const {
    auto* page = dynamic_cast<Container*>(window->GetPageHost()->GetShown());
    if (!page || page->children.empty()) return "";
    auto* label = dynamic_cast<Label*>(page->children[0]);
    return label ? label->GetText() : "";
  }

  // Declared before window, so it is destroyed after the window that refers to it.
  FakeWindowHost host;
  std::unique_ptr<TConsoleGUI> window;
};
