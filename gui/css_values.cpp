// The value grammar: colours, numbers, pictures, gradients, keywords and raw text.
#include "gui/css_values.h"

#include <cstdlib>

#include "gui/css_scanner.h"

namespace {

struct TKeyword {
  std::string_view word;
  int kind;
};

constexpr TKeyword kKeywords[] = {
    {"solid", cvSolid},   {"no-repeat", cvNoRepeat}, {"repeat-x", cvRepeatX},       {"repeat-y", cvRepeatY},
    {"repeat", cvRepeat}, {"none", cvNone},          {"transparent", cvTransparent},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

CssValue Make(int kind) {
  CssValue value;
  value.kind = kind;
  return value;
}

// The name without a final "px" (any two characters ending in 'x'), read as C's strtod does.
double ReadNumber(std::string_view name) {
  if (!name.empty() && name.back() == 'x') name.remove_suffix(name.size() < 2 ? name.size() : 2);
  const std::string digits(name);
  return std::strtod(digits.c_str(), nullptr);
}

}  // namespace

bool CssParseHexColor(std::string_view token, uint32_t* color) {
  std::string digits;
  if (token.size() == 4)
    digits = {token[3], token[3], token[2], token[2], token[1], token[1]};
  else if (token.size() == 7)
    digits = {token[5], token[6], token[3], token[4], token[1], token[2]};
  else if (token.size() == 9)
    digits = {token[7], token[8], token[5], token[6], token[3], token[4], token[1], token[2]};
  else
    return false;
  // Read as one hexadecimal number that ends at the first character that is no digit.
  uint32_t packed = 0;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) break;
    packed = packed << 4 | static_cast<uint32_t>(digit);
  }
  *color = packed;
  return true;
}

CssValueList CssParseValues(std::string_view text) {
  CssValueList values;
  CssValueList* current = &values;
  CssCursor cursor{text};
  while (true) {
    while (!cursor.AtEnd() && (CssIsSpace(cursor.Peek()) || cursor.Peek() == ',')) cursor.Advance();
    if (cursor.AtEnd()) break;
    const char c = cursor.Peek();
    if (c == '#') {
      const size_t start = cursor.pos;
      cursor.Advance();
      CssReadName(cursor);
      CssValue value = Make(cvColor);
      if (CssParseHexColor(text.substr(start, cursor.pos - start), &value.color)) current->push_back(value);
      continue;
    }
    if (c == ')') {
      cursor.Advance();
      current = &values;
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      CssValue value = Make(cvNumber);
      value.number = ReadNumber(CssReadName(cursor));
      current->push_back(value);
      continue;
    }
    const std::string_view name = CssReadName(cursor);
    if (name == "url") {
      cursor.Advance();
      CssValue value = Make(cvUrl);
      value.text = CssReadUntil(cursor, ')');
      current->push_back(value);
      continue;
    }
    if (name == "linear-gradient") {
      cursor.Advance();
      // A gradient inside a gradient's arguments closes the open one: nesting them without
      // bound would make values too deep to copy or free.
      current = &values;
      current->push_back(Make(cvLinearGradient));
      current = &current->back().nested;
      continue;
    }
    bool keyword = false;
    for (const TKeyword& entry : kKeywords)
      if (name == entry.word) {
        current->push_back(Make(entry.kind));
        keyword = true;
        break;
      }
    if (keyword) continue;
    CssValue raw = Make(cvRaw);
    raw.text = text;
    current->push_back(raw);
    break;
  }
  return values;
}
