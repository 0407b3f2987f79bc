// The automation's curves are the piecewise-linear curves of base.
#pragma once

#include "base/value_curve.h"

namespace soundengine {

using ::TValueCurve;

}  // namespace soundengine
