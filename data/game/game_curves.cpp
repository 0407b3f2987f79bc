// The curve of a curve object.
#include "data/game/game_curves.h"

#include <vector>

#include "data/game/game_fields.h"
#include "data/qelobjref.h"

const TCurve& GetCurveForObject(const TQelObjRef& curve) {
  std::vector<TPoint> points;
  curve.GetPointList(fCurvePoints, points);
  return GetCachedCurve(curve.IsNull() ? -1 : curve.GetKey().objectId, curve.GetInt(fCurveType), points);
}
