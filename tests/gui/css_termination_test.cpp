// Random and adversarial sheets each parse, resolve and describe with work in proportion to
// their size: no text makes the parser stand still, nest without bound or grow quadratically.
// The work is the sheet's own count (tCssWork: characters scanned, selectors tried, properties
// merged), which no machine's speed or load changes; a parse that never ends is stopped by a
// generous limit instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "gui/css_scanner.h"
#include "gui/css_selectors.h"
#include "gui/css_style_sheet.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

// The parse of a mebibyte takes a few seconds in a sanitised build: a minute is only reached
// by a parse that stands still, which no count can report.
constexpr double kHangSeconds = 60;

uint64_t Total(const CssWork& work) { return work.characters + work.selectors + work.properties; }

// Parses the sheet and asks everything of it; returns the work that took.
CssWork ParseAndResolve(std::string_view text) {
  const CssWork before = tCssWork;
  CssStyleSheet sheet;
  sheet.Parse(text);
  for (const char* path : {"basecontainer button", "a b glyph", "a"}) {
    CssPath steps = CssParseSelectorText(path);
    CssPropertyList list = sheet.Resolve(steps);
    sheet.ResolveClass(list, steps, "a");
    sheet.DescribeRules(steps);
  }
  sheet.PropertiesOfSelectors("a", "button:hover");
  return {tCssWork.characters - before.characters, tCssWork.selectors - before.selectors,
          tCssWork.properties - before.properties};
}

// Each byte is scanned about once by the sheet's parser and at most once more by a value's,
// and each rule or property it makes is tried or merged a few times by the paths and texts
// above: 9 units of work a byte at most among the random sheets below, 3.4 among the
// adversarial ones ("a{}" repeated). Growth with the square of the size costs hundreds a byte
// of four kibibytes already.
constexpr uint64_t kWorkPerByte = 16;
// The paths and texts asked of an empty sheet (43 characters).
constexpr uint64_t kWorkOfNothing = 64;

uint64_t WorkBound(std::string_view text) { return kWorkPerByte * text.size() + kWorkOfNothing; }

std::string Describe(std::string_view text, const CssWork& work) {
  return testing::PrintToString(std::string(text.substr(0, 48))) + " (" + std::to_string(text.size()) +
         " bytes): " + std::to_string(work.characters) + " characters, " + std::to_string(work.selectors) +
         " selectors, " + std::to_string(work.properties) + " properties";
}

// The count follows what is done: the characters of a sheet, its rules tried on the paths.
TEST(CssTermination, TheWorkCountsTheCharactersScannedAndTheRulesTried) {
  const CssWork nothing = ParseAndResolve("");
  const size_t asked = std::string_view("basecontainer button" "a b glyph" "a" "a" "button:hover").size();
  EXPECT_EQ(nothing.characters, asked) << "only the paths' and texts' own characters";
  EXPECT_EQ(nothing.selectors, 0u);
  EXPECT_EQ(nothing.properties, 0u);
  const CssWork one = ParseAndResolve("a { color: #fff; }");
  EXPECT_GE(one.characters, nothing.characters + 18);
  EXPECT_GT(one.selectors, 0u);
  EXPECT_GT(one.properties, 0u);
  // Twice the rules, twice the work beyond the paths'.
  const CssWork two = ParseAndResolve("a { color: #fff; }a { color: #fff; }");
  EXPECT_EQ(two.characters - nothing.characters, 2 * (one.characters - nothing.characters));
  EXPECT_EQ(two.selectors, 2 * one.selectors);
  EXPECT_EQ(two.properties, 2 * one.properties);
}

// Pieces of sheets, valid and not, that random sheets are strung from.
const char* const kPieces[] = {
    "a",      "button", "glyph",  "label",   "*",       " ",        "\n",         "\t",           "{",
    "}",      ";",      ":",      ",",       ">",       "+",        "~",          "[",            "]",
    "(",      ")",      "#",      "/",       "*/",      "/*",       "/*/",        "hover",        "down",
    "color",  "background", "border", "padding", "margin", "caret", "font-family", "text-background-color",
    "#abc",   "#ff000080", "#abcde", "-1.5px", "10pt", "50%",  "url(a.png)", "url(",         "linear-gradient(",
    "solid",  "repeat", "none",   "transparent", "-",    ".",        "_",          "0x1p3",        "-inf",
};

