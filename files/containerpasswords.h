// The passwords of the game's containers: settings whose defaults come from the build.
#pragma once

#include "base/tstring.h"

/// Start-up may replace these from the command line and "config.ini". Never log them.
struct TContainerPasswords {
  TString gameData;  // the packed game's containers
  TString movie;     // the heads of packed movie part files
  TString savegame;  // savegame and bookmark containers
};

/// The process-wide settings, holding the build's defaults until start-up changes them.
TContainerPasswords& ContainerPasswords();
/// The build's defaults.
TContainerPasswords DefaultContainerPasswords();
