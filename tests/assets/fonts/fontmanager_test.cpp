// The font manager without a GPU: its list and id index, the current font, breaking a list of
// lines in place, and the signals.
#include "graphics/startupservices.h"
#include "tests/assets/fonts/gamefontfixture.h"

namespace {

// Keeps the font objects beside the manager, because SelectFont and FindFont look a font up by its
// object and not by its pointer.
class FontManagerTest : public GameFontTest {
protected:
  /// Three bitmap fonts whose letters are 10, 20 and 30 pixels wide.
  std::vector<TCFont*> ThreeFonts() {
    // The widths differ so that a measured text tells which font is current: "ab" is 20, 40 or 60
    // pixels wide.
    objects_ = {BitmapFontObject({"ab", {10, 10}}, "first"), BitmapFontObject({"ab", {20, 20}}, "second"),
                BitmapFontObject({"ab", {30, 30}}, "third")};
    return Load(objects_);
  }
  std::vector<TQelObjRef> objects_;
};

// The index is passed by reference and comes back as the position that was really selected, so a
// caller can step through the fonts without knowing their count.
TEST_F(FontManagerTest, SelectingByIndexWrapsAndWritesTheIndexBack) {
  const std::vector<TCFont*> fonts = ThreeFonts();
  const struct {
    int index;
    // With three fonts, an index past the end is taken modulo 3, so 7 gives 1 and 3 gives 0. A
    // negative index gives the last font however low it is: -5 gives 2, not the 1 of a
    // mathematical modulo.
    int written;
  } cases[] = {{-1, 2}, {-5, 2}, {7, 1}, {3, 0}, {0, 0}, {2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    int index = c.index;
    manager_->SelectFontByIndex(index);
    EXPECT_EQ(index, c.written);
    EXPECT_EQ(manager_->GetCurrentFont(), fonts[static_cast<size_t>(c.written)]);
  }
  // Without fonts there is no count to wrap by, so the index must come back untouched.
  TFontManager empty;
  int index = 4;
  empty.SelectFontByIndex(index);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(empty.GetCurrentFont(), nullptr);
}

TEST_F(FontManagerTest, WithoutACurrentFontNothingIsMeasuredOrBroken) {
  ThreeFonts();
  int index = 1;
  manager_->SelectFontByIndex(index);
  // A font is current before this call, so the null below proves that a failed lookup clears the
  // selection instead of keeping the old font.
  manager_->SelectFont(BitmapFontObject({"ab", {10, 10}}, "not loaded"), false);
  EXPECT_EQ(manager_->GetCurrentFont(), nullptr);
  // Starting from 5 x 5 shows that the size is set to zero and not just left alone.
  TSize size(5, 5);
  manager_->GetTextSize(L"ab", size);
  EXPECT_EQ(size, TSize());
  size = TSize(5, 5);
  manager_->GetLinesSize({L"ab", L"ab"}, &size);
  EXPECT_EQ(size, TSize());
  EXPECT_EQ(manager_->GetLineHeight(), 0);
  // With any of the three fonts this line would be far wider than 15 and would break at its
  // spaces.
  std::vector<TString> lines{L"aa bb aa bb"};
  manager_->BreakLines(lines, 15);
  EXPECT_EQ(lines.size(), 1u);
  manager_->PerformLinebreaks(L"aa\nbb", lines);
  EXPECT_EQ(lines.size(), 1u);
  // Nothing is expected of these two calls but that they return: there is no renderer behind them.
  manager_->DrawText(nullptr, L"ab", eAlignLeft, nullptr, false, 1);
  manager_->DrawLines(nullptr, {L"ab"}, {20}, eAlignLeft, nullptr, false, false, 1);
}

TEST_F(FontManagerTest, SelectingFindsIndexedFontsAndCreatesOthersOnRequest) {
  const std::vector<TCFont*> fonts = ThreeFonts();
  manager_->SelectFont(objects_[1], false);
  EXPECT_EQ(manager_->GetCurrentFont(), fonts[1]);
  TSize size;
  manager_->GetTextSize(L"ab", size);
  // Two letters of 20 pixels each, 16 high, so the second font did the measuring.
  EXPECT_EQ(size, TSize(40, 16));

  const TQelObjRef later = BitmapFontObject({"ab", {5, 5}}, "later");
  // With true, an object the manager does not know gets a font, which joins both the list and the
  // id index.
  manager_->SelectFont(later, true);
  ASSERT_NE(manager_->GetCurrentFont(), nullptr);
  EXPECT_EQ(manager_->GetFontCount(), 4);
  EXPECT_EQ(manager_->FindFont(later), manager_->GetCurrentFont());
  // An empty reference clears the current font and creates nothing, even with true.
  manager_->SelectFont(TQelObjRef(), true);
  EXPECT_EQ(manager_->GetCurrentFont(), nullptr);
  EXPECT_EQ(manager_->GetFontCount(), 4);

  // Loading an object again points its id at the new font.
  Load({objects_[0]});
  // The earlier font stays in the list, so the count goes from 4 to 5 while the index moves on to
  // the newer one.
  EXPECT_EQ(manager_->GetFontCount(), 5);
  EXPECT_NE(manager_->FindFont(objects_[0]), fonts[0]);
}

TEST_F(FontManagerTest, BreakingLinesReplacesLongEntriesInPlace) {
  Load({BitmapFontObject({"abc", {10, 10, 10}})});
  int index = 0;
  manager_->SelectFontByIndex(index);
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> broken;
  };
  // At 65, "aaa bbb" is 70 wide and has to break. The pieces take the place of their entry, so
  // "ab" still stands between the two broken ones. An empty entry stays a line, and a newline
  // splits even a short one.
  const Case cases[] = {
      {{"ab"}, {"ab"}},
      {{"aaa bbb ccc", "ab", "ccc aaa"}, {"aaa", "bbb", "ccc", "ab", "ccc", "aaa"}},
      {{"", "a\nb"}, {"", "a", "b"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<TString> lines;
    for (const std::string& line : c.lines) lines.push_back(FromUTF8(line));
    manager_->BreakLines(lines, 65);
    EXPECT_EQ(Utf8Lines(lines), c.broken);
  }
}

TEST_F(FontManagerTest, SubtitleSignalSelectsItsFontAndLeavesTheSceneFlag) {
  const std::vector<TCFont*> fonts = ThreeFonts();
  struct Case {
    int32_t fontId;
    TCFont* current;
  };
  // The second id belongs to no loaded font, so the current font must become null and not stay the
  // one selected at the start of the loop.
  const Case cases[] = {{objects_[2].GetKey().objectId, fonts[2]}, {987654, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fontId);
    int index = 0;
    manager_->SelectFontByIndex(index);
    TSignalMessage message;
    message.code = FontSignalDrawSubtitle;
    message.text = L"one\ntwo";
    message.value1 = 160;
    message.value2 = 80;
    message.value3 = c.fontId;
    TSignalMessage answer;
    answer.code = 77;
    // The flag is global. It is raised before the signal to show that drawing a subtitle puts it
    // back, and lowered afterwards for the tests that follow.
    SceneTargetActive = true;
    manager_->HandleSignal(message, answer);
    EXPECT_TRUE(SceneTargetActive);
    SceneTargetActive = false;
    EXPECT_EQ(answer.code, FontSignalDrawSubtitle);
    EXPECT_EQ(manager_->GetCurrentFont(), c.current);
  }
  TSignalMessage other;
  // A code the manager does not handle is answered with 0, which replaces the 5 left there.
  other.code = 4096;
  TSignalMessage answer;
  answer.code = 5;
  manager_->HandleSignal(other, answer);
  EXPECT_EQ(answer.code, 0);
}

}  // namespace
