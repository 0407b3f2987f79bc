// Random start values of the values table.
#include "data/game/game_values.h"

int32_t RandomValueInRange(int32_t r, int32_t min, int32_t max) {
  // Unsigned sums wrap where the signed ones would overflow.
  int32_t span = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u);
  if (span == 0) span = 1;
  const int32_t offset = r % span;
  return static_cast<int32_t>(static_cast<uint32_t>(min) + static_cast<uint32_t>(offset));
}