std::string RandomSheet(std::mt19937& random) {
  std::string text;
  const int pieces = static_cast<int>(random() % 64);
  for (int i = 0; i < pieces; ++i) {
    if (random() % 16 == 0)
      text += static_cast<char>(random() % 256);  // any byte, NUL among them
    else
      text += kPieces[random() % std::size(kPieces)];
  }
  return text;
}

TEST(CssTermination, TenThousandRandomSheetsEachCostWorkInProportionToTheirSize) {
  std::mt19937 random(110);
  const uint64_t nothing = Total(ParseAndResolve(""));
  std::string text;
  double most = 0;
  testsupport::EndsOrExit(
      kHangSeconds,
      [&] {
        for (int i = 0; i < 10000; ++i) {
          text = RandomSheet(random);
          const CssWork work = ParseAndResolve(text);
          if (!text.empty())
            most = std::max(most, static_cast<double>(Total(work) - nothing) / static_cast<double>(text.size()));
          ASSERT_LE(Total(work), WorkBound(text)) << Describe(text, work);
        }
      },
      [&] { return "the style sheet's work on " + testing::PrintToString(text); });
  RecordProperty("most_work_per_byte", std::to_string(most));
}

std::string Repeated(std::string_view piece, size_t bytes) {
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

// Texts that make nothing (a mebibyte of them), and texts that make a rule, a step or a
// property every few bytes (a sixteenth of that). Each is tried at a sixteenth of its size
// first, where growth faster than linear already shows in the count and ends soon; the full
// size shows that no nesting or depth grows with the text.
TEST(CssTermination, AdversarialSheetsCostWorkInProportionToTheirSize) {
  constexpr size_t kMiB = 1 << 20;
  const std::function<std::string(size_t)> cases[] = {
      [](size_t n) { return Repeated("{", n); },
      [](size_t n) { return Repeated(">+~[", n); },
      [](size_t n) { return Repeated(":", n); },
      [](size_t n) { return Repeated(",", n); },
      [](size_t n) { return Repeated("/*", n); },
      [](size_t n) { return Repeated(std::string_view("\0a{", 3), n); },
      [](size_t n) { return "a{" + Repeated(":", n); },
      [](size_t n) { return "a{color:" + Repeated("#", n); },
      [](size_t n) { return Repeated("a,", n / 16); },
      [](size_t n) { return Repeated("a ", n / 16); },
      [](size_t n) { return Repeated("a:", n / 16); },
      [](size_t n) { return Repeated("a{}", n / 16); },
      [](size_t n) { return Repeated("glyph ", n / 16); },
      [](size_t n) { return Repeated("glyph{}", n / 16); },
      [](size_t n) { return "a{background:" + Repeated("url(x) ", n / 16); },
      [](size_t n) { return "a{" + Repeated("padding:1;", n / 16); },
      [](size_t n) { return "a{" + Repeated("caret:#fff;", n / 16); },
      [](size_t n) { return "a{color:" + Repeated("linear-gradient(", n / 16); },
  };
  double most = 0;
  for (const auto& make : cases) {
    for (size_t size : {kMiB / 16, kMiB}) {
      const std::string text = make(size);
      CssWork work;
      testsupport::EndsOrExit(kHangSeconds, [&] { work = ParseAndResolve(text); },
                              [&] { return "the style sheet's work on " + testing::PrintToString(text.substr(0, 48)); });
      most = std::max(most, static_cast<double>(Total(work)) / static_cast<double>(text.size()));
      ASSERT_LE(Total(work), WorkBound(text)) << Describe(text, work);
    }
  }
  RecordProperty("most_work_per_byte", std::to_string(most));
}

// The test skin of these tests parses into its rules without leftovers of bad text.
TEST(CssTermination, TheTestSkinResolvesItsWidgets) {
  CssStyleSheet sheet;
  sheet.Parse(testsupport::ReadFileBytes(testsupport::SourceDir() + "/tests/gui/fixtures/skin.css"));
  EXPECT_GT(sheet.GetRules().size(), 20u);
  EXPECT_FALSE(sheet.Resolve(CssParseSelectorText("basecontainer dialog button:hover")).empty());
  EXPECT_FALSE(sheet.Resolve(CssParseSelectorText("script")).empty());
}

}  // namespace
