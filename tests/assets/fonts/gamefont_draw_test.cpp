// Game fonts drawn into the render target: bitmap letters from their packed sheet against
// ImageMagick's own trimming and composition, alignment, clamping to the screen, and the colour
// a link draws in.
#include "assets/fonts/freetypefont.h"
#include "base/matrix.h"
#include "graphics/scriptgraphics.h"
#include "graphics/startupservices.h"
#include "tests/assets/fonts/fontreference.h"
#include "tests/assets/fonts/framecapture.h"
#include "tests/assets/fonts/gamefontfixture.h"
#include "tests/assets/fonts/imagemagick.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 112;
// The order matters: the pictures, widths_ and the alphabet of LetterFont all follow it, so "V" is
// index 2 in each.
const char* const kLetters = "ABVab";

/// What a script leaves for text drawing.
class TFakeScriptGraphics : public TScriptGraphicsSettings {
public:
  int32_t GetFontShaderId() const override { return 0; }
  const std::vector<int32_t>& GetFontShaderIndices() const override { return none; }
  const std::vector<float>& GetSceneMatrix() const override { return noMatrix; }
  const std::vector<float>& GetTextMatrix() const override { return textMatrix; }
  std::vector<int32_t> none;
  std::vector<float> noMatrix;
  // The tests set this to different lengths, because the font looks at the count of numbers before
  // it keeps text on the screen.
  std::vector<float> textMatrix;
};

/// The smallest box holding every pixel that is not black; zero when there is none.
TRect LitBox(const TImage& image) {
  // The box starts inside out, so x1 is still -1 when no pixel is lit. Both ends are inclusive,
  // hence the + 1: columns 10 to 39 are 30 wide.
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.At(x, y) != TPixel{0, 0, 0}) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  return x1 < 0 ? TRect() : TRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Joins the renderer fixture with the font objects. The letter pictures are made once for the
// whole suite, while the renderer and the font manager are new for each test.
class GameFontDrawTest : public RendererTest, protected TGameFontObjects {
protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes that run side by side out of each other's pictures.
    directory_ = std::filesystem::temp_directory_path() / ("quenvaline-gamefont-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory_);
    std::vector<std::string> parts;
    for (const char* c = kLetters; *c; ++c) {
      parts.push_back(Letter(*c));
      ASSERT_TRUE(MakeLetterPicture(parts.back(), std::string(1, *c), 20, "#ffc040"));
      // The widths are measured from the finished pictures, so the expected positions hold
      // whatever size ImageMagick gives a letter.
      widths_.push_back(PictureSize(parts.back()).width);
    }
    letterHeight_ = PictureSize(parts.front()).height;
    ASSERT_TRUE(AppendPictures(parts, Path("letters.png")));
    ASSERT_TRUE(MakeBlockPicture(Path("block.png"), {10, 12}, "#ffffff"));
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(directory_); }

  void SetUp() override {
    Start({kWidth, kHeight}, {kWidth, kHeight});
    // The global pointer is set before the fonts start. TearDown goes the other way: the fonts
    // stop while it is still valid, and it is cleared before the base class ends the renderer.
    gRenderer = renderer_.get();
    StartFonts();
  }
  void TearDown() override {
    StopFonts();
    SceneTargetActive = false;
    gRenderer = nullptr;
    RendererTest::TearDown();
  }

  static std::string Path(const std::string& name) { return (directory_ / name).string(); }
  // Small letters get a longer name, so that "a" and "A" do not end up in one file where the file
  // system ignores case.
  static std::string Letter(char c) { return Path(std::string("letter_") + (c >= 'a' ? "small_" : "") + c + ".png"); }

  /// The DejaVu letters "ABVab" in one row, with a space 6 wide.
  TBitmapFontSpec LetterFont() const {
    TBitmapFontSpec spec{kLetters, widths_, letterHeight_, 6};
    spec.picture = Path("letters.png");
    return spec;
  }
  /// One white letter "X", 10 x 12.
  TBitmapFontSpec BlockFont() const {
    TBitmapFontSpec spec{"X", {10}, 12};
    spec.picture = Path("block.png");
    return spec;
  }
  // Only for characters of kLetters: for any other, find returns npos and the index is out of
  // range. The space has to be handled by the caller.
  int Advance(char c) const { return widths_[std::string(kLetters).find(c)]; }

  TImage Frame(const std::function<void()>& draw) { return CaptureFrame(*renderer_, kWidth, kHeight, draw); }

