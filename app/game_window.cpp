// The game window: SDL window, the back end (Metal, else OpenGL ES on its context), renderer
// set-up and brightness.
#include "app/game_window.h"

#include "app/engine.h"
#include "app/game_window_x11.h"
#include "assets/pictures/pictureio.h"
#include "base/log.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/gles/glwindowattributes.h"
#include "graphics/metal/metalsubsystem.h"
#include "graphics/renderer.h"
#include "graphics/startupservices.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

namespace {

bool WindowFailed(TSize size) {
  if (gLogLevel >= kLogError)
    LogWithUTF8(kLogError, TString(L"problem with SDL_SetVideoMode (") + std::to_wstring(size.width) + L", " +
                               std::to_wstring(size.height) +
                               L"): %s. Make sure your screen color depth is set to 32 bit.",
                SDL_GetError());
  return false;
}

void LogContextAttributes() {
  int r = 0, g = 0, b = 0, a = 0, depth = 0, doubleBuffer = 0, accelerated = 0;
  SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
  SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
  SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
  SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a);
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
  SDL_GL_GetAttribute(SDL_GL_ACCELERATED_VISUAL, &accelerated);
  if (gLogLevel >= kLogInfo)
    LogMessage(kLogInfo, L"red, green, blue, alpha, depth size: <%d, %d, %d, %d, %d>, doublebuffer <%d>, accelerated <%d>",
               r, g, b, a, depth, doubleBuffer, accelerated);
}

SDL_Window* CreateWindow(const TString& title, TSize size, uint32_t flags) {
  return SDL_CreateWindow(ToUTF8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                          size.height, flags);
}

/// The OpenGL ES back end on a new context of the window; false when there is no context.
bool StartOpenGLES(TEngine& engine) {
  engine.glContext = SDL_GL_CreateContext(MainWindow);
  if (!engine.glContext) return false;
  delete gGraphicsSubSystem;
  gGraphicsSubSystem = new TGraphicsSubSystemGL(MainWindow);
  // A scene where nothing moves keeps its last picture instead of drawing it again.
  gGraphicsSubSystem->SetFrameResting(true);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(MainWindow, &width, &height);
  gGraphicsSubSystem->SetSurfaceSize(width, height);
  return true;
}

}  // namespace

bool OpenGameWindow(TEngine& engine, const TString& title, TSize& windowSize, TSize gameSize, int64_t brightness) {
  SetGLWindowAttributes();
  auto* metalBackEnd = dynamic_cast<TGraphicsSubSystemMetal*>(gGraphicsSubSystem);
  // An older system is known before any window: it never opens one only to throw it away.
  if (metalBackEnd && !metalBackEnd->ReadOsVersion()) {
    delete gGraphicsSubSystem;
    gGraphicsSubSystem = nullptr;
    metalBackEnd = nullptr;
  }
  bool metal = metalBackEnd != nullptr;
  MainWindow = CreateWindow(title, windowSize, engine.windowFlags | (metal ? 0 : SDL_WINDOW_OPENGL));
  if (!MainWindow) return WindowFailed(windowSize);
  // Metal starts with the renderer's resources; where it cannot (older systems, no device),
  // OpenGL ES takes its place in a window made for it.
  if (metal && !(gRenderer && gRenderer->CreateResources())) {
    metal = false;
    delete gGraphicsSubSystem;
    gGraphicsSubSystem = nullptr;
    SDL_DestroyWindow(MainWindow);
    MainWindow = CreateWindow(title, windowSize, engine.windowFlags | SDL_WINDOW_OPENGL);
    if (!MainWindow) return WindowFailed(windowSize);
  }
  if (!metal && !StartOpenGLES(engine)) return WindowFailed(windowSize);
  int width = gGraphicsSubSystem->surfaceWidth, height = gGraphicsSubSystem->surfaceHeight, points = 0;
  windowSize = TSize(width, height);
  SDL_GetWindowSize(MainWindow, &points, nullptr);
  engine.displayScale = points > 0 ? static_cast<float>(width) / static_cast<float>(points) : 1.0f;
  TSize renderSize = gameSize;
  if (!gRenderer || !gRenderer->Init(windowSize, renderSize, engine.startup.viewport)) {
    if (gLogLevel >= kLogError) {
      LogWithUTF8(kLogError, L"problem with initialization of graphics interface: %s", SDL_GetError());
      LogMessage(kLogError, L"Make sure graphics driver is up-to-date.");
    }
    return false;
  }
  if (!metal) {
    SDL_GL_SetSwapInterval(1);
    // SDL reads the sizes from the bound framebuffer: the window's, not a render target.
    gGraphicsSubSystem->BindScreenFramebuffer();
    // A frame without composition passes then costs one full-window pass less.
    gRenderer->SetDirectFrames(true);
    LogContextAttributes();
  }
  float b = static_cast<float>(brightness) * 0.01f;
  if (b != 1.0f && SDL_SetWindowBrightness(MainWindow, b) != 0 && gLogLevel >= kLogError)
    LogWithUTF8(kLogError, L"Unable to set brightness: %s", SDL_GetError());
  WatchX11Window(MainWindow);
  return true;
}

void SetGameWindowIcon(const TString& path) {
  TPictureIO picture;
  if (!MainWindow || !picture.LoadFile(path, eLoadDecodeOnly)) return;
  const int32_t width = picture.GetBufferWidth(), height = picture.GetBufferHeight();
  // Whatever the decoder's texel order and row direction: SDL takes RGBA rows from the top.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  uint8_t* out = rgba.data();
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* texel = picture.GetRow(y);
    for (int32_t x = 0; x < width && texel; ++x, out += 4) texel = picture.ReadTexel(texel, out[0], out[1], out[2], out[3]);
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(MainWindow, surface);
  SDL_FreeSurface(surface);
}

void CloseGameWindow(TEngine& engine) {
  if (engine.glContext) SDL_GL_DeleteContext(engine.glContext);
  engine.glContext = nullptr;
  if (MainWindow) SDL_DestroyWindow(MainWindow);
  MainWindow = nullptr;
}

namespace {

// Without a screen nobody can answer the box, and SDL would try X11 in a forked child, which
// can hang on a lock another thread held at the fork. The log has the message already.
bool IsHeadless() {
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

}  // namespace

void ShowErrorMessageBox(const TString& title, const TString& text) {
  std::string title8 = ToUTF8(title), text8 = ToUTF8(text);
  if (!IsHeadless()) {
    SDL_MessageBoxButtonData button{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"};
    SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, nullptr, title8.c_str(), text8.c_str(), 1, &button, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) == 0) return;
  }
  // No box could be shown (no screen, or SDL's X11 box without a usable font): the terminal
  // is the user's only way to learn why the player ends.
  std::fprintf(stderr, "%s: %s\n", title8.c_str(), text8.c_str());
}
