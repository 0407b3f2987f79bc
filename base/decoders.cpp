// Small decoders of bytes and text.
#include "base/decoders.h"

#include "base/color.h"

#include <cstdlib>

namespace {

bool IsDecimal(wchar_t c) { return c >= L'0' && c <= L'9'; }

int HexValue(wchar_t c) {
  if (IsDecimal(c)) return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

// One or more decimal digits from first up to (not including) last.
bool AllDecimal(const TString& text, size_t first, size_t last) {
  if (first >= last) return false;
  for (size_t i = first; i < last; ++i) {
    if (!IsDecimal(text[i])) return false;
  }
  return true;
}

}  // namespace

uint32_t ReadUInt32BE(const unsigned char* bytes) {
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

bool ParseResolution(const TString& text, int output[2]) {
  size_t x = text.find(L'x');
  if (x == TString::npos || !AllDecimal(text, 0, x) || !AllDecimal(text, x + 1, text.size())) return false;
  long width = 0, height = 0;
  text.Mid(0, static_cast<int>(x)).ToLong(&width);
  text.Mid(static_cast<int>(x) + 1).ToLong(&height);
  output[0] = static_cast<int>(width);
  output[1] = static_cast<int>(height);
  return true;
}

bool ParseHexColour(const TString& text, TColorRGBA& colour) {
  if (text.size() != 6) return false;
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    int high = HexValue(text[2 * i]), low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    channels[i] = high * 16 + low;
  }
  colour = TColorRGBA(channels[0], channels[1], channels[2], 0);
  return true;
}

long TextToLong(const TString& text) { return strtol(ToUTF8(text).c_str(), nullptr, 10); }

int TextToInt(const TString& text) { return static_cast<int>(TextToLong(text)); }

float TextToFloat(const TString& text) { return static_cast<float>(strtod(ToUTF8(text).c_str(), nullptr)); }