  static inline std::filesystem::path directory_;
  static inline std::vector<int> widths_;
  static inline int letterHeight_ = 0;
};

// The rectangles are given one by one here, in place of the widths that otherwise cut the picture.
// Each glyph must keep only the opaque part of its rectangle and remember in dx and dy where that
// part was.
TEST_F(GameFontDrawTest, SheetLettersAreTrimmedAsImageMagickTrimsThem) {
  TBitmapFontSpec spec = LetterFont();
  int x = 0;
  for (int width : spec.widths) {
    // The letters stand side by side in the picture, so each rectangle starts where the one before
    // ended.
    spec.rects.emplace_back(x, 0, width, spec.height);
    x += width;
  }
  spec.widths.clear();
  // "b" reaches past the picture's right edge, and "A" again starts left of its left edge.
  spec.rects[4].width += 10;
  // "A" is now in the alphabet twice, and the later entry is the one the table keeps.
  spec.alphabet += "A";
  // Starting 10 to the left and being 10 wider, this rectangle still ends where the first "A"
  // does. Ink that begins in picture column 1 is therefore at dx 11.
  spec.rects.emplace_back(-10, 0, spec.rects[0].width + 10, spec.height);
  TCFont font(BitmapFontObject(spec), nullptr);
  // No text is drawn in this test, so the sheet has to be built by hand before its glyphs can be
  // read.
  font.PrepareGlyphSheet();
  ASSERT_NE(font.GetSheetSprite(), nullptr);
  for (const char* c = kLetters; *c; ++c) {
    SCOPED_TRACE(*c);
    const TBitmapGlyph& glyph = font.GetGlyphs().at(*c);
    TRect box = OpaqueBox(Letter(*c));
    if (*c == 'A') box.x += 10;  // measured from the rectangle as given
    EXPECT_EQ(TRect(glyph.dx, glyph.dy, glyph.rect.width, glyph.rect.height), box);
    EXPECT_LE(glyph.rect.x + glyph.rect.width, 512);
  }
}

TEST_F(GameFontDrawTest, RightAlignedLinesEqualImageMagicksComposition) {
  TBitmapFontSpec spec = LetterFont();
  spec.letterSpacing = 1;
  spec.verticalSpacing = 2;
  // A kerning value replaces the letter spacing and is subtracted: "V" after "A" moves 2 to the
  // left, anything else after "a" moves 1 to the left, and other pairs keep the spacing of 1.
  spec.kerning = "AV=2|a=1";
  TCFont font(BitmapFontObject(spec), nullptr);
  const std::vector<std::string> lines = {"AVa b", "b", "BaAb"};
  const TPoint position(200, 8);
  // The same rules written out again, so that the expected picture does not lean on the font's own
  // arithmetic.
  const auto spacing = [](char prev, char c) {
    if (prev == 'A' && c == 'V') return -2;
    return prev == 'a' ? -1 : 1;
  };
  std::vector<TPlacedPicture> expected;
  int top = position.y;
  for (const std::string& line : lines) {
    // Spacing goes between characters only, not before the first. In "AVa b" the four gaps are -2,
    // 1, -1 and 1, so the line is 1 pixel narrower than its advances together.
    int width = 0;
    for (size_t i = 0; i < line.size(); ++i)
      width += (i ? spacing(line[i - 1], line[i]) : 0) + (line[i] == ' ' ? 6 : Advance(line[i]));
    // Each line is placed by its own width, so that its last advance ends at x 200.
    int pen = position.x - width;
    for (size_t i = 0; i < line.size(); ++i) {
      if (i) pen += spacing(line[i - 1], line[i]);
      if (line[i] != ' ') expected.push_back({Letter(line[i]), TPoint(pen, top)});
      pen += line[i] == ' ' ? 6 : Advance(line[i]);
    }
    top += letterHeight_ + 2;
  }
  // "\r\n" has to count as one break: as two, the third line would be a row lower than in the
  // composition.
  const TImage drawn = Frame([&] { font.DrawText(nullptr, L"AVa b\nb\r\nBaAb", eAlignRight, &position, -1, false, 1); });
  ExpectImagesNear(drawn, ComposeOnBlack(kWidth, kHeight, expected), 1);
}

