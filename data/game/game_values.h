// The values table's random start values.
#pragma once

#include <cstdint>

/// min + r % span, span = max - min + 1 (1 when that is 0), all in wrapping 32-bit
/// arithmetic; r is a non-negative number of the C library's rand. A negative span (max far
/// below min) gives min + 0 to |span| - 1.
int32_t RandomValueInRange(int32_t r, int32_t min, int32_t max);
