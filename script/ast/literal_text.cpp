// Number formatting and the escapes of string and character literals.
#include "script/ast/literal_text.h"

#include "base/tstring.h"

#include <cstdio>

namespace {

/// The escape the lexer reads back for a byte below 0x80, or none.
const char* NamedEscape(uint32_t c) {
  switch (c) {
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '\\': return "\\\\";
    default: return nullptr;
  }
}

std::string HexEscape(uint32_t byte) { return ToUTF8(TString::Format(L"\\x%02x", byte)); }

void AppendUTF8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

template <class T>
std::string Printed(const char* format, T value) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, format, value);
  return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace

// The C library's conversions: the base layer's own format language prints "%g" its own way,
// and a literal must print as printf prints it.
std::string FormatInt(int32_t value) { return Printed("%d", value); }

std::string FormatInt64(int64_t value) { return Printed("%lld", static_cast<long long>(value)); }

std::string FormatDouble(double value) { return Printed("%g", value); }

std::string EscapeStringText(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (const char* named = NamedEscape(c)) out += named;
    else if (c == '"') out += "\\\"";
    else if (c == '$') out += "$$";  // a lone "$" would start an interpolation
    else if (c < 0x20 || c == 0x7F) out += HexEscape(c);
    else out += static_cast<char>(c);
  }
  return out;
}

std::string CharLiteralText(int32_t codePoint) {
  const uint32_t c = static_cast<uint32_t>(codePoint);
  std::string out = "'";
  if (const char* named = NamedEscape(c)) out += named;
  else if (c == '\'') out += "\\'";
  else if (c < 0x20 || c == 0x7F) out += HexEscape(c);
  else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) out += ToUTF8(TString::Format(L"\\u{%x}", c));
  else AppendUTF8(out, c);
  return out + "'";
}
