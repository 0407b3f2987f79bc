/*
 * Reads an integer point from a JSON object, saturating numbers beyond the int range, so 3e9
 * becomes 2147483647.
 */
#include "ecs/json_point.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

int32_t ToInt(double number) {
  // Out-of-range doubles have no defined int conversion.
  if (std::isnan(number)) return 0;
  if (number >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (number <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(number);
}

int32_t MemberNumber(const rapidjson::Value& value, char name) {
  for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
    // The length test keeps a name such as "xy" from matching 'x'. The first match ends the
    // search, even when its value is not a number.
    if (it->name.GetStringLength() != 1 || it->name.GetString()[0] != name) continue;
    return it->value.IsNumber() ? ToInt(it->value.GetDouble()) : 0;
  }
  return 0;
}

}  // namespace

TPoint ReadJsonPoint(const rapidjson::Value& value) {
  if (!value.IsObject()) return TPoint();
  return TPoint(MemberNumber(value, 'x'), MemberNumber(value, 'y'));
}
