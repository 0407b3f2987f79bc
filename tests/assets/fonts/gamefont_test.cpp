// Game fonts without a GPU: the bitmap glyph table and its kerning, sizes, line breaking for
// both kinds, links, and the TrueType load and reload.
#include "assets/fonts/freetypefont.h"
#include "tests/assets/fonts/fontreference.h"
#include "tests/assets/fonts/gamefontfixture.h"

#include <map>

namespace {

// The size starts at zero, so a font that writes no size reads as 0 x 0 here.
TSize SizeOf(TCFont& font, const char* text) {
  TSize size;
  font.GetTextSize(FromUTF8(text), size);
  return size;
}

std::vector<std::string> Break(TCFont& font, const char* text, int maxWidth) {
  std::vector<TString> lines;
  font.BreakText(FromUTF8(text), lines, maxWidth);
  return Utf8Lines(lines);
}

// The alphabet and the letter widths are paired in order, and a letter without a width gets no
// glyph. The space is always in the table.
TEST_F(GameFontTest, BitmapGlyphsFollowTheAlphabet) {
  struct Case {
    const char* name;
    // The fourth value of a spec is the width of the space, 10 if not given. It wins over the
    // picture: the space cut 5 wide still advances by 7. The width of 130 would turn negative in a
    // signed byte.
    TBitmapFontSpec spec;
    std::map<int32_t, int> advances;  // every glyph the table must hold
    int glyphHeight;
    const char* logged;
  };
  const Case cases[] = {
      {"one letter each", {"abc", {10, 11, 12}}, {{'a', 10}, {'b', 11}, {'c', 12}, {' ', 10}}, 16, nullptr},
      {"alphabet one longer",
       {"abcd", {10, 11, 12}},
       {{'a', 10}, {'b', 11}, {'c', 12}, {' ', 10}},
       16,
       "Alphabet has 4 characters, but there are 3 characters in the font picture."},
      {"a space in the alphabet", {"a b", {10, 5, 12}, 16, 7}, {{'a', 10}, {' ', 7}, {'b', 12}}, 16, nullptr},
      {"no letters", {"abc", {}}, {{' ', 10}}, 0, "does not have a single character."},
      {"a letter wider than 127 pixels", {"w", {130}}, {{'w', 130}, {' ', 10}}, 16, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.lines.clear();
    TCFont font(BitmapFontObject(c.spec), nullptr);
    std::map<int32_t, int> advances;
    // The whole maps are compared, so a glyph too many fails just like a missing one.
    for (const auto& [code, glyph] : font.GetGlyphs()) advances[code] = glyph.advance;
    EXPECT_EQ(advances, c.advances);
    EXPECT_EQ(font.GetGlyphHeight(), c.glyphHeight);
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged));
    } else {
      // A case that names no message must leave the log empty.
      EXPECT_TRUE(log_.lines.empty());
    }
  }
}

TEST_F(GameFontTest, KerningReplacesTheLetterSpacing) {
  struct Case {
    // A rule for a pair goes before a rule for its first letter, and a letter without a rule keeps
    // the spacing. A part without "=" voids the whole string, even the valid "A=1" before it,
    // while "ABC=2" is only skipped.
    const char* kerning;
    const char* text;
    // The kerning is subtracted: "AV" is 10 - 3 + 10 = 17, and -3 widens "AB" to 23. "A=x" counts
    // as 0, which still replaces the spacing of 2. Of two rules for one letter the later holds, so
    // 10 - 4 + 10 = 16.
    int width;
    const char* logged;
  };
  // Letters 10 wide, letter spacing 2.
  const Case cases[] = {
      {"AV=3|A=1", "AV", 17, nullptr},
      {"AV=3|A=1", "AB", 19, nullptr},
      {"AV=3|A=1", "BA", 22, nullptr},
      {"AV=3|A=1", "VAV", 10 + 2 + 10 - 3 + 10, nullptr},
      {"A=1|AV", "AB", 22, "Invalid kerning for font 'bitmap'"},
      {"ABC=2|A=1", "AB", 19, "Invalid kerning value in font 'bitmap' (id: "},
      {"A=x", "AB", 20, nullptr},
      {"A=1|A=4", "AB", 16, nullptr},
      {"A=-3", "AB", 23, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kerning) + " " + c.text);
    log_.lines.clear();
    TBitmapFontSpec spec{"ABV", {10, 10, 10}};
    spec.letterSpacing = 2;
    spec.kerning = c.kerning;
    TCFont font(BitmapFontObject(spec), nullptr);
    EXPECT_EQ(SizeOf(font, c.text).width, c.width);
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged));
    }
  }
}

