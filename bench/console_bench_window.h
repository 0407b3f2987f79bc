// The console window opened over Mesa's software OpenGL ES for the console's benches, with a
// host of fixed figures.
#pragma once

#include "devtools/console/window/console_window.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "tests/graphics/gles/glcontext.h"

#include <SDL.h>

#include <memory>
#include <string>

// Sets up what a console window bench needs, runs the bench's body and takes the globals down
// again. The host's answers are constants, so neither the clock nor the machine changes what the
// window shows.
constexpr int kConsoleBenchWidth = 1280;
constexpr int kConsoleBenchHeight = 720;

class ConsoleBenchHost : public TConsoleWindowHost {
public:
  bool IsPackedGame() override { return false; }
  float GetUiScale() override { return 1.0f; }
  TSize GetSurfaceSize() override { return {kConsoleBenchWidth, kConsoleBenchHeight}; }
  uint32_t GetTicks() override { return 0; }
  TConsoleFigures GetFigures() override { return {16.7f, 1 << 24, 0}; }
};

/// body(window, renderer) with the window opened by Tab and drawn once.
template <class TBody>
void WithConsoleWindow(TConsoleWindowHost& host, TBody&& body) {
  // The order matters: the OpenGL context has to exist before the subsystem and the renderer that
  // work on it.
  TGLTestContext context(kConsoleBenchWidth, kConsoleBenchHeight);
  gGraphicsSubSystem = new TGraphicsSubSystemGL(context.Window());
  auto renderer = std::make_unique<TRenderer>(true, false, false, false, TSize(kConsoleBenchWidth, kConsoleBenchHeight));
  TSize render(kConsoleBenchWidth, kConsoleBenchHeight);
  TRect viewport;
  renderer->Init(render, render, viewport);
  gRenderer = renderer.get();
  {
    // The inner block ends the window's life before the globals are reset and the renderer goes.
    TConsoleGUI window(host, FromUTF8(std::string(QUENVALINE_BINARY_DIR) + "/app/devtools/Quenvaline.app/Contents/Resources"),
                       L"/nonexistent/");
    SDL_Event tab{};
    tab.type = SDL_KEYDOWN;
    tab.key.keysym.sym = SDLK_TAB;
    window.HandleEvent(&tab);
    // The first draw happens here, so its one-time work stays out of the body's timing.
    window.Draw();
    body(window, *renderer);
  }
  ResetConsoleWindowGlobals();
  // Cleared before the unique_ptr deletes the renderer on return, so the global is not left
  // dangling.
  gRenderer = nullptr;
}
