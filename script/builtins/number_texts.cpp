// The text forms of int, long, float, double and bool, which interpolated strings call.
#include "script/builtins/inline_text.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/value_natives.h"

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

/// Where the one conversion of the script's format is: "%%" is text, the conversion has flags,
/// width and precision as digits and no length modifier, and its letter is one of the value's
/// type. npos for any other format (a "%s" or a second conversion would read what was never
/// passed).
size_t ConversionOf(const std::string& format, const char* conversions) {
  size_t found = std::string::npos;
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%') continue;
    if (at + 1 < format.size() && format[at + 1] == '%') {
      ++at;
      continue;
    }
    size_t letter = format.find_first_not_of("-+ #0", at + 1);
    // Widths and precisions of a few digits: the text fits in a few dozen bytes anyway, and a
    // huge one would have the formatter pad for a long time.
    bool small = true;
    auto digits = [&](size_t from) {
      const size_t end = from == std::string::npos ? from : format.find_first_not_of("0123456789", from);
      small = small && (end == std::string::npos ? format.size() : end) - from <= 3;
      return end;
    };
    letter = digits(letter);
    if (letter != std::string::npos && format[letter] == '.') letter = digits(letter + 1);
    if (found != std::string::npos || letter == std::string::npos || !small || format[letter] == 0 ||
        !std::strchr(conversions, format[letter]))
      return std::string::npos;
    found = letter;
    at = letter;
  }
  return found;
}

/// The format and its conversion's place; an empty text when the format doesn't fit.
template <size_t kSize, class TValue>
void PrintFormatted(void* result, const void* format, const char* conversions, TValue value, const char* length = "") {
  const auto* text = static_cast<const TScriptString*>(format);
  std::string written(text->Data(), text->Size());
  const size_t conversion = ConversionOf(written, conversions);
  if (conversion == std::string::npos) {
    static_cast<TScriptString*>(result)->Init();
    return;
  }
  written.insert(written.begin() + static_cast<std::ptrdiff_t>(conversion), length, length + std::strlen(length));
  Print<kSize>(result, written.c_str(), value);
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
  PrintFormatted<21>(result, format, "diouxXc", value);
}
void LongToString(void* result, int64_t value) { Decimal(result, value); }
void LongToStringFormatted(void* result, int64_t value, const void* format) {
  // Formats carry no length modifier: the value goes as a long long.
  PrintFormatted<50>(result, format, kIntegerConversions, static_cast<long long>(value), "ll");
}
void FloatToString(void* result, float value) { Print<30>(result, "%g", static_cast<double>(value)); }
void FloatToStringFormatted(void* result, float value, const void* format) {
  PrintFormatted<30>(result, format, kRealConversions, static_cast<double>(value));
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
