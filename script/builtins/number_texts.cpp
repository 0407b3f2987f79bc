// The text forms of int, long, float, double and bool, which interpolated strings call.
#include "script/builtins/inline_text.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/value_natives.h"
#include "script/ast/number_format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

/// snprintf into a buffer of the given size, as the number types' routines do.
template <size_t kSize, class TValue>
void Print(void* result, const char* format, TValue value) {
  char buffer[kSize];
  const int written = std::snprintf(buffer, kSize, format, value);
  auto* text = static_cast<TScriptString*>(result);
  text->Init();
  if (written > 0) text->Assign(buffer, static_cast<size_t>(written) < kSize ? static_cast<size_t>(written) : kSize - 1);
}

/// The script's format read for the conversions; false, with an empty text as the result, when
/// it doesn't fit.
bool ReadScriptFormat(void* result, const void* format, const char* conversions, NumberFormat& read) {
  const auto* text = static_cast<const TScriptString*>(format);
  if (ReadNumberFormat(std::string(text->Data(), text->Size()), conversions, read)) return true;
  static_cast<TScriptString*>(result)->Init();
  return false;
}

/// The format with the value as a long long.
template <size_t kSize>
void PrintLongLong(void* result, NumberFormat& read, long long value) {
  read.text.insert(read.conversion, "ll");
  Print<kSize>(result, read.text.c_str(), value);
}

constexpr const char* kIntegerConversions = "diouxX";
constexpr const char* kRealConversions = "eEfFgGaA";

/// The decimal digits, a leading '-' for negative values; the hot path of interpolations.
void Decimal(void* result, int64_t value) {
  char digits[24];
  char* at = digits + sizeof digits;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) *--at = '-';
  auto* text = static_cast<TScriptString*>(result);
  text->Init();
  text->Assign(at, static_cast<size_t>(digits + sizeof digits - at));
}

}  // namespace

void IntToString(void* result, int32_t value) { Decimal(result, value); }
void IntToStringFormatted(void* result, int32_t value, const void* format) {
  NumberFormat read;
  if (!ReadScriptFormat(result, format, "diouxXc", read)) return;
  if (read.size == NumberFormatSize::kLong) return PrintLongLong<21>(result, read, value);
  Print<21>(result, read.text.c_str(), value);
}
void LongToString(void* result, int64_t value) { Decimal(result, value); }
void LongToStringFormatted(void* result, int64_t value, const void* format) {
  NumberFormat read;
  if (!ReadScriptFormat(result, format, kIntegerConversions, read)) return;
  // Without a size marker the value goes whole; "%hd" narrows an int.
  if (read.size == NumberFormatSize::kShort) return Print<50>(result, read.text.c_str(), static_cast<int>(value));
  PrintLongLong<50>(result, read, value);
}
void FloatToString(void* result, float value) { Print<30>(result, "%g", static_cast<double>(value)); }
void FloatToStringFormatted(void* result, float value, const void* format) {
  NumberFormat read;
  if (!ReadScriptFormat(result, format, kRealConversions, read)) return;
  if (read.size == NumberFormatSize::kLongDouble) return Print<30>(result, read.text.c_str(), static_cast<long double>(value));
  Print<30>(result, read.text.c_str(), static_cast<double>(value));
}
void DoubleToString(void* result, double value) { Print<40>(result, "%g", value); }
void BoolToString(void* result, bool value) {
  auto* text = static_cast<TScriptString*>(result);
  text->Init();
  text->Assign(value ? "true" : "false", value ? 4 : 5);
}

void MakeFormattedString(void* result, const char* format, ...) {
  char buffer[160];
  va_list values;
  va_start(values, format);
  const int written = std::vsnprintf(buffer, sizeof buffer, format, values);
  va_end(values);
  auto* text = static_cast<TScriptString*>(result);
  text->Init();
  if (written > 0) text->Assign(buffer, std::min(static_cast<size_t>(written), sizeof buffer - 1));
}
