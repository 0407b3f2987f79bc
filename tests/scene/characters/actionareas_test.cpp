// Action areas: their polygons and filters, and the index of them by scene.
#include "scene/characters/actionareas.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"

namespace {

// Checks single action areas built from database objects, for hit tests, bounds and scene filter,
// and then the index that finds them by scene. The index is shared by the whole process:
// BuildActionAreaIndex fills it from a database, FindSceneActionAreas reads it and
// FreeActionAreaIndex empties it, so the fixture frees it after each test. Warnings logged while
// an area is built are collected in this vector through the log listener.
std::vector<std::string> gWarnings;
// Lines of other levels are dropped, so the test can count on exactly one entry for one broken
// part.
void KeepWarning(int level, const std::string& line) {
  if (level == kLogWarning) gWarnings.push_back(line);
}

class ActionAreas : public ::testing::Test {
protected:
  // A destructor body runs before the members are destroyed, so the index is released while the
  // database it was built from still exists.
  ~ActionAreas() override { FreeActionAreaIndex(); }

  TQelObjRef Scene(int32_t id) {
    return db.CreateObjectWithId(eScenes, TObjectKey(id, eScenes), id);
  }
  // Each flag adds one action to the area; with the default empty list the area has no actions.
  TQelObjRef Area(const TQelObjRef& scene, const std::vector<TPoint>& polygon, std::vector<bool> always = {}) {
    TQelObjRef area = db.CreateObject(eActionAreas, scene, fSceneActionAreas, false);
    area.SetPointList(fActionAreaPolygon, polygon, 0);
    for (bool flag : always) db.CreateObject(eAreaActions, area, fActionAreaActions, false).SetBool(fAreaActionExecuteAlways, flag, 0);
    return area;
  }

  TQuenvalineGame db;
};

// One point list holds several parts, divided by the point (-10000, -10000): here two squares and
// a pair of points too short to enclose anything.
TEST_F(ActionAreas, OverlapsAreOutsideAndABrokenPartIsLoggedAndLeftOut) {
  const TQelObjRef scene = Scene(3);
  // Two overlapping squares and a part of two points.
  TQelObjRef area = Area(scene, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {-10000, -10000}, {50, 50}, {150, 50},
                                       {150, 150}, {50, 150}, {-10000, -10000}, {300, 300}, {310, 310}});
  area.SetName(TCharString("door"));
  gWarnings.clear();
  // The listener is swapped for the constructor call only and put back before any check can end
  // the test early.
  const TLogListener saved = gLogListener;
  gLogListener = KeepWarning;
  const TSceneActionArea built(area);
  gLogListener = saved;
  ASSERT_EQ(gWarnings.size(), 1u);
  EXPECT_NE(gWarnings[0].find("Illegal polygon border for action area '"), std::string::npos) << gWarnings[0];
  EXPECT_NE(gWarnings[0].find("door"), std::string::npos) << gWarnings[0];
  EXPECT_NE(gWarnings[0].find("(id: " + std::to_string(area.GetKey().objectId) + ")"), std::string::npos);

  const struct {
    TPoint point;
    bool inside;
  } cases[] = {{{25, 25}, true}, {{75, 75}, false}, {{125, 125}, true}, {{200, 200}, false}, {{305, 306}, false}};
  // A point counts as inside when an odd number of parts cover it: (25, 25) lies in one square,
  // while (75, 75) lies in both and is outside.
  for (const auto& c : cases) EXPECT_EQ(built.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
  // The bounds still take in the part that was left out: its largest coordinate 310 gives the
  // exclusive edge 311. The dividing points don't count.
  EXPECT_EQ(built.GetBounds(), TRect(0, 0, 311, 311));
}

TEST_F(ActionAreas, OnlyAnAreaWithAnActionForAnySceneAppliesOffTheCurrentScene) {
  const TQelObjRef here = Scene(1), there = Scene(2);
  const std::vector<TPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const TSceneActionArea plain(Area(here, square, {false, false}));
  // One flagged action among several is enough for the area to apply elsewhere.
  const TSceneActionArea always(Area(here, square, {false, true}));
  const TSceneActionArea bare(Area(here, square));
  TQelObjRef character = db.CreateObject(eCharacters, db.GetGameObjectRef(), fGameCharacterLinks, false);
  character.SetLink(fCharacterScene, here, false);
  EXPECT_TRUE(plain.AppliesTo(character, here));
  EXPECT_FALSE(plain.AppliesTo(character, there));
  EXPECT_FALSE(bare.AppliesTo(character, there));
  EXPECT_TRUE(always.AppliesTo(character, there));
  EXPECT_TRUE(always.ExecutesAlways());
}

TEST_F(ActionAreas, TheIndexAnswersByScene) {
  // 5 and 1029 share a bucket.
  const TQelObjRef first = Scene(5), empty = Scene(6), second = Scene(1029);
  const std::vector<TPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const TQelObjRef a = Area(first, square), b = Area(first, square), c = Area(second, square);
  EXPECT_EQ(FindSceneActionAreas(first), nullptr);  // nothing before the build

  for (int build = 0; build < 2; ++build) {  // a second build replaces the first
    BuildActionAreaIndex(db);
    const TSceneActionAreaList* list = FindSceneActionAreas(first);
    ASSERT_NE(list, nullptr);
    // Still two after the second round; a build that added to the old index would give four.
    ASSERT_EQ(list->size(), 2u);
    EXPECT_TRUE((*list)[0]->GetArea() == a);
    EXPECT_TRUE((*list)[1]->GetArea() == b);
    list = FindSceneActionAreas(second);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_TRUE((*list)[0]->GetArea() == c);
    // A scene without areas gives null, not an empty list, and so does a null reference.
    EXPECT_EQ(FindSceneActionAreas(empty), nullptr);
    EXPECT_EQ(FindSceneActionAreas(TQelObjRef()), nullptr);
  }
  FreeActionAreaIndex();
  EXPECT_EQ(FindSceneActionAreas(first), nullptr);
  EXPECT_EQ(FindSceneActionAreas(second), nullptr);
}

}  // namespace