// Text is moved back onto the screen only if three things come together: the caller asks for it,
// the text matrix has exactly nine numbers, and the scene target is active. The last four cases
// each take one of them away.
TEST_F(GameFontDrawTest, KeptOnScreenOnlyWhenTheScriptAsksInTheScene) {
  struct Case {
    const char* name;
    int alignment;
    TPoint position;
    bool keepOnScreen;
    size_t matrixNumbers;
    bool sceneTarget;
    TRect lit;
  };
  // "XXX" is 30 x 12 on a screen of 320 x 112, so the clamped text starts at most at x 290 and y
  // 100. Right-aligned at 20 it would start at -10; without clamping only 20 of its columns can be
  // seen.
  const Case cases[] = {
      {"right-aligned past the left edge", eAlignRight, {20, 5}, true, 9, true, {0, 5, 30, 12}},
      {"left-aligned past the right edge", eAlignLeft, {300, 5}, true, 9, true, {290, 5, 30, 12}},
      {"centred at the left edge", eAlignCentered, {5, 5}, true, 9, true, {0, 5, 30, 12}},
      {"centred at the right edge", eAlignCentered, {318, 5}, true, 9, true, {290, 5, 30, 12}},
      {"above the top", eAlignLeft, {40, -20}, true, 9, true, {40, 0, 30, 12}},
      {"below the bottom", eAlignLeft, {40, 200}, true, 9, true, {40, 100, 30, 12}},
      {"not asked to", eAlignRight, {20, 5}, false, 9, true, {0, 5, 20, 12}},
      {"a text matrix of 8 numbers", eAlignRight, {20, 5}, true, 8, true, {0, 5, 20, 12}},
      {"a text matrix of 10 numbers", eAlignRight, {20, 5}, true, 10, true, {0, 5, 20, 12}},
      {"outside the scene", eAlignRight, {20, 5}, true, 9, false, {0, 5, 20, 12}},
  };
  TCFont font(BitmapFontObject(BlockFont()), nullptr);
  TFakeScriptGraphics settings;
  renderer_->SetScriptGraphicsSettings(&settings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the count changes from case to case; the values are 1 throughout.
    settings.textMatrix.assign(c.matrixNumbers, 1.0f);
    const TImage drawn = Frame([&] {
      // The flag is up only while the text is drawn, not while the frame begins or is read back.
      SceneTargetActive = c.sceneTarget;
      font.DrawLines(nullptr, {L"XXX"}, {30}, c.alignment, &c.position, -1, c.keepOnScreen, 1, false);
      SceneTargetActive = false;
    });
    EXPECT_EQ(LitBox(drawn), c.lit);
  }
}

// DrawText shifts a TrueType text as a whole, by its widest line, so the lines share a left edge.
// DrawLines places each line by the width given for it.
TEST_F(GameFontDrawTest, TrueTypeTextMovesAsOneBlockAndLinesOneByOne) {
  TCFont font(TrueTypeFontObject(kDejaVuSans, 30), nullptr);
  TFreetypeFont& trueType = *font.GetTrueTypeFont();
  const TPoint centre(160, 4);
  const int widest = trueType.GetTextWidth("Wide line");
  // The start that centring should come to: half the widest line to the left of x 160. Drawn
  // left-aligned from there, the text must give the same picture, with "ab" under the start of
  // "Wide line".
  const TPoint blockStart(centre.x - widest / 2, centre.y);
  ExpectImagesNear(Frame([&] { font.DrawText(nullptr, L"Wide line\nab", eAlignCentered, &centre, -1, false, 1); }),
                   Frame([&] { font.DrawText(nullptr, L"Wide line\nab", eAlignLeft, &blockStart, -1, false, 1); }), 0);

  const std::vector<TString> lines = {L"Wide line", L"ab"};
  const std::vector<int> widths = {widest, trueType.GetTextWidth("ab")};
  const TPoint right(300, 4);
  const TImage aligned = Frame([&] { font.DrawLines(nullptr, lines, widths, eAlignRight, &right, -1, false, 1, false); });
  const TImage oneByOne = Frame([&] {
    for (size_t k = 0; k < lines.size(); ++k) {
      // What DrawLines should do, done by hand: each line ends at x 300 and lies one line height
      // below the one before.
      const TPoint start(right.x - widths[k], right.y + static_cast<int>(k) * font.GetLineHeight());
      font.DrawText(nullptr, lines[k], eAlignLeft, &start, -1, false, 1);
    }
  });
  ExpectImagesNear(aligned, oneByOne, 0);
  // Two black frames would be equal as well, so this makes sure that something was drawn.
  EXPECT_NE(LitBox(aligned), TRect());
}

