// The text box drawn on the OpenGL ES back end in an off-screen context: its rows capped to
// whole characters, the placeholder, the blinking caret of an injected clock and selections.
#include <gtest/gtest.h>

#include "gui/base_container.h"
#include "gui/widgets/text_box.h"
#include "tests/assets/fonts/framecapture.h"
#include "tests/graphics/rendererfixture.h"

#include <memory>

namespace {

int64_t gNow = 0;
int64_t InjectedNow() { return gNow; }

class TextBoxDrawTest : public RendererTest {
protected:
  static constexpr int kWidth = 1400;
  static constexpr int kHeight = 80;
  static constexpr int kAdvance = 6;  // DejaVu Sans Mono at 10 pixels
  static constexpr uint32_t kRed = 0x0000FF;

  void SetUp() override {
    Start({kWidth, kHeight}, {kWidth, kHeight});
    gRenderer = renderer_.get();
    ASSERT_TRUE(font_.Load(FromUTF8("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"), 0xFFFFFF, false, 0, false,
                           TPoint(), 10, 0));
    font_.lineHeight = 12;
    SetGuiFont(&font_);
    root_ = std::make_unique<BaseContainer>();
    root_->bounds = {0, 0, kWidth, kHeight};
    box_ = new TextBox;
    box_->bounds = {0, 0, kWidth, kHeight};
    root_->AppendChild(box_);
    box_->Layout();
    box_->paddingLeft = box_->paddingTop = 0;
    box_->selectionStyle.textColors[0] = static_cast<int32_t>(kRed);
    box_->selectionStyle.opacity = 1.0f;
    gNow = 0;
    box_->caretBlink.now = InjectedNow;
    box_->caretBlink.Start();
  }
  void TearDown() override {
    root_.reset();
    SetGuiFont(nullptr);
    font_.Unload();
    gRenderer = nullptr;
    RendererTest::TearDown();
  }
  TImage DrawRoot() {
    return CaptureFrame(*renderer_, kWidth, kHeight, [this] {
      renderer_->SetScreenProjection();
      root_->Draw();
    });
  }
  static bool IsRed(const TPixel& p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
  static bool IsText(const TPixel& p) { return p[1] > 100 && p[2] > 100; }
  /// Whether any pixel of the columns [x0, x1) and the rows [y0, y1) passes the test.
  template <class TTest>
  static bool Any(const TImage& image, int x0, int x1, int y0, int y1, TTest test) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (test(image.At(x, y))) return true;
    return false;
  }
  /// The first row with text pixels; the height when none has.
  static int TopOfText(const TImage& image) {
    for (int y = 0; y < image.height; ++y)
      if (Any(image, 0, 200, y, y + 1, IsText)) return y;
    return image.height;
  }

