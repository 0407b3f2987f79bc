// The curve methods of curve objects, read against the base layer's curve of the same object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game/game_curves.h"
#include "lua/lua_convert.h"
#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;

// Calls curveAt, curveDirection and curveDerivate from Lua on one curve object and compares the
// points with what the base layer computes for that object. The constructor gives the curve five
// points and makes it and the fixture's door Lua globals. Tests reshape the curve through
// SetPoints on the database side and read it back through LuaPoint or a chunk, so both sides work
// on the same stored points.
class LuaCurves : public ::testing::Test {
protected:
  LuaCurves() {
    curve = f.db.CreateObject(eCurves, TQelObjRef(), -1, false);
    SetPoints({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
    f.SetGlobal("curve", curve);
    f.SetGlobal("door", f.door);
  }
  void SetPoints(const std::vector<TPoint>& points) { curve.Get()->SetPointList(fCurvePoints, points, smAlways); }
  /// The point Lua gives at the position.
  TPoint LuaPoint(float position) {
    lua_getglobal(f.L, "curve");
    lua_getfield(f.L, -1, "curveAt");
    // The field lookup left the function above the curve, but lua_pcall wants the function below
    // its arguments, so it moves under the curve, which becomes self.
    lua_insert(f.L, -2);
    lua_pushnumber(f.L, position);
    if (lua_pcall(f.L, 2, 1, 0) != LUA_OK) {
      ADD_FAILURE() << lua_tostring(f.L, -1);
      lua_pop(f.L, 1);
      return TPoint(-999, -999);
    }
    TPoint point;
    LuaToPoint(f.L, -2, point);
    lua_pop(f.L, 1);
    return point;
  }

  LuaGameFixture f;
  TQelObjRef curve;
};

TEST_F(LuaCurves, PointsAreTheCurvesTruncatedTowardZero) {
  // Running left and down from the origin, so that truncation toward zero differs from floor.
  SetPoints({{0, 0}, {-13, -7}, {-27, -11}, {-41, -19}, {-50, -30}});
  for (const float position : {0.0f, 0.1f, 0.37f, 0.5f, 0.99f})
    EXPECT_EQ(LuaPoint(position), CurvePointAt(GetCurveForObject(curve), position)) << position;
  // Checks the Lua subtype as well, since a float such as 3.0 would still compare equal to 3.
  EXPECT_EQ(f.Run("local p = curve:curveAt(0.37) assert(math.type(p.x) == 'integer' and math.type(p.y) == 'integer')"),
            "");
}

TEST_F(LuaCurves, APositionBeforeTheStartIsTheStart) {
  EXPECT_EQ(LuaPoint(-0.5f), LuaPoint(0));
  EXPECT_EQ(LuaPoint(-1e9f), LuaPoint(0));
}

TEST_F(LuaCurves, DirectionAndDerivativeOfACurveRunningRight) {
  // The default points all lie on y 0 with growing x, so the angle is 0 and the derivative has no
  // y part. Unlike a point's coordinates, the derivative stays a float.
  f.Check(R"lua(
    assert(curve:curveDirection(0.5) == 0, curve:curveDirection(0.5))
    local d = curve:curveDerivate(0.5)
    assert(d.x > 0 and d.y == 0 and math.type(d.x) == "float")
  )lua");
}

TEST_F(LuaCurves, ChangedPointsShowAtOnce) {
  const TPoint before = LuaPoint(0.5f);
  SetPoints({{0, 100}, {10, 100}, {20, 100}, {30, 100}, {40, 100}});
  EXPECT_NE(LuaPoint(0.5f), before);
  EXPECT_EQ(LuaPoint(0.5f).y, 100);
}

TEST_F(LuaCurves, OtherObjectsAndPositionsRaise) {
  // Door and emptyObject are objects of the wrong kind, while the plain table is no object at all
  // and fails with a different message.
  f.CheckErrors({
      {"door:curveAt(0)", "expected curve object"},
      {"emptyObject:curveDirection(0)", "expected curve object"},
      {"curve:curveAt('far')", "number expected"},
      {"curve:curveDerivate()", "number expected"},
      {"curve.curveAt({}, 0)", "Quenvaline.TQuenvalineObject"},
  });
  // The text alone, without the script's position.
  EXPECT_EQ(f.Run("door:curveAt(0)"), "expected curve object");
}

}  // namespace
