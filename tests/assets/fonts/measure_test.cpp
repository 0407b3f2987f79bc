// Measuring, break positions and prefix widths of UTF-8 text, without a GPU; loading failures and
// the sharing of font files.
#include "assets/fonts/fontfile.h"
#include "assets/fonts/freetypefont.h"
#include "tests/assets/fonts/fontreference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

namespace {

const char* const kARing = "\xC3\x85";   // U+00C5, two bytes
const char* const kCjk = "\xE4\xB8\x80";  // U+4E00, which DejaVu Sans lacks

// The expected widths come from RenderReference at the same size, 30, and not from the font under
// test, so the tables below compare two separate measurements.
class FontMeasureTest : public ::testing::Test {
protected:
  void SetUp() override {
    reference_ = RenderReference(30, {'A', ' ', 0xC5});
    // Indexing a map with a missing key inserts an empty glyph, whose advance would pass unnoticed
    // into every expectation; the size is therefore checked first.
    ASSERT_EQ(reference_.size(), 3u);
    ASSERT_TRUE(font_.Load(FromUTF8(kDejaVuSans), 0xFFFFFF, false, 0, false, TPoint(), 30, 0));
    a_ = reference_['A'].advance;
    space_ = reference_[' '].advance;
    aRing_ = reference_[0xC5].advance;
  }
  int Width(const std::string& text) { return font_.GetTextWidth(text); }

