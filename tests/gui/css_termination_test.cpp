// Random and adversarial sheets each parse, resolve and describe within a second: no text makes
// the parser stand still, nest without bound or grow quadratically.
#include <gtest/gtest.h>

#include <time.h>

#include <random>

#include "gui/css_selectors.h"
#include "gui/css_style_sheet.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

// This thread's processor time, which other work on a loaded machine does not stretch.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Parses the sheet and asks everything of it; returns the seconds taken.
double ParseAndResolve(std::string_view text) {
  const double start = ThreadSeconds();
  CssStyleSheet sheet;
  sheet.Parse(text);
  for (const char* path : {"basecontainer button", "a b glyph", "a"}) {
    CssPath steps = CssParseSelectorText(path);
    CssPropertyList list = sheet.Resolve(steps);
    sheet.ResolveClass(list, steps, "a");
    sheet.DescribeRules(steps);
  }
  sheet.PropertiesOfSelectors("a", "button:hover");
  return ThreadSeconds() - start;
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

TEST(CssTermination, TenThousandRandomSheetsEachTakeUnderASecond) {
  std::mt19937 random(110);
  double slowest = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string text = RandomSheet(random);
    const double seconds = ParseAndResolve(text);
    if (seconds > slowest) slowest = seconds;
    ASSERT_LT(seconds, 1.0) << testing::PrintToString(text);
  }
  RecordProperty("slowest_seconds", std::to_string(slowest));
}

std::string Repeated(std::string_view piece, size_t bytes) {
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

// Texts that make nothing (a mebibyte of them), and texts that make a rule, a step or a
// property every few bytes (a sixteenth of that: enough to show growth faster than linear).
TEST(CssTermination, AdversarialSheetsTakeUnderASecond) {
  constexpr size_t kMiB = 1 << 20, kMany = kMiB / 16;
  const std::string cases[] = {
      Repeated("{", kMiB),
      Repeated(">+~[", kMiB),
      Repeated(":", kMiB),
      Repeated(",", kMiB),
      Repeated("/*", kMiB),
      Repeated(std::string_view("\0a{", 3), kMiB),
      "a{" + Repeated(":", kMiB),
      "a{color:" + Repeated("#", kMiB),
      Repeated("a,", kMany),
      Repeated("a ", kMany),
      Repeated("a:", kMany),
      Repeated("a{}", kMany),
      Repeated("glyph ", kMany),
      Repeated("glyph{}", kMany),
      "a{background:" + Repeated("url(x) ", kMany),
      "a{" + Repeated("padding:1;", kMany),
      "a{" + Repeated("caret:#fff;", kMany),
      "a{color:" + Repeated("linear-gradient(", kMany),
  };
  for (const std::string& text : cases) EXPECT_LT(ParseAndResolve(text), 1.0) << text.substr(0, 24);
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
