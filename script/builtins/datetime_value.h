// The 64-byte value of DateTime: the C library's broken-down local time, then its calendar
// time in seconds.
#pragma once

#include <cstdint>
#include <ctime>

struct DateTimeValue {
  std::tm record;
  int64_t time;
};
static_assert(sizeof(DateTimeValue) == 64, "a DateTime is 64 bytes");

/// The local time of seconds since 1970 UTC.
DateTimeValue DateTimeAt(int64_t seconds);
/// DateTime's clone and assign: the target first. The value owns nothing.
void DateTimeClone(void* target, const void* source);
