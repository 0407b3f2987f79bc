// The engine's own format language (string and fixed-buffer forms) and number text.
#include "base/format.h"

#include "base/tstring.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Turns a format string and its arguments into wide text, and converts numbers to and from text.
// FormatInto walks the format once, collects a conversion's options in a Spec, builds number text
// in a local array and hands it through PutPadded to a sink. The sink decides where text goes:
// StringSink grows a TString, BufferSink cuts at a fixed capacity, and the kStringForm flag
// changes a few conversions. LongToWide and ULongToWide share the digit helpers, and WideToLong
// also reads the widths and precisions inside a format.
constexpr wchar_t kUpperDigits[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr wchar_t kLowerDigits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";

// The fraction multiplier is a 64-bit integer: 10^18 is the largest step that still fits.
constexpr int kMaxFractionDigits = 18;

// Longest converted number: 309 integer digits of a double, sign, point and fraction digits.
constexpr int kNumberCap = 384;

enum class Size { Plain, Long, LongLong };

// Rebuilt for each conversion, so options don't leak into the next one. Precision -1 means none
// was given, which differs from an explicit 0. Precision, # and + matter to FloatText alone, so
// %.3s doesn't shorten a string.
struct Spec {
  bool forceSign = false;
  bool alternate = false;
  bool padZeros = false;
  bool lower = false;
  int width = 0;
  int radix = 10;
  int precision = -1;
  Size size = Size::Plain;
};

int ClampToInt(long v) { return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v)); }

// Digits of value, most significant first, into out; returns the count.
int UnsignedDigits(uint64_t value, wchar_t* out, int radix, const wchar_t* alphabet) {
  // The alphabets hold 36 digits, and a radix of 0 or 1 would divide by zero or never end.
  if (radix < 2 || radix > 36) radix = 10;
  wchar_t reversed[64];
  int n = 0;
  // Testing after the first digit makes 0 print as "0" rather than as nothing.
  do {
    reversed[n++] = alphabet[value % static_cast<unsigned>(radix)];
    value /= static_cast<unsigned>(radix);
  } while (value);
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

int SignedDigits(int64_t value, wchar_t* out, int radix, const wchar_t* alphabet) {
  if (value >= 0) return UnsignedDigits(static_cast<uint64_t>(value), out, radix, alphabet);
  out[0] = L'-';
  // The magnitude in unsigned arithmetic, so the most negative value keeps all its digits.
  return 1 + UnsignedDigits(0 - static_cast<uint64_t>(value), out + 1, radix, alphabet);
}

// The string form's fraction-digit count: from the value in single precision, 1 to 6.
int AutoFractionDigits(double fraction) {
  // Each step moves the next decimal digit in front of the point and strips it, while count keeps
  // the position of the last non-zero one. For 0.25, g goes 2.5, 0.5, then 5.0, so the count is 2;
  // for 0.5 it stays 1.
  float g = static_cast<float>(fraction) * 10.0f;
  g -= static_cast<float>(static_cast<int>(g));
  int count = 1;
  for (int pos = 2; pos <= 6; ++pos) {
    g *= 10.0f;
    int digit = static_cast<int>(g);
    g -= static_cast<float>(digit);
    if (digit != 0) count = pos;
  }
  return count;
}

// Floats are cut digit by digit, never rounded; returns the units written to out.
int FloatText(double x, const Spec& spec, bool stringForm, wchar_t* out) {
  int n = 0;
  // Zero of either sign ends here, before sign and precision are looked at: %+.2f with 0 gives
  // "0".
  if (x == 0.0) {
    out[n++] = L'0';
    if (spec.alternate) out[n++] = L'.';
    return n;
  }
  if (std::isnan(x)) {
    out[n++] = L'-';  // prints as a negative zero
    x = 0.0;
  } else if (x < 0) {
    out[n++] = L'-';
    x = -x;
  } else if (spec.forceSign) {
    out[n++] = L'+';
  }
  if (std::isinf(x)) {
    for (const wchar_t* s = L"inf"; *s; ++s) out[n++] = *s;
    return n;
  }
  double fraction = 0.0;
  // The bound is 2^64: converting a double that large or larger to uint64_t would be undefined.
  if (x < 18446744073709551616.0) {
    uint64_t whole = static_cast<uint64_t>(x);
    n += UnsignedDigits(whole, out + n, 10, kUpperDigits);
    fraction = x - static_cast<double>(whole);
  } else {
    // Beyond 64 bits every double is a whole number and prints exactly.
    char digits[kNumberCap];
    auto res = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed, 0);
    for (char* p = digits; p < res.ptr; ++p) out[n++] = static_cast<wchar_t>(*p);
  }
  // Without a precision, 2.5 prints as "2.5" into a TString but as "2.500000" into a buffer.
  int count = spec.precision >= 0 ? spec.precision : (stringForm ? AutoFractionDigits(fraction) : 6);
  if (count > kMaxFractionDigits) count = kMaxFractionDigits;
  if (count > 0 || spec.alternate) out[n++] = L'.';
  // m is 10 for the first fraction digit, 100 for the second and so on, and a digit's worth is
  // subtracted before the next is taken. For 0.75, 0.75 * 10 gives 7, leaving about 0.05, and 0.05
  // * 100 gives 5. Later digits are dropped, so 1.99 at precision 1 prints "1.9".
  uint64_t m = 10;
  for (int i = 0; i < count; ++i) {
    if (fraction < 0) fraction = 0;  // inexact subtraction may dip below zero
    uint64_t d = static_cast<uint64_t>(fraction * static_cast<double>(m));
    n += UnsignedDigits(d, out + n, 10, kUpperDigits);
    fraction -= static_cast<double>(d) / static_cast<double>(m);
    m *= 10;
  }
  return n;
}

