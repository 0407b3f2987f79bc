// Base64 encoding and decoding.
#include "base/base64.h"

#include <cstdint>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(const unsigned char* data, int length) {
  std::string text;
  if (length <= 0) return text;
  text.reserve((static_cast<size_t>(length) + 2) / 3 * 4);
  int i = 0;
  for (; i + 3 <= length; i += 3) {
    uint32_t group = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
    text += kAlphabet[group >> 18];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  int rest = length - i;
  if (rest) {
    uint32_t group = uint32_t(data[i]) << 16 | (rest == 2 ? uint32_t(data[i + 1]) << 8 : 0);
    text += kAlphabet[group >> 18];
    text += kAlphabet[(group >> 12) & 63];
    text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::string Base64Decode(const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  uint32_t group = 0;
  int count = 0;
  for (unsigned char c : text) {
    if (c == '\n' || c == '\r') continue;
    int sextet = SextetOf(c);
    if (sextet < 0) break;
    group = group << 6 | static_cast<uint32_t>(sextet);
    if (++count == 4) {
      bytes += static_cast<char>(group >> 16);
      bytes += static_cast<char>(group >> 8);
      bytes += static_cast<char>(group);
      group = 0;
      count = 0;
    }
  }
  if (count == 2) {
    bytes += static_cast<char>(group >> 4);
  } else if (count == 3) {
    bytes += static_cast<char>(group >> 10);
    bytes += static_cast<char>(group >> 2);
  }
  return bytes;
}

bool Base64DecodeChecked(const std::string& text, std::string& bytes) {
  size_t sextets = 0, padding = 0;
  for (unsigned char c : text) {
    if (c == '\n' || c == '\r') continue;
    if (c == '=') ++padding;
    else if (padding || SextetOf(c) < 0) return false;
    else ++sextets;
  }
  const bool whole = padding ? padding <= 2 && (sextets + padding) % 4 == 0 : sextets % 4 != 1;
  if (!whole) return false;
  bytes = Base64Decode(text);
  return true;
}
