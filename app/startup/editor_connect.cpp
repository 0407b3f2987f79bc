// Connecting the editor channel: retried, but never for ever, so a missing editor can't hang start-up.
#include "app/startup/editor_connect.h"

#include "base/clock.h"
#include "base/log.h"
#include "devtools/debugger/script_debugger.h"

#include <SDL.h>

bool ConnectEditorChannel(TScriptDebugger& debugger, const std::string& host, int port, int waitMs) {
  TStopWatch watch;
  while (!debugger.Connect(host.c_str(), port)) {
    if (watch.Time() >= waitMs) {
      if (gLogLevel >= kLogError)
        LogMessage(kLogError, L"No editor answered at %s:%d within %d ms; the player goes on without it.",
                   FromUTF8(host).c_str(), port, waitMs);
      return false;
    }
    SDL_Delay(200);
  }
  return true;
}
