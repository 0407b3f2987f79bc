// The printf-style formats that numbers are printed with: what may reach the formatter.
#pragma once

#include <cstddef>
#include <string>

/// The size a format's length modifier asks of the value.
enum class NumberFormatSize : unsigned char { kPlain, kShort, kLong, kLongDouble };

struct NumberFormat {
  /// The format for snprintf: a long size marker ("l", "ll", "j", "z", "t", "q") is taken out,
  /// the caller puts the one of the value it passes; "h", "hh" and "L" stay.
  std::string text;
  size_t conversion = 0;  ///< where the conversion letter is in text
  NumberFormatSize size = NumberFormatSize::kPlain;
};

/// Reads a format of literal text around one conversion ("%%" is text) whose letter is one of
/// conversions, with flags, width, precision and a size marker that fits the letter. False for
/// any other format: a "%s", "%n", "*" or a second conversion would read what was never passed.
bool ReadNumberFormat(const std::string& format, const char* conversions, NumberFormat& read);
