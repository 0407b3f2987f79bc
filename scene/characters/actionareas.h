// Action areas: polygons on scenes whose actions run when a character enters or leaves them,
// and the one index of all of them by scene that the game control builds when a game starts.
#pragma once

#include <memory>
#include <vector>

#include "base/polygon.h"
#include "data/qelobjref.h"

class TQuenvaline;

class TSceneActionArea {
public:
  /// Reads the area's polygon; a polygon part of one or two points is logged and left out.
  explicit TSceneActionArea(const TQelObjRef& area);

  /// True when one of its actions runs on any scene, or else when the character is on the
  /// current scene.
  bool AppliesTo(const TQelObjRef& character, const TQelObjRef& currentScene) const;
  /// Odd-even rule over the polygons, so where two overlap is outside.
  bool Contains(const TPoint& point) const;

  const TQelObjRef& GetArea() const { return area_; }
  const TRect& GetBounds() const { return bounds_; }
  bool ExecutesAlways() const { return executeAlways_; }

private:
  TQelObjRef area_;
  TPolygonList polygon_;
  TRect bounds_;
  bool executeAlways_ = false;
};

using TSceneActionAreaList = std::vector<std::unique_ptr<TSceneActionArea>>;

/// Indexes the action areas of every scene of the game in table order, each scene's in list
/// order; an index built before is freed first.
void BuildActionAreaIndex(TQuenvaline& game);
/// Null when the scene has no action areas.
const TSceneActionAreaList* FindSceneActionAreas(const TQelObjRef& scene);
void FreeActionAreaIndex();
