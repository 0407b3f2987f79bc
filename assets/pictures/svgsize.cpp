// The root element's size attributes as nanosvg (inside SDL_image) takes them.
#include "assets/pictures/svgsize.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double kDpi = 96;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// The value of the attribute in the element's text, or false.
bool FindAttribute(std::string_view element, std::string_view name, std::string& value) {
  for (size_t at = 0; (at = element.find(name, at)) != std::string_view::npos; at += name.size()) {
    if (at == 0 || !IsSpace(element[at - 1])) continue;
    size_t next = at + name.size();
    while (next < element.size() && IsSpace(element[next])) ++next;
    if (next >= element.size() || element[next] != '=') continue;
    do ++next;
    while (next < element.size() && IsSpace(element[next]));
    if (next >= element.size() || (element[next] != '"' && element[next] != '\'')) continue;
    const size_t end = element.find(element[next], next + 1);
    if (end == std::string_view::npos) return false;
    value = std::string(element.substr(next + 1, end - next - 1));
    return true;
  }
  return false;
}

double Length(const std::string& text) {
  char* unit = nullptr;
  const double value = std::strtod(text.c_str(), &unit);
  while (*unit && IsSpace(*unit)) ++unit;
  if (!std::strncmp(unit, "pt", 2)) return value / 72 * kDpi;
  if (!std::strncmp(unit, "pc", 2)) return value / 6 * kDpi;
  if (!std::strncmp(unit, "mm", 2)) return value / 25.4 * kDpi;
  if (!std::strncmp(unit, "cm", 2)) return value / 2.54 * kDpi;
  if (!std::strncmp(unit, "in", 2)) return value * kDpi;
  // The root has no font size yet, and a percentage of nothing is nothing.
  if (!std::strncmp(unit, "em", 2) || !std::strncmp(unit, "ex", 2) || *unit == '%') return 0;
  return value;
}

/// The third and fourth numbers of "min-x min-y width height".
void ViewBoxSize(const std::string& text, TSvgSize& size) {
  const char* at = text.c_str();
  double numbers[4] = {};
  for (double& number : numbers) {
    while (*at && (IsSpace(*at) || *at == ',' || *at == '%')) ++at;
    char* end = nullptr;
    number = std::strtod(at, &end);
    if (end == at) return;
    at = end;
  }
  if (size.width == 0) size.width = numbers[2];
  if (size.height == 0) size.height = numbers[3];
}

}  // namespace

bool ReadSvgDeclaredSize(std::string_view text, TSvgSize& size) {
  size = TSvgSize();
  size_t at = 0;
  for (;; at += 4) {
    at = text.find("<svg", at);
    if (at == std::string_view::npos) return false;
    if (at + 4 < text.size() && (IsSpace(text[at + 4]) || text[at + 4] == '>' || text[at + 4] == '/')) break;
  }
  const size_t end = text.find('>', at);
  if (end == std::string_view::npos) return false;
  const std::string_view element = text.substr(at + 4, end - at - 4);
  std::string value;
  if (FindAttribute(element, "width", value)) size.width = Length(value);
  if (FindAttribute(element, "height", value)) size.height = Length(value);
  if ((size.width == 0 || size.height == 0) && FindAttribute(element, "viewBox", value)) ViewBoxSize(value, size);
  return true;
}
