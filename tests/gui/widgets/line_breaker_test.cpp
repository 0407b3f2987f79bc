// Breaking text into lines: newlines, the width, the line limit and words wider than the line.
#include "gui/widgets/line_breaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Every byte 5 pixels wide: a six-letter word is 30 pixels, a blank 5.
int FivePixels(const char* begin, const char* end) { return static_cast<int>(end - begin) * 5; }

std::vector<std::string> Texts(const std::string& text, const std::vector<TextLine>& lines) {
  std::vector<std::string> out;
  for (const TextLine& line : lines) out.push_back(text.substr(line.start, line.length));
  return out;
}

TEST(LineBreaker, BreaksAtNewlinesBlanksAndTheWidth) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"empty", "", 100, {}},
      {"one line", "abc", kNoWrap, {"abc"}},
      {"newlines only without wrap", "wwwwww wwwwww wwwwww wwwwww\nx", kNoWrap, {"wwwwww wwwwww wwwwww wwwwww\n", "x"}},
      // The third word's blank overflows and stays on the first line.
      {"words of 30, blanks of 5", "wwwwww wwwwww wwwwww wwwwww wwwwww", 100,
       {"wwwwww wwwwww wwwwww ", "wwwwww wwwwww"}},
      {"tab is a blank", "wwwwww\twwwwww\twwwwww\twwwwww", 100, {"wwwwww\twwwwww\twwwwww\t", "wwwwww"}},
      // A word wider than the line keeps every letter: the one that overflows opens the next.
      {"long word", "abcdefghijklmnopqrstuvwxy", 50, {"abcdefghij", "klmnopqrst", "uvwxy"}},
      {"width below one letter", "abc", 2, {"a", "b", "c"}},
      {"blank at the start only", " abcdefghijkl", 30, {" abcde", "fghijk", "l"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Texts(c.text, BreakTextLines(c.text, c.width, FivePixels)), c.lines) << c.name;
  }
}

TEST(LineBreaker, ATrailingNewlineEndsWithAnEmptyLine) {
  const std::vector<TextLine> lines = BreakTextLines("a\n", kNoWrap, FivePixels);
  EXPECT_EQ(lines, (std::vector<TextLine>{{0, 2}, {1, 0}}));
}

TEST(LineBreaker, KeepsAtMost101Lines) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += "line " + std::to_string(i) + "\n";
  const std::vector<TextLine> lines = BreakTextLines(text, kNoWrap, FivePixels);
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(text.substr(lines[100].start, lines[100].length), "line 100\n");
  // A megabyte without blanks stops at the limit as quickly.
  EXPECT_EQ(BreakTextLines(std::string(1 << 20, 'x'), 100, FivePixels).size(), 101u);
}

TEST(LineBreaker, NeverSplitsAUtf8Sequence) {
  // Two-byte letters, 10 pixels each.
  const std::string text = "\xC3\x85\xC3\x85\xC3\x85\xC3\x85";
  const std::vector<TextLine> lines = BreakTextLines(text, 25, FivePixels);
  EXPECT_EQ(Texts(text, lines), (std::vector<std::string>{"\xC3\x85\xC3\x85", "\xC3\x85\xC3\x85"}));
}

}  // namespace
