// The curve of a curve object (table 42), for the script functions that walk it.
#pragma once

#include "base/curve.h"

class TQelObjRef;

/// Built from "CurveType" and "CurvePoints" on first use and kept by the object's id; rebuilt
/// once either has changed. A null handle gives the curve of no points.
const TCurve& GetCurveForObject(const TQelObjRef& curve);
