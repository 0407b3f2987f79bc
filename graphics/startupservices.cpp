/*
 * Defines the window pointer, scene flag and frame mutex, the last built on first use.
 */
#include "graphics/startupservices.h"

#include "base/thread.h"

SDL_Window* MainWindow = nullptr;
bool SceneTargetActive = false;

TMutex& RenderMutex() {
  static TMutex mutex;
  return mutex;
}