// Appends to a TString without limit.
class StringSink {
public:
  explicit StringSink(TString& target) : target_(target) {}
  static constexpr bool kStringForm = true;
  void Put(const wchar_t* text, size_t n) { target_.append(text, n); }
  void Fill(wchar_t unit, size_t n) { target_.append(n, unit); }
  bool Full() const { return false; }

private:
  TString& target_;
};

// Writes into a caller's buffer, keeping one unit for the terminator.
class BufferSink {
public:
  // One unit is set aside here so that WideVsnprintf can store the terminator at End() even when
  // the text was cut.
  BufferSink(wchar_t* buffer, int capacity) : pos_(buffer), room_(capacity > 0 ? capacity - 1 : 0) {}
  static constexpr bool kStringForm = false;
  void Put(const wchar_t* text, size_t n) {
    if (n > room_) n = room_;
    for (size_t i = 0; i < n; ++i) pos_[i] = text[i];
    pos_ += n;
    room_ -= n;
  }
  void Fill(wchar_t unit, size_t n) {
    if (n > room_) n = room_;
    for (size_t i = 0; i < n; ++i) pos_[i] = unit;
    pos_ += n;
    room_ -= n;
  }
  bool Full() const { return room_ == 0; }
  wchar_t* End() const { return pos_; }

private:
  wchar_t* pos_;
  size_t room_;
};

template <class Sink>
void PutPadded(Sink& out, const Spec& spec, const wchar_t* text, size_t n) {
  // Width is a minimum: longer text goes out whole, and the test keeps the subtraction from
  // wrapping. Padding goes before the sign, so %05d with -42 gives "00-42".
  if (spec.width > 0 && static_cast<size_t>(spec.width) > n) out.Fill(spec.padZeros ? L'0' : L' ', spec.width - n);
  out.Put(text, n);
}

