// A game database with one scene and one way system to fill with a border and way points.
#pragma once

#include <gtest/gtest.h>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "tests/scene/characters/shapes.h"

namespace waytest {

class WayFixture : public ::testing::Test {
protected:
  void SetBorder(const Rings& rings) { ways.SetPointList(fWaySystemBorder, Flat(rings), 0); }
  TQelObjRef AddPoint(const TPoint& position, int size = -1) {
    TQelObjRef point = db.CreateObject(ePoints, ways, fWaySystemPoints, false);
    point.SetPoint(fPointPosition, position, 0);
    point.SetInt(fPointSize, size, 0);
    return point;
  }
  /// A relation from a to b only.
  static void Relate(const TQelObjRef& a, const TQelObjRef& b) {
    TQelObjList related;
    a.GetLinkList(fPointRelations, kStoredOrder, related);
    related.PushBack(b, false);
    TQelObjRef(a).SetLinkList(fPointRelations, related, false);
  }
  static void RelateBoth(const TQelObjRef& a, const TQelObjRef& b) {
    Relate(a, b);
    Relate(b, a);
  }

  TQuenvalineGame db;
  TQelObjRef scene = db.CreateObject(eScenes, db.GetGameObjectRef(), fGameSceneLinks, false);
  TQelObjRef ways = db.CreateObject(eWaySystems, scene, fSceneWaySystems, false);
};

}  // namespace waytest
