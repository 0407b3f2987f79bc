// The listing of css-dump.
#include "gui/css_dump.h"

#include <cmath>
#include <cstdio>

#include "gui/css_selectors.h"

namespace {

// Writes a parsed style sheet as plain text: the rules, the index, and then what each requested
// path resolves to. DumpStyleSheet walks the sheet and hands properties to PropertyLine, which
// formats their values through DumpValues and DumpValue; a gradient's nested list goes through
// that pair again. kKindNames is indexed by a value's kind, so its order has to follow that of the
// kinds.
constexpr const char* kKindNames[] = {"Number",   "Color",    "Solid",    "LinearGradient",
                                      "Url",      "NoRepeat", "RepeatX",  "RepeatY",
                                      "Repeat",   "None",     "Transparent", "Raw"};

// Quoted, with control bytes, bytes above 126, '"' and '\' as \xNN so every listing is one line.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  // Unsigned, because a signed char above 0x7f would turn negative and print with leading f
  // digits. A line feed comes out as \x0a.
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string SelectorText(const CssSelector& selector) {
  std::string text;
  for (const CssSimpleSelector& step : selector) {
    if (!text.empty()) text += ' ';
    text += step.ToText();
  }
  return text;
}

std::string PropertyLine(const CssProperty& property) {
  std::string line = "  property ";
  line += std::to_string(property.id);
  if (!CssPropertyName(property.id).empty()) line.append(" ").append(CssPropertyName(property.id));
  line += " =";
  if (!property.values.empty()) line.append(" ").append(DumpValues(property.values));
  return line + "\n";
}

// A final line feed adds no empty line: "a\nb\n" gives two prefixed lines, and so does the same
// text without its last line feed. Empty text gives nothing.
std::string Indented(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += "  | " + text.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string DumpValue(const CssValue& value) {
  // A kind outside the table prints as Kind and its number instead of reading past the array.
  const std::string kind =
      value.kind >= 0 && value.kind <= cvRaw ? kKindNames[value.kind] : "Kind" + std::to_string(value.kind);
  char text[40];
  switch (value.kind) {
    case cvNumber:
      // NaN prints the same whatever its sign bit, as the Python model of the grammar does.
      if (std::isnan(value.number)) return kind + "(nan)";
      // Seventeen significant digits let a double be read back exactly; 0.1 prints as
      // 0.10000000000000001.
      std::snprintf(text, sizeof text, "%.17g", value.number);
      return kind + "(" + text + ")";
    case cvColor:
      std::snprintf(text, sizeof text, "0x%08x", value.color);
      return kind + "(" + text + ")";
    case cvUrl:
    case cvRaw:
      return kind + "(" + Quoted(value.text) + ")";
    case cvLinearGradient:
      return kind + "(" + DumpValues(value.nested) + ")";
    default:
      return kind;
  }
}

std::string DumpValues(const CssValueList& values) {
  std::string text;
  for (const CssValue& value : values) {
    if (!text.empty()) text += ' ';
    text += DumpValue(value);
  }
  return text;
}

std::string DumpStyleSheet(CssStyleSheet& sheet, const std::vector<std::string>& paths) {
  std::string out;
  const std::vector<CssRule>& rules = sheet.GetRules();
  for (size_t i = 0; i < rules.size(); ++i) {
    out.append("rule ").append(std::to_string(i)).append("\n");
    for (const CssSelector& selector : rules[i].selectors) out += "  selector " + SelectorText(selector) + "\n";
    for (const CssProperty& property : rules[i].properties) out += PropertyLine(property);
  }
  out += "index\n";
  for (const auto& [key, numbers] : sheet.GetIndex()) {
    out += "  " + Quoted(key) + ":";
    for (int number : numbers) out.append(" ").append(std::to_string(number));
    out += "\n";
  }
  for (const std::string& argument : paths) {
    const size_t equals = argument.find('=');
    // Without an '=' the position is npos and substr keeps the whole text; "button=big" splits
    // into the path button and the variant big.
    CssPath path = CssParseSelectorText(std::string_view(argument).substr(0, equals));
    CssPropertyList resolved = sheet.Resolve(path);
    out += "resolve " + SelectorText(path);
    if (equals != std::string::npos) {
      const std::string variant = argument.substr(equals + 1);
      // Runs on the resolved list before it is printed, so the property lines below show the
      // variant's effect.
      sheet.ResolveClass(resolved, path, variant);
      out += " variant " + Quoted(variant);
    }
    out += "\n";
    for (const CssProperty& property : resolved) out += PropertyLine(property);
    out += "describe\n" + Indented(sheet.DescribeRules(path));
  }
  return out;
}
