// The player's one engine: what the start-up builds and owns, hands to the frame pump, the
// window and the game control, and tears down again.
#pragma once

#include "app/pointer_input.h"
#include "app/startup/startup_values.h"
#include "base/log_file.h"
#include "base/path_policy.h"

#include <cstdint>
#include <cstdio>
#include <memory>

class TBindingActionParts;
class TFrameClient;
class TGameConsole;
class TGameControl;
class TPicturePreloadQueue;
class TPlatformSystemLog;
class TPlayerServices;
class TPlayerTextScripts;
class TRenderer;
class TScriptDebugger;
class TScriptErrorRouting;

using SDL_GLContext = void*;

struct TEngine {
  TEngine();
  ~TEngine();
  TEngine(const TEngine&) = delete;
  TEngine& operator=(const TEngine&) = delete;

  bool running = true;  // cleared by a quit or terminate event
  bool windowShown = true;
  bool focus = true;
  bool shutDown = false;  // EngineShutdown ran; later frames return at once
  int exitStatus = 0;     // what a game's os.exit asked the process to end with
  TPointerInput input;
  int holdTimeMs = 0;     // how long a press lasts before it is a hold
  float displayScale = 1.0f;
  uint32_t windowFlags = 0;
  SDL_GLContext glContext = nullptr;
  int idleTimer = -1;  // SDL timer id
  bool idleTimerWantedOff = true;

  // The Lua interface's pause settings.
  bool pauseOnFocusLost = true;
  bool pauseEngineUpdate = false;
  bool pauseMainLoops = false;
  bool savedEngineUpdatePause = false;

  TLogFileHolder logHolder;
  FILE* logStream = nullptr;
  std::unique_ptr<TPlatformSystemLog> systemLog;  // installed by the start-up, until the engine goes

  TStartupValues startup;
  // Where the game's scripts and data may reach: the game's folder follows the game loaded.
  TPathPolicy gamePaths;
  TFrameClient* client = nullptr;  // the game's frame client while the player services run

  // Made in this order by the start-up, released in its own order by the shut-down.
  std::unique_ptr<TScriptDebugger> debugger;  // the editor channel's, for the whole run
  std::unique_ptr<TScriptErrorRouting> scriptErrorRouting;
  std::unique_ptr<TGameControl> gameControl;
  std::unique_ptr<TGameConsole> console;
  std::unique_ptr<TPlayerServices> services;
  std::unique_ptr<TRenderer> renderer;  // takes the graphics back end with it
  std::unique_ptr<TPicturePreloadQueue> preloadQueue;
  std::unique_ptr<TBindingActionParts> actionParts;
  std::unique_ptr<TPlayerTextScripts> textScripts;
};
