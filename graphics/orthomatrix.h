// The projection of every 2D draw, adapted to the active back end's conventions.
#pragma once

#include "base/matrix.h"

/// Maps x from left..right and y from bottom..top to -1..1; z passes through. The renderer
/// calls it as (0, width, height, 0) so that y grows downwards.
TMatrix4 OrthoMatrix(float left, float right, float bottom, float top);