TEST_F(GameFontTest, BitmapTextSizeCountsEveryLine) {
  struct Case {
    const char* text;
    // The width is that of the widest line. "\r\n" and "\n\r" are one break each, "\r\r" is two. A
    // break at the end opens another line, so "a\n\rb\n" has three: 3 * 16 + 2 * 3 = 54.
    TSize size;
  };
  // Letters 10 wide and 16 high, 3 pixels between lines.
  const Case cases[] = {
      {"", {0, 16}},
      {"ab", {20, 16}},
      {"ab\ncde", {30, 35}},
      {"ab\r\ncd", {20, 35}},
      {"a\n\rb\n", {10, 54}},
      {"a\r\rb", {10, 54}},
      {"a\xC3\xA9", {20, 16}},  // a character without a glyph takes the space's
  };
  TBitmapFontSpec spec{"abcde", {10, 10, 10, 10, 10}};
  spec.verticalSpacing = 3;
  TCFont font(BitmapFontObject(spec), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SizeOf(font, c.text), c.size);
  }
  // The line height includes the spacing, 16 + 3, while a text's size leaves it out below the last
  // line.
  EXPECT_EQ(font.GetLineHeight(), 19);
}

TEST_F(GameFontTest, BitmapTextBreaksBelowTheWidth) {
  struct Case {
    const char* text;
    // -1 sets no limit, but newlines still break. At 75 "aaa bbb" would fit with 70, yet the space
    // after it brings it to 80, so the break falls after "aaa". A word wider than the limit stays
    // whole, and of two spaces only the one at the break is dropped.
    int maxWidth;
    std::vector<std::string> lines;
  };
  // Letters and space 10 wide, no letter spacing.
  const Case cases[] = {
      {"aaa bbb ccc", 65, {"aaa", "bbb", "ccc"}},
      {"aaa bbb ccc", 75, {"aaa", "bbb ccc"}},
      {"aaa bbb ccc", -1, {"aaa bbb ccc"}},
      {"a\n\nb", -1, {"a", "", "b"}},
      {"ab\r\ncd\n\rx", 100, {"ab", "cd", "x"}},
      {"", 50, {""}},
      {"ab\n", -1, {"ab", ""}},
      {"aaaa bb", 5, {"aaaa", "bb"}},
      {"aaaabbbb", 5, {"aaaabbbb"}},
      {"aa  bb cc", 55, {"aa ", "bb cc"}},
  };
  TCFont font(BitmapFontObject({"abcx", {10, 10, 10, 10}}), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.maxWidth));
    EXPECT_EQ(Break(font, c.text, c.maxWidth), c.lines);
  }
  // Units that are no characters at all count as the space.
  const TString odd = {L'a', static_cast<wchar_t>(0xD800), L' ', static_cast<wchar_t>(0x110000), L'b'};
  std::vector<TString> lines;
  font.BreakText(odd, lines, 25);
  // Each unit is 10 wide, so two fit into 25 and the third goes past it; the break takes the space
  // away.
  EXPECT_EQ(lines, (std::vector<TString>{{L'a', static_cast<wchar_t>(0xD800)}, {static_cast<wchar_t>(0x110000), L'b'}}));
}

