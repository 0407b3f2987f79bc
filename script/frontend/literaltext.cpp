// Numbers, characters and escape sequences.
#include "script/frontend/literaltext.h"

#include "base/tstring.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Turns the text of literals into values without reporting errors: malformed input yields some
// defined result instead. Integers and numeric escapes share NumberAfter, while floating literals
// go through from_chars, with FarAboveOne settling the results out of range. CharLiteralValue
// strips the quotes, decodes an escape through EscapeDecode and takes the first code point of the
// UTF-8 it gets.
constexpr uint32_t kReplacementCharacter = 0xFFFD;

// A digit's worth: letters count from 10 in either case; anything else counts from '0'.
uint64_t DigitWorth(unsigned char c) {
  // 'a' is 97 and gives 10, and 'F' is 70 and gives 15.
  if (c > 96) return c - 87u;
  if (c > 64) return c - 55u;
  return static_cast<uint64_t>(static_cast<int64_t>(c) - 48);
}

// "1F" in base 16 goes 1, then 1 * 16 + 15 = 31.
uint64_t NumberAfter(std::string_view digits, uint64_t base) {
  uint64_t value = 0;
  for (unsigned char c : digits) value = value * base + DigitWorth(c);
  return value;
}

std::string CodePointUTF8(uint32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = kReplacementCharacter;
  TString text(std::wstring(1, static_cast<wchar_t>(codePoint)));
  return ToUTF8(text);
}

/// The code point of a "\u{...}" escape's hex digits; more than six significant digits name
/// no code point.
uint32_t UnicodeEscapeValue(std::string_view digits) {
  // Leading zeros don't count towards the limit, so "00000041" is still U+0041.
  size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return 0;
  // Without this limit "100000041" would lose its top digit in the 32-bit cast and come out as
  // U+0041.
  if (digits.size() - first > 6) return kReplacementCharacter;
  return static_cast<uint32_t>(NumberAfter(digits.substr(first), 16));
}

/// For a text out of a double's range: whether it lies far above 1 (else far below). The
/// order of magnitude is the first significant digit's place plus the exponent.
bool FarAboveOne(std::string_view text, bool hex) {
  // 'e' is itself a hexadecimal digit, so only 'p' can mark the exponent there.
  size_t mark = text.find_first_of(hex ? "pP" : "eE");
  std::string_view mantissa = text.substr(0, mark);
  int64_t exponent = 0;
  if (mark != std::string_view::npos) {
    std::string_view written = text.substr(mark + 1);
    bool negative = !written.empty() && written[0] == '-';
    if (!written.empty() && (written[0] == '-' || written[0] == '+')) written.remove_prefix(1);
    // Digits stop counting once the value reaches 1000000000, which keeps a very long exponent
    // from overflowing.
    for (char c : written)
      if (exponent < 1000000000) exponent = exponent * 10 + (c - '0');
    if (negative) exponent = -exponent;
  }
  size_t point = std::min(mantissa.find('.'), mantissa.size());
  size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return false;
  // "123.4" gives place 3 and "0.001" gives -3. The measure is rough, but only its sign matters
  // this far out of range.
  int64_t place = first < point ? static_cast<int64_t>(point - first) : -static_cast<int64_t>(first - point);
  // One hexadecimal digit is worth four binary places. For "1e400" the sum is 1 + 400, so
  // infinity; for "1e-400" it is 1 - 400, so zero.
  return place * (hex ? 4 : 1) + exponent > 0;
}

}  // namespace

uint64_t IntegerDigitsValue(std::string_view digits) {
  if (digits.size() >= 2 && (digits[1] == 'x' || digits[1] == 'X')) return NumberAfter(digits.substr(2), 16);
  return NumberAfter(digits, 10);
}

// Shortens the caller's view by one suffix at most, so "10LL" becomes "10L".
bool DropLongSuffix(std::string_view& digits) {
  if (digits.empty() || (digits.back() != 'L' && digits.back() != 'l')) return false;
  digits.remove_suffix(1);
  return true;
}

double FloatingDigitsValue(std::string_view digits) {
  const bool hex = digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  // from_chars takes hexadecimal digits without the "0x" and would stop after the 0.
  if (hex) digits.remove_prefix(2);
  double value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                      hex ? std::chars_format::hex : std::chars_format::general);
  // from_chars reports the same error for too large and too small and leaves value untouched, so
  // the text has to decide.
  if (error == std::errc::result_out_of_range)
    value = FarAboveOne(digits, hex) ? std::numeric_limits<double>::infinity() : 0.0;
  else if (error != std::errc())
    value = 0;
  return value;
}

float SinglePrecision(double value) {
  // Halfway between the largest float and 2^128: from here on the rounding gives infinity.
  constexpr double kOverflow = 0x1.ffffffp127;
  // The sign picks the infinity. NaN fails the comparison and goes on to the cast.
  if (std::fabs(value) >= kOverflow) return value > 0 ? std::numeric_limits<float>::infinity()
                                                      : -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

std::string EscapeDecode(std::string_view escape) {
  if (escape.size() < 2) return std::string();
  char kind = escape[1];
  std::string_view rest = escape.substr(2);
  switch (kind) {
    case 'n': case '\n': case '\r': return "\n";
    case 'a': return "\a";
    case 'b': return "\b";
    case 'f': return "\f";
    case 'r': return "\r";
    case 't': return "\t";
    case 'v': return "\v";
    // Only the low byte counts, so "\x141" gives 0x41, the letter A.
    case 'x': return CodePointUTF8(static_cast<uint32_t>(NumberAfter(rest, 16) & 0xFF));
    case 'u': {
      size_t open = rest.find('{'), close = rest.find('}');
      if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::string();
      return CodePointUTF8(UnicodeEscapeValue(rest.substr(open + 1, close - open - 1)));
    }
    default:
      // The digits start at kind itself, hence substr(1). "\65" gives the letter A, and "\300"
      // wraps to 44, a comma.
      if (kind >= '0' && kind <= '9') return CodePointUTF8(static_cast<uint32_t>(NumberAfter(escape.substr(1), 10) & 0xFF));
      return std::string(1, kind);  // the quotes, the backslash and 'z' stand for themselves
  }
}

int32_t FirstCodePoint(const std::string& utf8) {
  TString text;
  AssignFromUTF8(text, utf8.c_str());
  if (text.empty()) return 0;
  const auto first = static_cast<uint32_t>(text[0]);
  // The text holds code points above U+FFFF as surrogate pairs.
  if (first >= 0xD800 && first <= 0xDBFF && text.size() > 1) {
    // The units D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. A high surrogate without
    // its partner is returned as it stands.
    const auto second = static_cast<uint32_t>(text[1]);
    if (second >= 0xDC00 && second <= 0xDFFF)
      return static_cast<int32_t>(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
  }
  return static_cast<int32_t>(first);
}

int32_t CharLiteralValue(std::string_view token) {
  // A token too short to hold both quotes counts as empty and gives 0.
  std::string_view inner = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string_view();
  return FirstCodePoint(!inner.empty() && inner[0] == '\\' ? EscapeDecode(inner) : std::string(inner));
}
