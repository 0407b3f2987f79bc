// Reading the formats of number texts.
#include "script/ast/number_format.h"

#include <cstring>

namespace {

// A field wider or a precision longer than these only adds padding or zeros past the few dozen
// bytes the texts keep (a double's exact digits end within 1,100 places), yet a width of nine
// digits has the formatter pad for seconds: such numbers are lowered to these.
constexpr size_t kWidthLimit = 8192;
constexpr size_t kPrecisionLimit = 4096;

constexpr const char* kIntegerLetters = "diouxX";
constexpr const char* kRealLetters = "eEfFgGaA";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// The digits from at into text, lowered to limit; the place after them.
size_t CopyNumber(const std::string& format, size_t at, size_t limit, std::string& text) {
  size_t value = 0;
  const size_t start = at;
  for (; at < format.size() && IsDigit(format[at]); ++at)
    value = value > limit ? value : value * 10 + static_cast<size_t>(format[at] - '0');
  if (value > limit) text += std::to_string(limit);
  else text.append(format, start, at - start);
  return at;
}

/// The size marker at at, its length and size; what C gives no meaning for the letter is refused.
bool ReadSize(const std::string& format, size_t& at, char letterClass, NumberFormatSize& size) {
  auto marker = [&](const char* written) {
    return format.compare(at, std::strlen(written), written) == 0 ? std::strlen(written) : 0;
  };
  size = NumberFormatSize::kPlain;
  size_t length = 0;
  if ((length = marker("hh")) || (length = marker("h"))) size = NumberFormatSize::kShort;
  else if ((length = marker("ll")) || (length = marker("l")) || (length = marker("q")) || (length = marker("j")) ||
           (length = marker("z")) || (length = marker("t")))
    size = NumberFormatSize::kLong;
  else if ((length = marker("L"))) size = NumberFormatSize::kLongDouble;
  at += length;
  if (size == NumberFormatSize::kPlain) return true;
  if (letterClass == 'i') return size != NumberFormatSize::kLongDouble;
  // "%lf" is "%f"; a size marker on any other letter ("%lc", "%ls") changes what it reads.
  if (letterClass == 'r') {
    if (size == NumberFormatSize::kLong && length == 1 && format[at - 1] == 'l') size = NumberFormatSize::kPlain;
    return size != NumberFormatSize::kShort && size != NumberFormatSize::kLong;
  }
  return false;
}

char LetterClass(char letter) {
  if (letter && std::strchr(kIntegerLetters, letter)) return 'i';
  if (letter && std::strchr(kRealLetters, letter)) return 'r';
  return 'o';
}

}  // namespace

bool ReadNumberFormat(const std::string& format, const char* conversions, NumberFormat& read) {
  read = NumberFormat{};
  bool found = false;
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%') {
      read.text += format[at];
      continue;
    }
    if (at + 1 < format.size() && format[at + 1] == '%') {
      read.text += "%%";
      ++at;
      continue;
    }
    if (found) return false;
    read.text += '%';
    ++at;
    while (at < format.size() && format[at] && std::strchr("-+ #0", format[at])) read.text += format[at++];
    at = CopyNumber(format, at, kWidthLimit, read.text);
    if (at < format.size() && format[at] == '.') {
      read.text += '.';
      at = CopyNumber(format, at + 1, kPrecisionLimit, read.text);
    }
    const size_t sizeAt = at;
    size_t letter = at;
    while (letter < format.size() && std::strchr("hlqjztL", format[letter]) && format[letter]) ++letter;
    if (letter >= format.size() || !format[letter] || !std::strchr(conversions, format[letter])) return false;
    if (!ReadSize(format, at, LetterClass(format[letter]), read.size) || at != letter) return false;
    // The long markers are the caller's to write: it knows the type it passes.
    if (read.size != NumberFormatSize::kLong) read.text.append(format, sizeAt, letter - sizeAt);
    read.conversion = read.text.size();
    read.text += format[letter];
    at = letter;
    found = true;
  }
  return found;
}
