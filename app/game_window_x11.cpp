// Xlib's error handlers for the game window.
#include "app/game_window_x11.h"

#include "base/log.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <unistd.h>

namespace {

// Xlib's handlers are process-wide and take no user data.
unsigned long gWatchedX11Window = 0;
bool gX11WindowLost = false;

// Every request on a destroyed window fails, SDL's and the driver's alike; the frame loop ends
// the game at the next frame, and the rest of the errors are no news.
int OnX11Error(Display*, XErrorEvent* error) {
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (gone && error->resourceid == gWatchedX11Window) {
    gX11WindowLost = true;
    return 0;
  }
  if (gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"X error %d of request %d on resource 0x%lx", static_cast<int>(error->error_code),
               static_cast<int>(error->request_code), error->resourceid);
  return 0;
}

// Nothing can be drawn or asked of the window any more, and Xlib does not let the call that
// found out return: the process ends here. The config and savegames are renamed into place
// when written, so they are whole.
[[noreturn]] int OnX11ConnectionLost(Display*) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"The connection to the X server is lost; the player ends.");
  _exit(0);
}

}  // namespace

void WatchX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  gWatchedX11Window = info.info.x11.window;
  gX11WindowLost = false;
  XSetErrorHandler(OnX11Error);
  XSetIOErrorHandler(OnX11ConnectionLost);
}

bool IsX11WindowLost() { return gX11WindowLost; }