  TFreetypeFont font_;
  std::unique_ptr<BaseContainer> root_;
  TextBox* box_ = nullptr;
};

TEST_F(TextBoxDrawTest, ALongRowDrawsItsFirst200BytesEndingOnACharacter) {
  box_->SetText(std::string(300, 'M'));
  ASSERT_EQ(font_.GetTextWidth("MM"), 2 * kAdvance);
  TImage image = DrawRoot();
  EXPECT_TRUE(Any(image, 190 * kAdvance, 199 * kAdvance, 0, 14, IsText));
  EXPECT_FALSE(Any(image, 201 * kAdvance, kWidth, 0, 14, IsText));
  // The caret after the row stands after what is drawn.
  box_->FireChangeEvent();
  box_->carets.front().caret = 300;
  image = DrawRoot();
  EXPECT_TRUE(IsRed(image.At(200 * kAdvance, 5)));
  EXPECT_FALSE(Any(image, 200 * kAdvance + 2, kWidth, 0, 14, IsRed));

  // One byte and then two-byte characters: 199 bytes, 100 characters, no half of the next one.
  std::string accented = "a";
  for (int i = 0; i < 150; ++i) accented += "\xC3\x89";
  box_->SetText(accented);
  box_->carets.front().caret = 0;
  image = DrawRoot();
  EXPECT_TRUE(Any(image, 95 * kAdvance, 100 * kAdvance, 0, 14, IsText));
  EXPECT_FALSE(Any(image, 100 * kAdvance + 1, 130 * kAdvance, 0, 14, IsText));
}

TEST_F(TextBoxDrawTest, ThePlaceholderSitsAtTheTopPaddingTwoPixelsAboveText) {
  root_->AppendChild(new TextBox);  // takes the focus away
  root_->GetChildren().back()->FireChangeEvent();
  box_->SetPlaceholder("Hello");
  const int placeholderTop = TopOfText(DrawRoot());
  box_->SetText("Hello");
  const int textTop = TopOfText(DrawRoot());
  ASSERT_LT(textTop, kHeight);
  EXPECT_EQ(textTop - placeholderTop, 2);
}

TEST_F(TextBoxDrawTest, AFocusedEmptyBoxBlinksItsCaretAtRowZero) {
  box_->FireChangeEvent();
  box_->SetPlaceholder("Hello");
  struct Step {
    int64_t now;
    bool shown;
  };
  for (const Step& s : std::vector<Step>{{0, true}, {499, true}, {500, false}, {1000, false}, {1001, true}, {1400, true},
                                         {1501, false}}) {
    gNow = s.now;
    const TImage image = DrawRoot();
    EXPECT_EQ(IsRed(image.At(0, 5)), s.shown) << s.now;
    EXPECT_FALSE(Any(image, 2, 100, 0, 14, IsText)) << "no placeholder while focused";
  }
}

TEST_F(TextBoxDrawTest, ADisabledFocusedBoxShowsItsSelectionButNoCaret) {
  box_->SetText("abcdef");
  box_->FireChangeEvent();
  box_->carets.front() = {0, 2, 4, 0};
  box_->Disable();
  const TImage image = DrawRoot();
  EXPECT_TRUE(IsRed(image.At(3 * kAdvance, 6)));
  EXPECT_FALSE(IsRed(image.At(0, 6)));
}

TEST_F(TextBoxDrawTest, ASelectionOverThreeRowsFillsThreeBoxes) {
  box_->SetText("aaaaaaaa\nbbbb\ncccccccc");
  box_->FireChangeEvent();
  box_->carets.front() = {19, 4, 19, 0};
  gNow = 600;  // the caret hidden
  const TImage image = DrawRoot();
  EXPECT_FALSE(IsRed(image.At(3 * kAdvance, 6)));
  EXPECT_TRUE(IsRed(image.At(5 * kAdvance, 6)));
  EXPECT_TRUE(IsRed(image.At(8 * kAdvance - 2, 6))) << "the first row to its end";
  EXPECT_TRUE(IsRed(image.At(1, 18)));
  EXPECT_TRUE(IsRed(image.At(1, 30)));
  EXPECT_TRUE(IsRed(image.At(4 * kAdvance, 30)));
  EXPECT_FALSE(IsRed(image.At(5 * kAdvance + 2, 30)));
}

TEST_F(TextBoxDrawTest, AScrolledBoxOfManyRowsDrawsTheRowsInsideItsClip) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += (i == 50000 ? "MMMM" : "") + std::string("\n");
  box_->SetText(text);
  box_->FireChangeEvent();
  box_->carets.front() = {50000, 50000, 50004, 0};
  box_->scrollOffset.y = -50000 * 12 + 24;
  gNow = 600;
  const TImage image = DrawRoot();
  // Row 50,000 two rows down: its text and its selection; nothing on the rows around it.
  EXPECT_TRUE(IsRed(image.At(1, 24 + 6)));
  EXPECT_TRUE(IsRed(image.At(4 * kAdvance - 2, 24 + 6)));
  EXPECT_FALSE(Any(image, 0, 100, 0, 22, IsText));
  EXPECT_FALSE(Any(image, 0, 100, 40, kHeight, IsText));
}

}  // namespace
