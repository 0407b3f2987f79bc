// What the scene tables offer the running game and the console: display names, moving a
// sprite object and the listing of all scenes.
#pragma once

#include <vector>

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/qelobjref.h"

// Handles of the tables' objects, with no members of their own; TTScene is the base of the
// running scene.
class TTScene : public TQelObjRef {
public:
  TTScene() = default;
  TTScene(const TQelObjRef& other) : TQelObjRef(other) {}
  /// "SceneName" in the current language.
  TString GetDisplayName() const;
};

class TObjectRef : public TQelObjRef {
public:
  TObjectRef() = default;
  TObjectRef(const TQelObjRef& other) : TQelObjRef(other) {}
  /// "ObjectName" in the current language, or the object's own name when that is empty.
  TString GetDisplayName() const;
};

class TPointRef : public TQelObjRef {
public:
  TPointRef() = default;
  TPointRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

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
