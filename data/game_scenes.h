// What the scene tables offer the developer console: the listing of all scenes.
#pragma once

#include <vector>

#include "base/tstring.h"

class TQelObjList;

/// The console lines for the scenes given (all of the game's), in name order.
std::vector<TString> ListScenes(const TQelObjList& scenes);