TEST_F(GameFontDrawTest, LinkDrawsInItsOwnColourWhateverTheCallerGives) {
  TQelObjRef trueType = TrueTypeFontObject(kDejaVuSans, 30);
  trueType.SetInt(fFontColor, 0xFFFFFF, smChangedSilent);
  const TQelObjRef block = BitmapFontObject(BlockFont());
  TQelObjRef toTrueType = LinkTo(trueType, "to truetype");
  TQelObjRef toBlock = LinkTo(block, "to block");
  // The lowest byte is red, so both links are pure red. The target's white or the caller's green
  // would show in the other two channels.
  for (TQelObjRef* link : {&toTrueType, &toBlock}) link->SetInt(fFontColor, 0x0000FF, smChangedSilent);
  const std::vector<TCFont*> fonts = Load({trueType, block, toTrueType, toBlock});
  const TPoint at(10, 10);
  for (TCFont* link : {fonts[2], fonts[3]}) {
    SCOPED_TRACE(ToUTF8(link->GetName().ToWide()));
    const TImage drawn = Frame([&] { link->DrawText(nullptr, L"XX", eAlignLeft, &at, 0x00FF00, false, 1); });
    ASSERT_NE(LitBox(drawn), TRect());
    uint8_t reddest = 0;
    for (const TPixel& pixel : drawn.pixels) {
      EXPECT_EQ(pixel[1], 0);
      EXPECT_EQ(pixel[2], 0);
      // Smoothed edges are darker than the colour itself, so only the brightest pixel has to reach
      // 255.
      reddest = std::max(reddest, pixel[0]);
    }
    EXPECT_EQ(reddest, 255);
  }
  // The TrueType font goes back to its own colour.
  EXPECT_EQ(fonts[0]->GetTrueTypeFont()->colour, 0xFFFFFFu);
}

TEST_F(GameFontDrawTest, SignalsDrawCentredAndSubtitlesStayWhereTheMovieSays) {
  TFakeScriptGraphics settings;
  // Nine numbers here and the active scene below meet the conditions for clamping, so if the
  // subtitle is not moved, that is because the signal does not ask for it.
  settings.textMatrix.assign(9, 1.0f);
  renderer_->SetScriptGraphicsSettings(&settings);
  const TQelObjRef block = BitmapFontObject(BlockFont());
  Load({block});
  TSignalMessage subtitle;
  subtitle.code = FontSignalDrawSubtitle;
  subtitle.text = L"XXX\nX";
  // The centre of the lines, with value2 as their top: "XXX" covers -10 to 20 and "X" covers 0 to
  // 10, in two rows of 12 from y 50.
  subtitle.value1 = 5;
  subtitle.value2 = 50;
  subtitle.value3 = block.GetKey().objectId;
  TSignalMessage answer;
  const TImage drawn = Frame([&] {
    SceneTargetActive = true;
    manager_->HandleSignal(subtitle, answer);
    SceneTargetActive = false;
  });
  // The first line starts 10 pixels left of the screen: it is not clamped.
  EXPECT_EQ(LitBox(drawn), TRect(0, 50, 20, 24));

  TSignalMessage text;
  text.code = FontSignalDrawText;
  text.text = L"XX";
  // This signal names no font and draws with the current one, which the subtitle has selected.
  // "XX" is 20 wide, so centred on 100 it starts at 90.
  text.value1 = 100;
  text.value2 = 10;
  EXPECT_EQ(LitBox(Frame([&] { manager_->HandleSignal(text, answer); })), TRect(90, 10, 20, 12));
  EXPECT_EQ(answer.code, FontSignalDrawText);
}

TEST_F(GameFontDrawTest, FontsCutFromOnePictureKeepTheirOwnLetters) {
  // The second font's "A" is the picture's "B": each font's sheet is its own.
  TBitmapFontSpec first = LetterFont();
  TBitmapFontSpec second = LetterFont();
  second.alphabet = "BA";
  // The widths follow the picture and not the alphabet: the first cut is still the width of the
  // picture's "A", although this font calls it "B".
  second.widths = {widths_[0], widths_[1]};
  TCFont a(BitmapFontObject(first, "first"), nullptr);
  TCFont b(BitmapFontObject(second, "second"), nullptr);
  const TPoint left(10, 10), right(100, 10);
  const TImage drawn = Frame([&] {
    a.DrawText(nullptr, L"A", eAlignLeft, &left, -1, false, 1);
    b.DrawText(nullptr, L"A", eAlignLeft, &right, -1, false, 1);
  });
  ExpectImagesNear(drawn, ComposeOnBlack(kWidth, kHeight, {{Letter('A'), left}, {Letter('B'), right}}), 1);
}