TEST_F(GameFontTest, TrueTypeTextBreaksBelowTheWidth) {
  // These are the letters of "one two three" and the space, each once. FreeType's own advances
  // give the limits, so they do not depend on the font under test.
  const auto reference = RenderReference(30, {'o', 'n', 'e', ' ', 't', 'w', 'h', 'r'});
  ASSERT_EQ(reference.size(), 8u);
  const auto width = [&](const std::string& text) {
    int sum = 0;
    for (char c : text) sum += reference.at(static_cast<uint32_t>(c)).advance;
    return sum;
  };
  struct Case {
    const char* text;
    // The limits are the width up to a certain letter: at the width of "one two t" the third word
    // no longer fits and moves down whole.
    int maxWidth;
    // Unlike in a bitmap font, "\r\n" is two breaks here and leaves an empty line between the
    // words.
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one two three", width("one two t"), {"one two", "three"}},
      {"one two three", width("one two t") + 1, {"one two", "three"}},
      {"one two three", width("one t"), {"one", "two", "three"}},
      {"one two three", 1, {"one", "two", "three"}},
      {"one two three", -1, {"one two three"}},
      {"one\r\ntwo", -1, {"one", "", "two"}},
      {"one\ntwo three", width("two t"), {"one", "two", "three"}},
      {"\xE4\xB8\x80 two", 1, {"\xE4\xB8\x80", "two"}},  // a character DejaVu Sans lacks
      {"", 40, {""}},
      {"one\n", -1, {"one", ""}},
  };
  TCFont font(TrueTypeFontObject(kDejaVuSans, 30), nullptr);
  ASSERT_TRUE(font.GetTrueTypeFont()->loaded);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.maxWidth));
    EXPECT_EQ(Break(font, c.text, c.maxWidth), c.lines);
  }
  // Units that are no characters at all still end in lines.
  const TString odd = {L'o', static_cast<wchar_t>(0xD800), L' ', static_cast<wchar_t>(0x110000), L'n'};
  std::vector<TString> lines;
  font.BreakText(odd, lines, 1);
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(GameFontTest, PerformLinebreaksUsesTheFontsOwnWidth) {
  TQelObjRef object = BitmapFontObject({"abc", {10, 10, 10}});
  object.SetInt(fFontLineWidth, 65, smChangedSilent);
  TCFont font(object, nullptr);
  std::vector<TString> lines;
  font.PerformLinebreaks(L"aaa bbb ccc", lines);
  EXPECT_EQ(Utf8Lines(lines), (std::vector<std::string>{"aaa bbb ccc"}));
  // The font exists already, so the setting must take effect without building it again. Until now
  // the width of 65 was there but not used.
  object.SetBool(fFontAutoLineBreak, true, smChangedSilent);
  lines.clear();
  font.PerformLinebreaks(L"aaa bbb ccc", lines);
  EXPECT_EQ(Utf8Lines(lines), (std::vector<std::string>{"aaa", "bbb", "ccc"}));
}

TEST_F(GameFontTest, LinkedFontMeasuresAndBreaksLikeItsTarget) {
  TBitmapFontSpec spec{"abc", {10, 10, 10}};
  // A spacing of 4 makes the line height 20 instead of 16, so a link that ignored its target's
  // spacing would be noticed.
  spec.verticalSpacing = 4;
  const TQelObjRef bitmap = BitmapFontObject(spec);
  const TQelObjRef trueType = TrueTypeFontObject(kDejaVuSans, 30);
  const TQelObjRef toBitmap = LinkTo(bitmap, "to bitmap");
  const TQelObjRef twice = LinkTo(toBitmap, "to the link");
  const TQelObjRef toTrueType = LinkTo(trueType, "to truetype");
  const std::vector<TCFont*> fonts = Load({bitmap, trueType, toBitmap, twice, toTrueType});
  // The second pair goes through two links before it reaches the bitmap font.
  const std::pair<TCFont*, TCFont*> pairs[] = {{fonts[2], fonts[0]}, {fonts[3], fonts[0]}, {fonts[4], fonts[1]}};
  for (const auto& [link, target] : pairs) {
    SCOPED_TRACE(ToUTF8(link->GetName().ToWide()));
    // A link has no TrueType font of its own, even when its target is one; it passes the work on.
    EXPECT_EQ(link->GetTrueTypeFont(), nullptr);
    for (const char* text : {"aa bb", "ab\ncab", ""}) {
      EXPECT_EQ(SizeOf(*link, text), SizeOf(*target, text));
      EXPECT_EQ(Break(*link, text, 35), Break(*target, text, 35));
    }
    EXPECT_EQ(link->GetLineHeight(), target->GetLineHeight());
  }
}

