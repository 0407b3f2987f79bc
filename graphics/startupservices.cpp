#include "graphics/startupservices.h"

#include "base/thread.h"

SDL_Window* MainWindow = nullptr;

TMutex& RenderMutex() {
  static TMutex mutex;
  return mutex;
}
