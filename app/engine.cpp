// The engine's owned parts are complete types only here, so that its header stays light.
#include "app/engine.h"

#include "app/services/compiled_action_parts.h"
#include "app/game_console.h"
#include "app/game_control.h"
#include "app/startup/platform_system_log.h"
#include "app/startup/player_services.h"
#include "app/services/text_scripts.h"
#include "assets/pictures/preloadqueue.h"
#include "base/log_file.h"
#include "base/system_log.h"
#include "devtools/debugger/script_debugger.h"
#include "devtools/debugger/script_error_sink.h"
#include "graphics/renderer.h"

#include <SDL.h>

TEngine::TEngine() = default;

// A start that ended early leaves SDL and the log pointing here: they let go of the engine
// before it goes.
TEngine::~TEngine() {
  SDL_EventFilter filter = nullptr;
  void* userData = nullptr;
  if (SDL_GetEventFilter(&filter, &userData) && userData == this) SDL_SetEventFilter(nullptr, nullptr);
  if (idleTimer >= 0) SDL_RemoveTimer(idleTimer);
  if (TLogFileHolder* previous = SetLogFile(nullptr); previous != &logHolder) SetLogFile(previous);
  if (logStream) fclose(logStream);
  if (systemLog && gSystemLogWriter.Find() == systemLog.get()) gSystemLogWriter.Install(nullptr);
}