// A link can fail in three ways here: its target was never loaded, the links form a circle, or
// there is no manager to find the target.
TEST_F(GameFontTest, UnresolvableLinksDoNothing) {
  const TQelObjRef outside = BitmapFontObject({"abc", {10, 10, 10}}, "not loaded");
  TQelObjRef first = NewFont("first");
  const TQelObjRef second = LinkTo(first, "second");
  // Set after the second link was made from the first, this closes the circle.
  first.SetLink(fFontFont, second, false);
  const std::vector<TCFont*> fonts = Load({LinkTo(outside), first, second});
  TCFont withoutManager(LinkTo(outside, "without manager"), nullptr);
  // A circle of links must end, not spin.
  for (TCFont* font : {fonts[0], fonts[1], fonts[2], &withoutManager}) {
    SCOPED_TRACE(ToUTF8(font->GetName().ToWide()));
    // GetTextSize has to leave these values as they are, while GetLinesSize further down sets them
    // to zero.
    TSize size(7, 7);
    font->GetTextSize(L"abc", size);
    EXPECT_EQ(size, TSize(7, 7));
    EXPECT_EQ(font->GetLineHeight(), 0);
    EXPECT_TRUE(Break(*font, "aaa bbb", 20).empty());
    std::vector<TString> lines{L"one"};
    font->GetLinesSize(lines, size);
    EXPECT_EQ(size, TSize());
  }
}

TEST_F(GameFontTest, TrueTypeFontReloadsWhenItsObjectChanges) {
  TQelObjRef object = TrueTypeFontObject(kDejaVuSans, 30);
  object.SetInt(fVerticalLetterSpacing, 2, smChangedSilent);
  const std::vector<TCFont*> fonts = Load({object});
  TCFont& font = *fonts[0];
  ASSERT_NE(font.GetTrueTypeFont(), nullptr);
  // The font size of 30 plus the vertical spacing of 2.
  EXPECT_EQ(font.GetLineHeight(), 32);
  const int plain = SizeOf(font, "AV").width;
  EXPECT_EQ(plain, font.GetTrueTypeFont()->GetTextWidth("AV"));
  // The measured height of a TrueType text is one line height, even for two lines; a bitmap font
  // counts them all.
  EXPECT_EQ(SizeOf(font, "AV\nlonger line").height, 32);

  object.SetInt(fFontLetterSpacing, 3, smChanged);
  // The spacing is added after each letter, the last one too: 2 * 3 = 6. A bitmap font adds it
  // only between letters.
  EXPECT_EQ(SizeOf(font, "AV").width, plain + 6);
  object.SetFloat(fFontSize, 20, smChanged);
  // The vertical spacing survives the reload: 20 + 2.
  EXPECT_EQ(font.GetLineHeight(), 22);

  // Deleted fonts no longer listen to their object.
  manager_.reset();
  object.SetFloat(fFontSize, 25, smChanged);
}

TEST_F(GameFontTest, TrueTypeFontWithoutItsFileMeasuresNothing) {
  const TQelObjRef object = TrueTypeFontObject("/nonexistent/font.ttf", 30, "lost");
  // The constructor reports the missing file and still leaves a font whose methods can be called.
  TCFont font(object, nullptr);
  EXPECT_TRUE(Logged("Failed to create Freetype font 'lost' (id: " + std::to_string(object.GetKey().objectId) +
                     ") with font file '/nonexistent/font.ttf'"));
  EXPECT_EQ(SizeOf(font, "abc").width, 0);
  // Nothing has a width, so everything fits.
  EXPECT_EQ(Break(font, "one two", 1), (std::vector<std::string>{"one two"}));
}

}  // namespace
