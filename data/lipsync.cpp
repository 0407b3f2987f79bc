// Reading lip-sync text: "<seconds>\t<shape>" per line.
#include "data/lipsync.h"

#include <cstdlib>
#include <string>

#include "base/tstring.h"

namespace {

// An optional minus, digits, optionally a point and more digits; anything else ends it.
float LeadingSeconds(std::string_view field) {
  size_t n = 0;
  if (n < field.size() && field[n] == '-') ++n;
  while (n < field.size() && field[n] >= '0' && field[n] <= '9') ++n;
  if (n < field.size() && field[n] == '.') {
    ++n;
    while (n < field.size() && field[n] >= '0' && field[n] <= '9') ++n;
  }
  const std::string number(field.substr(0, n));
  return static_cast<float>(std::strtod(number.c_str(), nullptr));
}

int32_t ShapeOf(wchar_t c) {
  int32_t value = static_cast<int32_t>(c);
  if (value > 64) value -= 65;
  if (value > 47) value -= 48;
  return value == 23 ? 8 : value;
}

}  // namespace

void ParseLipSync(std::string_view text, std::vector<TLipSyncKey>& keys) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != '\r') clean += c;
  std::string_view rest(clean);
  while (!rest.empty()) {
    const size_t lineEnd = rest.find('\n');
    const std::string_view line = rest.substr(0, lineEnd);
    rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1);
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const TString shape = FromUTF8(std::string(line.substr(tab + 1)));
    if (shape.empty()) continue;  // a TAB at the line's end names no shape
    keys.push_back({LeadingSeconds(line.substr(0, tab)), ShapeOf(shape[0])});
  }
}
