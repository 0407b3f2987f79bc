// Integer digits and escape sequences.
#include "script/frontend/literaltext.h"

#include "base/tstring.h"

namespace {

// A digit's worth: letters count from 10 in either case; anything else counts from '0'.
uint64_t DigitWorth(unsigned char c) {
  if (c > 96) return c - 87u;
  if (c > 64) return c - 55u;
  return static_cast<uint64_t>(static_cast<int64_t>(c) - 48);
}

uint64_t NumberAfter(std::string_view digits, uint64_t base) {
  uint64_t value = 0;
  for (unsigned char c : digits) value = value * base + DigitWorth(c);
  return value;
}

std::string CodePointUTF8(uint32_t codePoint) {
  TString text(std::wstring(1, static_cast<wchar_t>(codePoint)));
  return ToUTF8(text);
}

}  // namespace

uint64_t IntegerDigitsValue(std::string_view digits) {
  if (digits.size() >= 2 && (digits[1] == 'x' || digits[1] == 'X')) return NumberAfter(digits.substr(2), 16);
  return NumberAfter(digits, 10);
}

bool DropLongSuffix(std::string_view& digits) {
  if (digits.empty() || (digits.back() != 'L' && digits.back() != 'l')) return false;
  digits.remove_suffix(1);
  return true;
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
    case 'x': return std::string(1, static_cast<char>(NumberAfter(rest, 16) & 0xFF));
    case 'u': {
      size_t open = rest.find('{'), close = rest.find('}');
      if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::string();
      return CodePointUTF8(static_cast<uint32_t>(NumberAfter(rest.substr(open + 1, close - open - 1), 16)));
    }
    default:
      if (kind >= '0' && kind <= '9') return std::string(1, static_cast<char>(NumberAfter(escape.substr(1), 10) & 0xFF));
      return std::string(1, kind);  // the quotes, the backslash and 'z' stand for themselves
  }
}

int32_t FirstCodePoint(const std::string& utf8) {
  TString text;
  AssignFromUTF8(text, utf8.c_str());
  return text.empty() ? 0 : static_cast<int32_t>(text[0]);
}
