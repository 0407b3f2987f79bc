// Reading decimal integers.
#include "data/decimal.h"

// Strips one minus sign and folds the digits left to right in 64 bits, leaving value untouched on
// every failing path.
bool ParseDecimalInt(const char* first, const char* last, int32_t* value) {
  if (!first || first >= last) return false;
  const bool negative = *first == '-';
  if (negative) ++first;
  if (first == last) return false;
  // Gathered as a negative number so that -2147483648 fits.
  int64_t result = 0;
  for (; first != last; ++first) {
    if (*first < '0' || *first > '9') return false;
    result = result * 10 - (*first - '0');
    if (result < INT32_MIN) return false;
  }
  if (!negative) {
    // "2147483648" without a sign passes the loop's check but has no positive int32.
    if (result < -INT32_MAX) return false;
    result = -result;
  }
  *value = static_cast<int32_t>(result);
  return true;
}
