// The curve of a curve object.
#include "data/game_curves.h"

#include <vector>

#include "data/qelobjref.h"

namespace {

// Reads a curve object's type and points on each call and hands them to GetCachedCurve, with id -1
// for a null handle.
enum : int32_t { kCurvePoints = 895, kCurveType = 896 };

}  // namespace

const TCurve& GetCurveForObject(const TQelObjRef& curve) {
  std::vector<TPoint> points;
  curve.GetPointList(kCurvePoints, points);
  return GetCachedCurve(curve.IsNull() ? -1 : curve.GetKey().objectId, curve.GetInt(kCurveType), points);
}
