// The renderer's window operations on the start-up's window.
#include "graphics/renderer.h"
#include "graphics/startupservices.h"

#include <SDL.h>

void TRenderer::ToggleFullscreen() {
  if (!MainWindow) return;
  if (IsWindowFullscreen()) {
    SDL_SetWindowFullscreen(MainWindow, 0);
    if (!IsWindowFullscreen()) {
      SDL_SetWindowSize(MainWindow, windowSize_.width, windowSize_.height);
      SDL_SetWindowPosition(MainWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return;
  }
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) SDL_SetWindowSize(MainWindow, desktop.w, desktop.h);
  // Without a window manager nothing moves the window to the screen's corner, and the centred
  // window of the last switch back would keep its offset.
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(0, &screen) == 0) SDL_SetWindowPosition(MainWindow, screen.x, screen.y);
  SDL_SetWindowFullscreen(MainWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool TRenderer::IsWindowFullscreen() const {
  return MainWindow && (SDL_GetWindowFlags(MainWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool TRenderer::SetWindowSize(int32_t width, int32_t height) {
  if (IsWindowFullscreen()) return true;
  windowSize_ = TSize(width, height);
  if (MainWindow) {
    SDL_SetWindowSize(MainWindow, width, height);
    SDL_SetWindowPosition(MainWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  return true;
}
