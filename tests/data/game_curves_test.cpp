// A curve object's curve follows its kind and points, also after they change.
#include "data/game/game_curves.h"

#include <gtest/gtest.h>

#include "data/game/game_fields.h"
#include "data/qelobjref.h"
#include "tests/data/schemadb.h"

namespace {

TEST(CurveObjects, CurveFollowsTheObjectsPointsAndKind) {
  datatest::TSchemaDatabase db;
  const TQelObjRef curve(db.Create(eCurves));
  curve.Get()->GetTypeGroup()->RunCreateCallback(curve.Get());
  curve.Get()->SetPointList(fCurvePoints, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 2);
  const TCurve* first = &GetCurveForObject(curve);
  EXPECT_EQ(CurvePointAt(*first, 0.25f), TPoint(15, 0));
  EXPECT_EQ(&GetCurveForObject(curve), first);

  curve.Get()->SetPointList(fCurvePoints, {{0, 8}, {10, 8}, {20, 8}, {30, 8}}, 1);
  EXPECT_EQ(CurvePointAt(GetCurveForObject(curve), 0.25f), TPoint(15, 8));
  curve.Get()->SetInt(fCurveType, 1, 1);  // closed: four segments through every point
  EXPECT_EQ(GetCurveForObject(curve).GetSegments(), 4);

  EXPECT_EQ(CurvePointAt(GetCurveForObject(TQelObjRef()), 0.5f), TPoint(0, 0));
}

}  // namespace
