// libFuzzer target: arbitrary bytes as a widget path (with "=variant" after it) on the first line
// and a style sheet after it, which resolves and describes the path.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gui/css_selectors.h"
#include "gui/css_style_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view line = text.substr(0, text.find('\n'));
  const size_t equals = line.find('=');
  CssStyleSheet sheet;
  sheet.Parse(text.substr(line.size() < text.size() ? line.size() + 1 : text.size()));
  CssPath path = CssParseSelectorText(line.substr(0, equals));
  CssPropertyList list = sheet.Resolve(path);
  if (equals != std::string_view::npos) sheet.ResolveClass(list, path, line.substr(equals + 1));
  sheet.DescribeRules(path);
  path.push_back({"", "glyph", csHover});
  sheet.Resolve(path);
  sheet.DescribeRules(path);
  sheet.PropertiesOfSelectors(line, line.substr(0, equals));
  return 0;
}
