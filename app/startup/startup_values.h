// What the start-up learns from the command line, the settings and the game, in their state
// before the player starts.
#pragma once

#include "app/startup/standard_paths.h"
#include "base/geometry.h"
#include "base/tstring.h"

#include <string>

struct TStartupValues {
  TString logFilePath;  // set by start-up, or by "-lf"
  TRect viewport;       // where the game is drawn in the window; the renderer fills it
  TString title = L"Quenvaline Player";  // the game's name replaces it
  TStandardPaths paths;
  TString profileOption;     // the value of "-prof"
  std::string debuggerHost;  // the host part of "-deb host:port"
  int debuggerPort = 40001;  // its port
  bool luaProfiling = false;
  bool frameProfiling = false;
  TString startScene;  // "-sc"
  TString failure;     // what stopped the start, for standard error
  /// Overwritten from the command line, "config.ini" or the game.
  TSize windowSize{1280, 720};
  /// The game's own resolution, for mapping window to game coordinates.
  TSize gameSize{1280, 720};
};
