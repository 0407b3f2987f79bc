// Random start values through the value handle.
#include <cstdlib>

#include "data/game_fields.h"
#include "data/game_refs.h"
#include "data/game_values.h"

void TValueRef::SetRandom(int32_t min, int32_t max) {
  if (IsNull()) return;
  SetInt(fValueInt, RandomValueInRange(std::rand(), min, max), smChanged);
}
