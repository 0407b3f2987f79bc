// A speaker's two-line text drawn through the entity draw pass's text service into an
// off-screen frame, against ImageMagick's composition of the same letters.
#include "base/matrix.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/texts/text_services.h"
#include "tests/assets/fonts/framecapture.h"
#include "tests/assets/fonts/imagemagick.h"
#include "tests/scene/texts/text_fixture.h"
#include "tests/support/support.h"

namespace texts {
namespace {

// Frame and view have the same size, so a text position is also a pixel position in the captured
// frame.
constexpr int kWidth = 320;
constexpr int kHeight = 120;

// Joins a real renderer with the text world, whose fakes still answer for speakers and scripts.
// Here no render hook is named, so the letters really are drawn.
class TextDrawImageTest : public RendererTest, protected TTextWorld {
protected:
  void SetUp() override {
    Start({kWidth, kHeight}, {kWidth, kHeight});
    gRenderer = renderer_.get();
    InstallTextServices(GetRegistry().GetServices());
  }
  // Texts and fonts are let go while the renderer still exists, because the world's own destructor
  // runs only after TearDown(). The services go first, so nothing can reach a text that is being
  // destroyed.
  void TearDown() override {
    UninstallTextServices(GetRegistry().GetServices());
    running.clear();
    // The context holds a plain pointer to the font manager, so it is cleared before the manager
    // is destroyed.
    context.fonts = nullptr;
    fonts.reset();
    gRenderer = nullptr;
    RendererTest::TearDown();
  }
  std::string Path(const std::string& name) const { return dir.File(name); }

  testsupport::TempDir dir;
};

TEST_F(TextDrawImageTest, TwoLinesAboveTheSpeakerEqualImageMagicksComposition) {
  // Opaque letters of even widths: every centred line starts on a whole pixel.
  const std::vector<std::pair<char, TSize>> letters = {{'A', {10, 12}}, {'B', {6, 12}}, {'C', {8, 12}}};
  const char* const colours[] = {"#ff4020", "#20ff40", "#4060ff"};
  std::vector<std::string> parts;
  std::vector<TRect> rects;
  int x = 0;
  for (size_t i = 0; i < letters.size(); ++i) {
    parts.push_back(Path(std::string("letter_") + letters[i].first + ".png"));
    ASSERT_TRUE(MakeBlockPicture(parts.back(), letters[i].second, colours[i]));
    // The rectangles follow the joined strip: A covers x 0 to 9, B 10 to 15 and C 16 to 23.
    rects.emplace_back(x, 0, letters[i].second.width, letters[i].second.height);
    x += letters[i].second.width;
  }
  ASSERT_TRUE(AppendPictures(parts, Path("letters.png")));
  TQelObjRef blocks = Create(eFonts, "blocks");
  blocks.SetRectList(fFontLetters, rects, smChangedSilent);
  blocks.SetString(fFontAlphabet, L"ABC", smChangedSilent);
  blocks.SetInt(fFontSpaceWidth, 6, smChangedSilent);
  blocks.SetInt(fFontLetterSpacing, 0, smChangedSilent);
  blocks.SetInt(fVerticalLetterSpacing, 0, smChangedSilent);
  TSprite sprite;
  sprite.GetPath() = TCharString(Path("letters.png").c_str());
  blocks.SetSprite(fFontSprite, sprite, smChangedSilent);

  FakeSpeaker& bob = Speaker("Bob", TPoint(160, 170), TRect(140, 70, 40, 100));
  // Replaces the lowercase font that Speaker() linked, which has none of these letters.
  bob.data->SetLink(fCharacterFont, blocks.GetKey(), false);
  // Built by hand because Say() passes alignment 0. Alignment 2 centres each line: AB is 16 wide
  // and starts at 160 - 8 = 152, CAC is 26 wide and starts at 160 - 13 = 147.
  running.push_back(std::make_unique<THText>(context, Create(eActiveTexts, "record"), Text("AB<br/>CAC"),
                                             AsCharacter(bob), TQelObjRef(), 2, TQelObjRef(), TPoint(), false, false));
  TGText& text = *running.back();

  // The block is 26 x 24; its top centre goes 24 above the frame at the frame's centre, 160.
  const std::vector<TPlacedPicture> expected = {{parts[0], {152, 46}}, {parts[1], {162, 46}}, {parts[2], {147, 58}},
                                                {parts[0], {155, 58}}, {parts[2], {165, 58}}};
  // The text is drawn through the installed service, so its registration is tested along with the
  // drawing.
  const TImage drawn =
      CaptureFrame(*renderer_, kWidth, kHeight, [&] { GetRegistry().GetServices().textDrawing.Get()->Draw(&text, RTransform{}, 1.0f); });
  ExpectImagesNear(drawn, ComposeOnBlack(kWidth, kHeight, expected), 1);
  // The position is the top centre of the block, not its left edge: 70 - 24 = 46.
  EXPECT_EQ(text.GetPoint(fTextPosition), TPoint(160, 46));
}

}  // namespace
}  // namespace texts