template <class Sink>
void FormatInto(Sink& out, const wchar_t* format, va_list callerArgs) {
  va_list args;
  // Reading a copy leaves the caller's va_list where it was, whatever type the platform uses for
  // it.
  va_copy(args, callerArgs);
  const wchar_t* p = format;
  wchar_t number[kNumberCap];
  while (*p && !out.Full()) {
    if (*p != L'%') {
      const wchar_t* run = p;
      while (*p && *p != L'%') ++p;
      out.Put(run, static_cast<size_t>(p - run));
      continue;
    }
    ++p;
    Spec spec;
    for (;; ++p) {
      if (*p == L'#') spec.alternate = true;
      else if (*p == L'+') spec.forceSign = true;
      else if (*p == L'-') {}  // left-justify: parsed, all padding stays on the left
      else if (*p == L'0') spec.padZeros = true;
      else break;
    }
    // Leading zeros were taken as flags above, so a width starts with 1 to 9: %08d is the 0 flag
    // and width 8.
    if (*p >= L'1' && *p <= L'9') spec.width = ClampToInt(WideToLong(p, &p, 10));
    if (*p == L'.') {
      ++p;
      // A point without digits reads as 0, so %.f prints no fraction; a negative number counts as
      // no precision.
      int precision = ClampToInt(WideToLong(p, &p, 10));
      spec.precision = precision < 0 ? -1 : precision;
    }
    for (;;) {
      if (*p == L'h') {
        ++p;
      } else if (*p == L'l') {
        spec.size = spec.size == Size::Plain ? Size::Long : Size::LongLong;
        ++p;
      } else if (*p == L'I') {
        ++p;
        if (p[0] == L'6' && p[1] == L'4') {
          spec.size = Size::LongLong;
          p += 2;
        }
      } else {
        break;
      }
    }
    const wchar_t conversion = *p;
    // A format that ends inside a conversion stops here; stepping on would pass the terminator.
    if (!conversion) break;
    ++p;
    switch (conversion) {
      case L'%':
        out.Put(L"%", 1);
        break;
      case L'c': {
        wchar_t unit = static_cast<wchar_t>(va_arg(args, int));
        out.Put(&unit, 1);
        break;
      }
      case L'd':
      case L'i': {
        int64_t v = spec.size == Size::Plain ? va_arg(args, int) : va_arg(args, long long);
        PutPadded(out, spec, number, static_cast<size_t>(SignedDigits(v, number, spec.radix, kUpperDigits)));
        break;
      }
      case L'u':
      case L'o':
      case L'x':
      case L'X': {
        // Unsigned conversions pad with zeros even without the 0 flag: %4u with 7 gives "0007".
        spec.padZeros = true;
        spec.radix = conversion == L'u' ? 10 : (conversion == L'o' ? 8 : 16);
        spec.lower = conversion == L'x';
        // A plain argument is read as unsigned before it is widened, so with a 32-bit int %x of -1
        // gives "ffffffff", not sixteen digits.
        uint64_t v = spec.size == Size::Plain ? va_arg(args, unsigned) : va_arg(args, unsigned long long);
        int n = UnsignedDigits(v, number, spec.radix, spec.lower ? kLowerDigits : kUpperDigits);
        PutPadded(out, spec, number, static_cast<size_t>(n));
        break;
      }
      case L'P':
        if (Sink::kStringForm) break;  // unlisted in the string form
        [[fallthrough]];
      case L'p': {
        spec.padZeros = true;
        spec.lower = conversion == L'p';
        uint64_t v = reinterpret_cast<uintptr_t>(va_arg(args, void*));
        int n = UnsignedDigits(v, number, 16, spec.lower ? kLowerDigits : kUpperDigits);
        PutPadded(out, spec, number, static_cast<size_t>(n));
        break;
      }
      case L'f':
      case L'g': {
        int n = FloatText(va_arg(args, double), spec, Sink::kStringForm, number);
        PutPadded(out, spec, number, static_cast<size_t>(n));
        break;
      }
      case L's': {
        const wchar_t* text = va_arg(args, const wchar_t*);
        if (!text) text = L"NULL";
        PutPadded(out, spec, text, std::char_traits<wchar_t>::length(text));
        break;
      }
      default:
        break;  // unlisted: prints nothing and takes no argument
    }
  }
  va_end(args);
}

template <class Unit>
int ParseIntUnits(const Unit* text) {
  bool negative = *text == '-';
  if (negative) ++text;
  uint32_t v = 0;
  // Unsigned arithmetic makes overflow wrap in a defined way: 4294967297 gives 1, and the
  // magnitude of INT_MIN survives the negation.
  for (; *text >= '0' && *text <= '9'; ++text) v = v * 10u + static_cast<uint32_t>(*text - '0');
  return static_cast<int>(negative ? 0u - v : v);
}

template <class Unit>
double ParseDoubleUnits(const Unit* text) {
  bool negative = *text == '-';
  if (negative) ++text;
  double whole = 0;
  for (; *text >= '0' && *text <= '9'; ++text) whole = whole * 10 + (*text - '0');
  double fraction = 0, scale = 1;
  if (*text == '.') {
    // Fraction digits are gathered as a whole number and divided once: for "3.25", 25 / 100 is
    // added to 3.
    for (++text; *text >= '0' && *text <= '9'; ++text) {
      fraction = fraction * 10 + (*text - '0');
      scale *= 10;
    }
  }
  double v = whole + fraction / scale;
  return negative ? -v : v;
}

}  // namespace