TEST_F(GameFontDrawTest, LetterPictureIsDecodedOnce) {
  TBitmapFontSpec clear = BlockFont();
  // A fully transparent picture leaves no ink to keep. That empty result must be remembered too,
  // or each draw would decode the picture again.
  clear.picture = Path("clear.png");
  ASSERT_TRUE(MakeBlockPicture(clear.picture, {10, 12}, "none"));
  const TBitmapFontSpec cases[] = {BlockFont(), clear};
  SetLogLevel(3);
  for (const TBitmapFontSpec& spec : cases) {
    SCOPED_TRACE(spec.picture);
    TCFont font(BitmapFontObject(spec), nullptr);
    // Cleared after the constructor, so the one load that is counted happens while drawing. Three
    // letters in two calls must share it.
    log_.lines.clear();
    const TPoint at(10, 10);
    Frame([&] {
      font.DrawText(nullptr, L"XX", eAlignLeft, &at, -1, false, 1);
      font.DrawText(nullptr, L"X", eAlignLeft, &at, -1, false, 1);
    });
    EXPECT_EQ(std::count_if(log_.lines.begin(), log_.lines.end(),
                            [](const std::string& line) { return line.find("loading image") != std::string::npos; }),
              1);
  }
}

// The transform can be applied to the position before drawing or be left to the shader. For a
// TrueType font both have to end in the same picture.
TEST_F(GameFontDrawTest, TransformMovesThePositionUnlessTheShaderTakesIt) {
  const TMatrix3 shift = TMatrix3::MakeTranslation(30, 5);
  // The shift of (30, 5) takes (10, 10) to (40, 15).
  const TPoint at(10, 10), shifted(40, 15);
  TCFont block(BitmapFontObject(BlockFont()), nullptr);
  EXPECT_EQ(LitBox(Frame([&] { block.DrawText(&shift, L"XX", eAlignLeft, &at, -1, false, 1); })),
            TRect(40, 15, 20, 12));
  // A bitmap font has no shader to take the transform.
  EXPECT_EQ(LitBox(Frame([&] { block.DrawText(&shift, L"XX", eAlignLeft, &at, -1, true, 1); })),
            TRect(10, 10, 20, 12));

  TCFont trueType(TrueTypeFontObject(kDejaVuSans, 30), nullptr);
  // The reference is drawn at the shifted point without any transform.
  const TImage moved = Frame([&] { trueType.DrawText(nullptr, L"Ab", eAlignLeft, &shifted, -1, false, 1); });
  ASSERT_NE(LitBox(moved), TRect());
  for (bool inShader : {false, true}) {
    SCOPED_TRACE(inShader);
    ExpectImagesNear(Frame([&] { trueType.DrawText(&shift, L"Ab", eAlignLeft, &at, -1, inShader, 1); }), moved, 0);
    // The line width of 0 does no harm, since a left-aligned line starts at the position itself.
    ExpectImagesNear(
        Frame([&] { trueType.DrawLines(&shift, {L"Ab"}, {0}, eAlignLeft, &at, -1, false, 1, inShader); }), moved, 0);
  }
}

TEST_F(GameFontDrawTest, PictureWithoutAlphaGivesWholeOpaqueLetters) {
  TBitmapFontSpec spec = BlockFont();
  spec.picture = Path("opaque.png");
  // The png24 prefix makes ImageMagick write no alpha channel. convert prints nothing when it
  // succeeds, so the echo after && gives the test something to compare.
  ASSERT_TRUE(RunImageMagick("convert", "-size 10x12 'xc:#ff0000' 'png24:" + spec.picture + "' && echo made") ==
              "made\n");
  TCFont font(BitmapFontObject(spec), nullptr);
  const TPoint at(10, 10);
  const TImage drawn = Frame([&] { font.DrawText(nullptr, L"X", eAlignLeft, &at, -1, false, 1); });
  // Without alpha there is nothing to trim, so the letter keeps its full 10 x 12.
  EXPECT_EQ(LitBox(drawn), TRect(10, 10, 10, 12));
  EXPECT_EQ(drawn.At(15, 15), (TPixel{255, 0, 0}));
}

}  // namespace
