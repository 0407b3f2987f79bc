// The text forms of int, long, float, double and bool, which interpolated strings call.
#include "script/builtins/inline_text.h"
#include "script/builtins/native_type_lists.h"
#include "script/frontend/script_failures.h"

#include <cstdio>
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

/// The script's format: "%", flags, width and precision, and one conversion of the value's
/// type; anything else (a "%s" would read the number as an address) fails the call.
std::string FormatOf(const void* format, const char* conversions) {
  const auto* text = static_cast<const TScriptString*>(format);
  const std::string written(text->Data(), text->Size());
  const bool fits = written.size() >= 2 && written[0] == '%' &&
                    written.find_first_not_of("-+ #0123456789.", 1) == written.size() - 1 &&
                    std::string(conversions).find(written.back()) != std::string::npos;
  if (!fits) ScriptFail("invalid number format");
  return written;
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
  Print<21>(result, FormatOf(format, "diouxXc").c_str(), value);
}
void LongToString(void* result, int64_t value) { Decimal(result, value); }
void LongToStringFormatted(void* result, int64_t value, const void* format) {
  // Formats carry no length modifier: the value goes as a long long.
  std::string wide = FormatOf(format, kIntegerConversions);
  wide.insert(wide.size() - 1, "ll");
  Print<50>(result, wide.c_str(), static_cast<long long>(value));
}
void FloatToString(void* result, float value) { Print<30>(result, "%g", static_cast<double>(value)); }
void FloatToStringFormatted(void* result, float value, const void* format) {
  Print<30>(result, FormatOf(format, kRealConversions).c_str(), static_cast<double>(value));
}
void DoubleToString(void* result, double value) { Print<40>(result, "%g", value); }
void BoolToString(void* result, bool value) {
  auto* text = static_cast<TScriptString*>(result);
  text->Init();
  text->Assign(value ? "true" : "false", value ? 4 : 5);
}