  std::map<uint32_t, TReferenceGlyph> reference_;
  TFreetypeFont font_;
  int a_ = 0;
  int space_ = 0;
  int aRing_ = 0;
};

TEST_F(FontMeasureTest, WidthsOfLinesMissingCharactersAndBadBytes) {
  struct Case {
    std::string text;
    int spacing;
    int expected;
  };
  // Characters without a glyph and malformed bytes add no width, and a tab counts as two spaces.
  // Of several lines the widest decides: with an advance of 20 and spacing 2, "A\nAA" has lines of
  // 22 and 2 + 2 * 22 = 46, so 46 is expected. The literal "\xFF" "A\x80" is split because the A
  // would otherwise be read as a further hex digit.
  const Case cases[] = {
      {"", 0, 0},
      {"AA", 0, 2 * a_},
      {std::string("A") + kCjk + "A", 0, 2 * a_},
      {"\xFF" "A\x80", 0, a_},
      {"A\xE4\xB8", 0, a_},  // cut off inside a sequence
      {"A A", 0, 2 * a_ + space_},
      {"\t", 0, 2 * space_},
      {"\t", 2, 2 + 2 * space_ + 2},
      {"AA\nA", 2, 2 * (a_ + 2)},
      // The second line starts at one letter spacing.
      {"A\nAA", 2, 2 + 2 * (a_ + 2)},
      {"A\r\n", 0, a_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    font_.Load(FromUTF8(kDejaVuSans), 0xFFFFFF, false, 0, false, TPoint(), 30, 0);
    // Set after Load and for every case, so no case inherits the spacing of the one before.
    font_.letterSpacing = c.spacing;
    EXPECT_EQ(Width(c.text), c.expected);
  }
  EXPECT_EQ(font_.GetGlyph(0x4E00).code, -1);
  const std::string two = "AA";
  // The end lies before the start here; such a range must measure as empty.
  EXPECT_EQ(font_.MeasureTextWidth(two.data() + 2, two.data() + 1), 0);
}

TEST_F(FontMeasureTest, BreakPositions) {
  const std::string rings = std::string(kARing) + kARing + kARing;
  struct Case {
    std::string text;
    int start, length, width, expected;
  };
  // Results are byte offsets into the whole text, not counted from start: from 1 with room for two
  // letters the answer is 3. An exact fit still fits, and too little room for one character
  // returns start itself. A newline at the end is left out of the line ("AA\n" gives 2), while one
  // in the middle is passed. Three two-byte rings with room for one break at 2, never inside a
  // character.
  const Case cases[] = {
      {"AAAA", 0, 4, 2 * a_ + 1, 2},
      {"AAAA", 0, 4, 2 * a_, 2},
      {"AAAA", 1, 3, 2 * a_ + 1, 3},
      {"AAAA", 0, 4, 1000, 4},
      {"AAAA", 0, 4, 1, 0},  // narrower than one character
      {"AAAA", 2, 2, 0, 2},
      {"AA\n", 0, 3, 1000, 2},
      {"A\nA", 0, 3, 1000, 3},
      {rings, 0, 6, aRing_ + 1, 2},
      {"\xFF\xFF\xFF", 0, 3, 1, 3},
      {"", 0, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " from " + std::to_string(c.start) + " width " + std::to_string(c.width));
    EXPECT_EQ(font_.FindBreakPosition(c.text, c.start, c.length, c.width), c.expected);
  }
}

TEST_F(FontMeasureTest, PrefixWidths) {
  const std::string text = std::string(kARing) + "A A";
  font_.letterSpacing = 5;  // not counted in prefixes
  struct Case {
    int start, length, bytes, expected;
  };
  // The bytes of the text are the ring at 0 and 1, A at 2, the space at 3 and A at 4. The byte
  // count runs from start, and a count that ends inside a character includes all of it, so 1 and 2
  // both give the ring's width. Counts and lengths past the end stop at the end.
  const Case cases[] = {
      {0, 5, 0, 0}, {0, 5, 2, aRing_}, {0, 5, 1, aRing_}, {0, 5, 3, aRing_ + a_},
      {2, 3, 3, 2 * a_ + space_}, {0, 5, 100, aRing_ + 2 * a_ + space_}, {3, 100, 100, space_ + a_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.bytes));
    EXPECT_EQ(font_.GetPrefixWidth(text, c.start, c.length, c.bytes), c.expected);
  }
}

TEST_F(FontMeasureTest, EmphasisGlyphsComeFromTheCompanionIntoThisFontsPage) {
  EXPECT_EQ(font_.GetEmphasisGlyph('A').advance, a_);  // no companion: the font's own glyph
  const TString bold = FromUTF8("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  TFreetypeFont reference;
  ASSERT_TRUE(reference.Load(bold, 0, false, 0, false, TPoint(), 30, 0));
  const int boldW = reference.GetGlyph('W').advance;
  // If both weights had the same advance, the comparison with boldW below could not tell which
  // font supplied the glyph.
  ASSERT_NE(boldW, font_.GetGlyph('W').advance);

  font_.emphasis = new TFreetypeFont;
  ASSERT_TRUE(font_.emphasis->Load(bold, 0, false, 0, false, TPoint(), 30, 0));
  // The glyph is rendered from the companion's file but packed into font_'s page: that page must
  // grow while the companion's own stays empty.
  int usedBefore = font_.GetAtlasPage().GetUsedArea();
  const TFreetypeGlyph& w = font_.GetEmphasisGlyph('W');
  EXPECT_EQ(w.advance, boldW);
  EXPECT_GT(font_.GetAtlasPage().GetUsedArea(), usedBefore);
  EXPECT_EQ(font_.emphasis->GetAtlasPage().GetUsedArea(), 0);
  EXPECT_EQ(font_.GetEmphasisGlyph('W').x0, w.x0);  // kept, not rendered twice
  EXPECT_EQ(font_.GetEmphasisGlyph('\t').advance, 2 * font_.GetEmphasisGlyph(' ').advance);

  // An unloaded companion is not the same as none: there is no fallback to the font's own glyph,
  // and the result has code -1.
  font_.emphasis->Unload();
  EXPECT_EQ(font_.GetEmphasisGlyph('A').code, -1);
}

TEST(FontLoadTest, UnreadableFilesLeaveTheFontUnloaded) {
  // The process id keeps test runs at the same time out of each other's folder.
  auto folder = std::filesystem::temp_directory_path() / ("fonts_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "empty.ttf").close();
  std::ofstream(folder / "text.ttf") << "not a font at all";
  for (const char* name : {"missing.ttf", "empty.ttf", "text.ttf"}) {
    SCOPED_TRACE(name);
    TFreetypeFont font;
    EXPECT_FALSE(font.Load(FromUTF8((folder / name).string()), 0, false, 0, false, TPoint(), 30, 0));
    EXPECT_FALSE(font.loaded);
    EXPECT_EQ(font.GetTextWidth("AB"), 0);
    EXPECT_EQ(font.GetGlyph('A').code, -1);
    EXPECT_EQ(font.FindBreakPosition("AB", 0, 2, 1), 2);  // nothing takes room
    font.UpdateAtlas();
  }
  // Each font has been destroyed at the end of its round, and a failed load must leave no entry
  // among the shared files.
  EXPECT_EQ(SharedFontFileCount(), 0u);
  std::filesystem::remove_all(folder);
}

TEST(FontLoadTest, SizesOfOneFileShareItsBytes) {
  {
    // Held by pointer so that it can be destroyed before large, which still needs the shared
    // bytes.
    auto small = std::make_unique<TFreetypeFont>();
    TFreetypeFont large;
    ASSERT_TRUE(small->Load(FromUTF8(kDejaVuSans), 0, false, 0, false, TPoint(), 15, 0));
    ASSERT_TRUE(large.Load(FromUTF8(kDejaVuSans), 0, false, 0, false, TPoint(), 30, 0));
    EXPECT_EQ(SharedFontFileCount(), 1u);
    EXPECT_LT(small->GetTextWidth("AAAA"), large.GetTextWidth("AAAA"));
    EXPECT_EQ(large.lineHeight >= 30, true);
    small.reset();
    EXPECT_EQ(SharedFontFileCount(), 1u);
    // W has not been measured by large before, so its glyph has to come from the file bytes after
    // the other user is gone.
    EXPECT_GT(large.GetTextWidth("W"), 0);
    large.Unload();
    EXPECT_EQ(SharedFontFileCount(), 0u);
    EXPECT_EQ(large.GetTextWidth("W"), 0);
  }
  EXPECT_EQ(SharedFontFileCount(), 0u);
}

}  // namespace
