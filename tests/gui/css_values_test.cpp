// The value grammar against outside references: colours against ImageMagick, the written
// forms of numbers and colours against C's printf; the property and state names.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "gui/css_properties.h"
#include "gui/css_style_sheet.h"
#include "gui/css_values.h"
#include "tests/support/support.h"

namespace {

// Gives the packed colour of a token that must parse to exactly one colour. The helper returns a
// value, so it can't use ASSERT; a value of another kind comes back as 0xdeadbeef and fails only
// through the caller's comparison.
uint32_t ColorOf(const std::string& token) {
  const CssValueList values = CssParseValues(token);
  EXPECT_EQ(values.size(), 1u) << token;
  if (values.size() != 1 || values[0].kind != cvColor) return 0xdeadbeef;
  return values[0].color;
}

// ImageMagick's hex is RRGGBB or RRGGBBAA; the packed value is that byte string reversed.
uint32_t ByteReversed(const std::string& hex) {
  uint32_t packed = 0;
  // i counts hex digits, four bits each, so the pair at i = 6 is shifted by 24: "FF000080" packs
  // to 0x800000FF. Six digits leave the top byte zero, and an odd last digit is ignored.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    packed |= static_cast<uint32_t>(std::stoul(hex.substr(i, 2), nullptr, 16)) << (4 * i);
  return packed;
}

TEST(CssColors, FiftyColoursInEachFormPackAsImageMagickReadsThem) {
  // The fixed seed gives the same fifty colours on every run, so a failure can be repeated.
  std::mt19937 random(110);
  std::vector<std::string> tokens;
  for (int i = 0; i < 50; ++i) {
    char text[16];
    const unsigned rgba = static_cast<unsigned>(random());
    std::snprintf(text, sizeof text, "#%03x", rgba & 0xfff);
    tokens.push_back(text);
    std::snprintf(text, sizeof text, "#%06X", rgba & 0xffffff);
    tokens.push_back(text);
    std::snprintf(text, sizeof text, "#%08x", rgba | 1u);  // never a zero alpha byte
    tokens.push_back(text);
  }
  std::string command = "/usr/bin/convert";
  // One run reads all 150 tokens and prints a line for each, in order; the loop below pairs lines
  // with tokens by position alone.
  for (const std::string& token : tokens) command += " xc:'" + token + "'";
  const auto result = testsupport::RunCommand(command + " -depth 8 -format '%[hex:p{0,0}]\\n' info:");
  ASSERT_EQ(result.exitCode, 0);
  std::istringstream lines(result.output);
  for (const std::string& token : tokens) {
    std::string hex;
    ASSERT_TRUE(std::getline(lines, hex)) << token;
    EXPECT_EQ(ColorOf(token), ByteReversed(hex)) << token << " read by ImageMagick as " << hex;
  }
}

TEST(CssColors, OtherLengthsGiveNoValueAndReadingStopsAtTheFirstNonDigit) {
  EXPECT_TRUE(CssParseValues("#abcde").empty());
  EXPECT_TRUE(CssParseValues("#").empty());
  EXPECT_TRUE(CssParseValues("#abcdef0").empty());
  // The digits are reordered to blue, green, red before they are read.
  EXPECT_EQ(ColorOf("#12345g"), 0x5u);
  // The pairs g2, 34, 56 become 56, 34, g2, and reading stops at the g with 0x5634.
  EXPECT_EQ(ColorOf("#g23456"), 0x5634u);
}

// The description writes numbers as C's "%g" and colours as they were written.
TEST(CssWrittenForms, NumbersAndColoursPrintAsCsPrintfDoes) {
  // The values cover both forms of "%g": 1234567 turns into 1.23457e+06, while 0.000125 stays as
  // it is. It also needs just the six decimals that std::to_string writes below.
  const double numbers[] = {12, -1.5, 0.5, 1e21, 1234567, 0.000125, 100};
  // The colours as written, given to printf as numbers.
  struct TColor {
    const char* written;
    const char* format;
    // Must be the value of the written form, as printf can't read a "#". "#000" goes in as 0 with
    // "%06x", so the short form is expected back as #000000.
    const char* number;
  };
  const TColor colors[] = {{"#ff0000", "%06x", "0xff0000"},
                           {"#0000ff", "%06x", "0x0000ff"},
                           {"#a1b2c3", "%06x", "0xa1b2c3"},
                           {"#ff000080", "%08x", "0xff000080"},
                           {"#000", "%06x", "0"}};
  std::string command = "printf '";
  for (size_t i = 0; i < std::size(numbers); ++i) command += " %gpx";
  for (const auto& color : colors) command += std::string(" #") + color.format;
  command += "' ";
  // Printf and the sheet both get the std::to_string text of a number, so neither starts from a
  // more exact value than the other.
  for (double number : numbers) command += std::to_string(number) + " ";
  for (const auto& color : colors) command += std::string(color.number) + " ";
  const auto reference = testsupport::RunCommand("LC_ALL=C " + command);
  ASSERT_EQ(reference.exitCode, 0);

  std::string sheet = "a { width:";
  for (double number : numbers) sheet += " " + std::to_string(number) + "px";
  sheet += "; color:";
  for (const auto& color : colors) sheet += std::string(" ") + color.written;
  sheet += "; }";
  CssStyleSheet parsed;
  parsed.Parse(sheet);
  ASSERT_EQ(parsed.GetRules().size(), 1u);
  const CssPropertyList& properties = parsed.GetRules()[0].properties;
  ASSERT_EQ(properties.size(), 2u);
  std::string width = properties[0].ToText(), color = properties[1].ToText();
  // Six characters go from the front, the length of "width:" and "color:", and one from the end.
  // What is left starts with a space, as each item of the printf format does, so the two texts
  // join into the reference.
  EXPECT_EQ(width.substr(6, width.size() - 7) + color.substr(6, color.size() - 7), reference.output);
}

TEST(CssNames, EveryTableNameWithDashesOrUnderscoresGivesItsId) {
  // Starts at 1 because id 0 has an empty name, as checked below.
  for (int id = 1; id < cpCount; ++id) {
    std::string name(CssPropertyName(id));
    EXPECT_EQ(CssPropertyIdFromName(name), id) << name;
    for (char& c : name)
      if (c == '_') c = '-';
    EXPECT_EQ(CssPropertyIdFromName(name), id) << name;
  }
  EXPECT_EQ(CssPropertyIdFromName("caret"), cpUnknown);
  EXPECT_EQ(CssPropertyIdFromName("Color"), cpUnknown);
  EXPECT_EQ(CssPropertyName(0), "");
  EXPECT_EQ(CssPropertyName(35), "");
  EXPECT_EQ(CssPropertyName(-1), "");
}

TEST(CssNames, StateWordsIgnoreTheCaseOfTheirFirstLetterOnly) {
  // Only the first letter is lowered: "HOVER" becomes "hOVER", which matches no state. Unknown and
  // empty words give csAny rather than an error.
  const std::pair<const char*, int> cases[] = {
      {"hover", csHover}, {"Hover", csHover},   {"HOVER", csAny},         {"checked", csChecked},
      {"down", csDown},   {"disabled", csDisabled}, {"", csAny}, {"active", csAny},
  };
  for (const auto& [word, state] : cases) EXPECT_EQ(CssStateFromName(word), state) << word;
}

TEST(CssValueGrammar, UnclosedFormsAtTheEndAndNestedGradientsStayBounded) {
  EXPECT_EQ(CssParseValues("url").size(), 1u);
  EXPECT_EQ(CssParseValues("url(").at(0).text, "");
  EXPECT_EQ(CssParseValues("linear-gradient").at(0).kind, cvLinearGradient);
  // A gradient inside a gradient's arguments closes the open one instead of nesting.
  std::string deep;
  // Each piece opens a gradient with one colour and never closes it. The result is 20000 values
  // side by side, each holding its own #fff, instead of one value 20000 levels deep.
  for (int i = 0; i < 20000; ++i) deep += "linear-gradient(#fff ";
  const CssValueList values = CssParseValues(deep);
  ASSERT_EQ(values.size(), 20000u);
  EXPECT_EQ(values.back().nested.size(), 1u);
  EXPECT_TRUE(values.back().nested[0].nested.empty());
}

}  // namespace
