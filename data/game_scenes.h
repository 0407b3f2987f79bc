// What the scene tables offer the running game and the console: moving a sprite object and
// the listing of all scenes.
#pragma once

#include <vector>

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/qelobjref.h"

/// The handle of a sprite object (table 13).
class TSpriteRef : public TQelObjRef {
public:
  TSpriteRef() = default;
  TSpriteRef(const TQelObjRef& other) : TQelObjRef(other) {}
  /// Moves "SpriteSprite" to the position, notifying when it changed.
  void SetSpritePosition(const TPoint& position) const;
};

/// The console lines for the scenes given (all of the game's), in name order.
std::vector<TString> ListScenes(const TQelObjList& scenes);