int WideVsnprintf(wchar_t* buffer, int capacity, const wchar_t* format, va_list args) {
  if (capacity <= 0) return 0;
  BufferSink out(buffer, capacity);
  FormatInto(out, format, args);
  *out.End() = 0;
  return static_cast<int>(out.End() - buffer);
}

int WideSnprintf(wchar_t* buffer, int capacity, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int n = WideVsnprintf(buffer, capacity, format, args);
  va_end(args);
  return n;
}

int TString::PrintfV(TString& target, const wchar_t* format, va_list args) {
  // Text is added behind what target already holds, and the returned length counts both.
  StringSink out(target);
  FormatInto(out, format, args);
  return target.Len();
}

TString TString::Format(const wchar_t* format, ...) {
  TString s;
  va_list args;
  va_start(args, format);
  PrintfV(s, format, args);
  va_end(args);
  return s;
}

TString TString::FromInt(int value) { return Format(L"%d", value); }
TString TString::FromUInt(unsigned value) { return Format(L"%u", value); }
TString TString::FromLong(long value) { return Format(L"%ld", value); }
TString TString::FromULong(unsigned long value) { return Format(L"%lu", value); }
TString TString::FromLongLong(long long value) { return Format(L"%lld", value); }

// True as soon as one digit was read, so "12abc" gives 12. value is written even on failure, then
// with 0, and an out-of-range number saturates as strtol defines.
bool TString::ToLong(long* value, int base) const {
  std::string bytes = ToChars(*this);
  char* end = nullptr;
  *value = std::strtol(bytes.c_str(), &end, base);
  return end != bytes.c_str();
}

// Unlike ParseDouble, strtod takes exponents, leading blanks and a "+", and its decimal point
// follows the C locale.
bool TString::ToDouble(double* value) const {
  std::string bytes = ToChars(*this);
  char* end = nullptr;
  *value = std::strtod(bytes.c_str(), &end);
  return end != bytes.c_str();
}

int ParseInt(const char* text) { return ParseIntUnits(text); }
double ParseDouble(const char* text) { return ParseDoubleUnits(text); }
float ParseFloatWide(const wchar_t* text) { return static_cast<float>(ParseDoubleUnits(text)); }

int LongToWide(int64_t value, wchar_t* out, int radix) {
  int n = SignedDigits(value, out, radix, kUpperDigits);
  out[n] = 0;
  return n;
}

int ULongToWide(uint64_t value, wchar_t* out, int radix) {
  int n = UnsignedDigits(value, out, radix, kUpperDigits);
  out[n] = 0;
  return n;
}

long WideToLong(const wchar_t* text, const wchar_t** end, int base) {
  const wchar_t* p = text;
  bool negative = *p == L'-';
  if (negative) ++p;
  // The prefix counts only with something after it: "0x1F" switches to 16 and gives 31, while "0x"
  // alone stays decimal, gives 0 and leaves end at the x.
  if (base == 0) base = (p[0] == L'0' && p[1] == L'x' && p[2]) ? 16 : 10;
  if (base == 16 && p[0] == L'0' && p[1] == L'x') p += 2;
  // Unsigned arithmetic: no overflow check, but wrapping rather than undefined.
  unsigned long v = 0;
  for (;; ++p) {
    unsigned digit;
    if (*p >= L'0' && *p <= L'9') digit = static_cast<unsigned>(*p - L'0');
    else if (base == 16 && *p >= L'a' && *p <= L'f') digit = static_cast<unsigned>(*p - L'a' + 10);
    else if (base == 16 && *p >= L'A' && *p <= L'F') digit = static_cast<unsigned>(*p - L'A' + 10);
    else break;
    v = v * static_cast<unsigned long>(base) + digit;
  }
  if (end) *end = p;
  return static_cast<long>(negative ? 0ul - v : v);
}

int WideCompareN(const wchar_t* a, const wchar_t* b, int count) {
  for (int i = 0; i < count; ++i) {
    if (a[i] != b[i]) {
      // wchar_t can be as wide as int, so the difference is taken in long long and clamped, which
      // keeps its sign.
      long long d = static_cast<long long>(a[i]) - b[i];
      return d > INT_MAX ? INT_MAX : (d < INT_MIN ? INT_MIN : static_cast<int>(d));
    }
    // Both strings ended together; units behind the terminator aren't compared.
    if (!a[i]) break;
  }
  return 0;
}
