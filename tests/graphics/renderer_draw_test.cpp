// The drawing operations read back from the render target beside pictures that ImageMagick
// draws from the same coordinates.
#include "graphics/atlas.h"
#include "graphics/atlaspageview.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/graphicssubsystem.h"
#include "tests/graphics/rendererfixture.h"
#include "base/digest.h"
#include "tests/support/support.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The size is also written out as 64x48 in the ImageMagick commands and in the full-frame
// rectangles, which have to change along with these constants.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Debian's ImageMagick itself, whatever else PATH offers.
const std::string kConvert = "/usr/bin/convert";

// The arguments pass through a shell, so callers escape parentheses and quote colours. A failed
// command is reported but its output still returned; FromRGB then catches a wrong length.
std::string Convert(const std::string& arguments) {
  const auto result = testsupport::RunCommand(kConvert + " " + arguments);
  EXPECT_EQ(result.exitCode, 0) << arguments;
  return result.output;
}

// A wrong byte count is reported and the image returned as constructed, so the loop never reads
// past the end. A 64 x 48 picture needs 9216 bytes.
TImage FromRGB(const std::string& bytes, int width, int height) {
  TImage image(width, height);
  if (bytes.size() != static_cast<size_t>(width) * height * 3) {
    ADD_FAILURE() << "ImageMagick gave " << bytes.size() << " bytes";
    return image;
  }
  for (size_t i = 0; i < image.pixels.size(); ++i)
    for (int c = 0; c < 3; ++c) image.pixels[i][c] = static_cast<uint8_t>(bytes[i * 3 + c]);
  return image;
}

// A reference of kWidth x kHeight on black; draw holds ImageMagick's drawing options.
TImage Reference(const std::string& draw) {
  // The plus sign turns antialiasing off, so edge pixels take either the full colour or the
  // background and can be compared exactly.
  return FromRGB(Convert("-size 64x48 xc:black +antialias " + draw + " -depth 8 rgb:-"), kWidth, kHeight);
}

class DrawTest : public RendererTest {
protected:
  // The atlas is global, so each test begins with an empty one instead of the pages and sprites of
  // the test before.
  void SetUp() override { gAtlas = TAtlasState(); }
  // Sprites are given back while the renderer still exists: first those in its cache, then what
  // remains in the atlas. The loop ends only because FreeAtlasSprite takes the sprite off the
  // list. A test may have destroyed the renderer already, hence the null checks.
  void TearDown() override {
    if (renderer_) renderer_->ClearSpriteCache();
    while (renderer_ && !gAtlas.sprites.empty()) renderer_->FreeAtlasSprite(gAtlas.sprites.back());
    RendererTest::TearDown();
  }

  TImage FrameRGB(const std::function<void()>& draw) {
    const std::string rgba = Frame(draw);
    TImage image(render_.width, render_.height);
    // The frame has four bytes a pixel and the image three; alpha is dropped, so comparisons made
    // through here do not see it.
    for (size_t i = 0; i < image.pixels.size(); ++i)
      for (int c = 0; c < 3; ++c) image.pixels[i][c] = static_cast<uint8_t>(rgba[i * 4 + c]);
    return image;
  }
  // Draws every part of the sprite 1:1 at (x, y).
  void DrawWhole(TAtlasSprite* sprite, float x, float y) {
    renderer_->DrawSpriteNineRect(sprite, TMatrix3(), TRect(0, 0, sprite->width, sprite->height),
                                  TFloatRect{x, y, static_cast<float>(sprite->width), static_cast<float>(sprite->height)},
                                  false, 0xFFFFFF, nullptr, 1.0f, false);
  }
};

TEST_F(DrawTest, PrimitivesMatchImageMagick) {
  Start({kWidth, kHeight}, {kWidth, kHeight});
  struct Case {
    const char* name;
    std::function<void(TRenderer&)> draw;
    const char* reference;
    int radius;  // 0: exact; else how far a differing pixel may find its colour
  };
  // The renderer's colours have red in the low byte, ImageMagick's have it first: 0x0000FF is
  // '#ff0000'. ImageMagick's rectangles include both corners, so a box at 10,5 of 20 x 15 ends at
  // 29,19, which is 10 + 20 - 1 and 5 + 15 - 1.
  const Case cases[] = {
      {"box", [](TRenderer& r) { r.DrawBox({10, 5, 20, 15}, 0x0000FF, 1); }, "-fill '#ff0000' -draw 'rectangle 10,5 29,19'", 0},
      {"float box", [](TRenderer& r) { r.FillRectF(3, 4, 50, 2, 0x00FF00, 1); }, "-fill '#00ff00' -draw 'rectangle 3,4 52,5'", 0},
      {"half alpha box", [](TRenderer& r) { r.DrawBox({0, 0, 64, 48}, 0x0000FF, 0.5f); }, "-fill '#800000' -draw 'rectangle 0,0 63,47'", 0},
      // The alpha byte scales only the coverage: white stays white over black.
      {"colour with alpha byte", [](TRenderer& r) { r.FillRectColorAlpha(0, 0, 8, 8, 0x80FFFFFF, 1); }, "-fill white -draw 'rectangle 0,0 7,7'", 0},
      {"outline", [](TRenderer& r) { r.DrawRectOutline({10, 5, 20, 15}, 0xFF0000, 1); },
       "-fill none -stroke '#0000ff' -strokewidth 1 -draw 'rectangle 10,5 29,19'", 1},
      {"triangle", [](TRenderer& r) { r.DrawTriangle({10, 5}, {50, 5}, {10, 40}, 0x00FFFF, 1); },
       // ImageMagick also fills the right and bottom edges, which reach two pixels at the sharp corner.
       "-fill '#ffff00' -draw 'polygon 10,5 50,5 10,40'", 2},
      {"half alpha gradient", [](TRenderer& r) { r.DrawGradient({0, 0, 64, 48}, 0xFFFFFF, 0xFFFFFF, 0.5f, 0.5f); },
       "-fill '#808080' -draw 'rectangle 0,0 63,47'", 0},
      {"lines", [](TRenderer& r) { r.DrawPolyline({{5, 30}, {50, 30}, {50, 10}, {20, 45}}, 0xFFFFFF, 1); },
       "-stroke white -draw 'line 5,30 50,30' -draw 'line 50,30 50,10' -draw 'line 50,10 20,45'", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TImage actual = FrameRGB([&] { c.draw(*renderer_); });
    const TImage expected = Reference(c.reference);
    // Even the exact cases allow a difference of 1 for rounding: half of 255 is 127.5, which may
    // end up as 127 or 128.
    if (c.radius == 0)
      ExpectImagesNear(actual, expected, 1);
    else
      ExpectWithinPixels(actual, expected, c.radius);
  }
}

// Between its ends a line lights its own column or row, not the one before it.
TEST_F(DrawTest, LinesLightTheirOwnColumnAndRow) {
  Start({kWidth, kHeight}, {kWidth, kHeight});
  const TImage actual = FrameRGB([&] {
    renderer_->DrawLine({20, 5}, {20, 40}, 0xFFFFFF, 1);
    renderer_->DrawLine({5, 30}, {50, 30}, 0x00FF00, 1);
  });
  // The lines cross at (20, 30), where the green one is drawn last. The sampled rows leave out 30
  // and the sampled columns leave out 20, and both keep clear of the ends.
  for (int y : {10, 20, 35}) {
    EXPECT_EQ(actual.At(20, y), (TPixel{255, 255, 255})) << y;
    EXPECT_EQ(actual.At(19, y), (TPixel{0, 0, 0})) << y;
    EXPECT_EQ(actual.At(21, y), (TPixel{0, 0, 0})) << y;
  }
  for (int x : {10, 40}) {
    EXPECT_EQ(actual.At(x, 30), (TPixel{0, 255, 0})) << x;
    EXPECT_EQ(actual.At(x, 29), (TPixel{0, 0, 0})) << x;
    EXPECT_EQ(actual.At(x, 31), (TPixel{0, 0, 0})) << x;
  }
}

TEST_F(DrawTest, GradientRunsFromTopToBottomColour) {
  Start({kWidth, kHeight}, {kWidth, kHeight});
  // Red at the top and blue at the bottom, as in the reference. Over 16 rows a channel changes by
  // about 16 a row, so an offset of half a row is about 8, well within the tolerance of 255 / 16 +
  // 1 = 16.
  const TImage actual = FrameRGB([&] { renderer_->DrawGradient({10, 5, 20, 16}, 0x0000FF, 0xFF0000, 1, 1); });
  const TImage expected = FromRGB(
      Convert("-size 64x48 xc:black \\( -size 20x16 gradient:'#ff0000-#0000ff' \\) -geometry +10+5 -composite -depth 8 rgb:-"),
      kWidth, kHeight);
  // ImageMagick puts the end colours on the first and last rows, the GPU on the edges of the
  // box: half a row of the 16 apart.
  ExpectImagesNear(actual, expected, 255 / 16 + 1);
}

TEST_F(DrawTest, SpriteDrawsFlippedAndTranslated) {
  Start({kWidth, kHeight}, {kWidth, kHeight});
  testsupport::TempDir dir;
  const std::string png = dir.File("in.png");
  // The fixed seed makes the noise repeatable. A noisy picture shows a flip or a shift by one
  // pixel, which a flat one would hide.
  Convert("-size 16x12 -seed 3 plasma:fractal -alpha off -depth 8 " + png);
  const std::string pixels = Convert(png + " -depth 8 rgba:-");
  ASSERT_EQ(pixels.size(), 16u * 12 * 4);
  TAtlasSprite* sprite = nullptr;
  // The argument after the 4 bytes per pixel is the length of a row in bytes: 16 * 4 = 64.
  ASSERT_TRUE(renderer_->CreateAtlasSprite(sprite, reinterpret_cast<const uint8_t*>(pixels.data()), 16, 12, 4, 64, 0));
  struct Case {
    const char* name;
    bool flip;
    TMatrix3 transform;
    float x, y;
    std::string mirror, at;  // ImageMagick's options for the picture and its place
  };
  // The translation adds to the position: 20 + 7 and 10 + 3 give +27+13. The flip mirrors left to
  // right within the same place, as -flop does.
  const Case cases[] = {
      {"plain", false, TMatrix3(), 20, 10, "", "+20+10"},
      {"flipped", true, TMatrix3(), 20, 10, "-flop", "+20+10"},
      {"translated", false, TMatrix3::MakeTranslation(7, 3), 20, 10, "", "+27+13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TImage actual = FrameRGB([&] {
      renderer_->DrawSprite(sprite, c.transform, c.flip, 0xFFFFFF, nullptr, false, c.x, c.y, 16, 1, 1);
    });
    const TImage expected = FromRGB(
        Convert("-size 64x48 xc:black \\( " + png + " " + c.mirror + " \\) -geometry " + c.at +
                " -composite -depth 8 rgb:-"),
        kWidth, kHeight);
    ExpectImagesNear(actual, expected, 0);
  }
  // A batch of its quads draws the same as the quads one by one.
  const TImage single = FrameRGB([&] { DrawWhole(sprite, 1, 2); DrawWhole(sprite, 30, 20); });
  // The two quads lie apart, so losing either of them in the batch would show against the single
  // draws.
  const TImage batched = FrameRGB([&] {
    renderer_->BeginLineBatch();
    DrawWhole(sprite, 1, 2);
    DrawWhole(sprite, 30, 20);
    renderer_->EndLineBatch();
  });
  ExpectImagesNear(batched, single, 0);
}

TEST_F(DrawTest, WidePictureReadsBackThroughTiledPages) {
  Start({3000, 1000}, {3000, 1000});
  // Set before the sprite is made: 3000 columns do not fit a page 2048 wide while 1000 rows do, so
  // the picture is expected in two parts.
  gAtlas.pageSize = 2048;
  testsupport::TempDir dir;
  const std::string png = dir.File("wide.png");
  Convert("-size 3000x1000 -seed 11 plasma:fractal -alpha off -depth 8 " + png);
  const std::string pixels = Convert(png + " rgba:-");
  ASSERT_EQ(pixels.size(), 3000u * 1000 * 4);
  TAtlasSprite* sprite = nullptr;
  ASSERT_TRUE(renderer_->CreateAtlasSprite(sprite, reinterpret_cast<const uint8_t*>(pixels.data()), 3000, 1000, 4,
                                           3000 * 4, 0));
  ASSERT_EQ(sprite->parts.size(), 2u);
  // The raw frame is used here, so alpha and row order have to match too. Any gap or overlap at
  // the seam between the parts changes the digest.
  const std::string frame = Frame([&] { DrawWhole(sprite, 0, 0); });
  // Digests are compared so that a mismatch prints two short strings instead of 12,000,000 bytes.
  // The caller owns both and releases them with free.
  char* actual = MD5OfData(reinterpret_cast<const unsigned char*>(frame.data()), static_cast<uint32_t>(frame.size()));
  char* expected = MD5OfData(reinterpret_cast<const unsigned char*>(pixels.data()), static_cast<uint32_t>(pixels.size()));
  EXPECT_STREQ(actual, expected);
  std::free(actual);
  std::free(expected);
}

TEST_F(DrawTest, SpriteInASharedPageDrawsOnlyItsOwnRectangle) {
  Start({kWidth, kHeight}, {kWidth, kHeight});
  // A 16 x 16 page, white but for a red 4 x 3 rectangle at (8, 4) that the part holds.
  gAtlas.pages.push_back(std::make_unique<TAtlasPage>(0, 0));
  TAtlasPage& page = *gAtlas.pages.back();
  ASSERT_TRUE(renderer_->CreatePageTexture(16, 16, 4, page));
  // Filled with opaque white; the loop below clears bytes 1 and 2 of the chosen texels, which
  // leaves red and alpha at 255.
  std::vector<uint8_t> texels(16 * 16 * 4, 0xFF);
  for (int y = 4; y < 7; ++y)
    for (int x = 8; x < 12; ++x) texels[(static_cast<size_t>(y) * 16 + x) * 4 + 1] = texels[(static_cast<size_t>(y) * 16 + x) * 4 + 2] = 0;
  page.texture->texture->Upload(texels.data());
  auto* sprite = new TAtlasSprite;
  TAtlasPart part;
  // The source edges are exclusive and the page edges inclusive: a width of 4 gives sourceRight 4
  // but pageRight 8 + 4 - 1 = 11, and a height of 3 gives pageBottom 4 + 3 - 1 = 6.
  part.sourceRight = 4;
  part.sourceBottom = 3;
  part.pageX = 8;
  part.pageY = 4;
  part.pageLeft = 8;
  part.pageTop = 4;
  part.pageRight = 11;
  part.pageBottom = 6;
  part.pageIndex = 0;
  sprite->AddPart(part);
  // The red part is surrounded by white texels, so sampling even slightly outside its rectangle
  // would lighten the edges and fail the exact comparison.
  const TImage actual = FrameRGB([&] { renderer_->DrawSprite(sprite, TMatrix3(), false, 0xFFFFFF, nullptr, false, 5, 6, 4, 1, 1); });
  ExpectImagesNear(actual, Paint({{{5, 6, 4, 3}, 0x0000FF}}, kWidth, kHeight), 0);
}

TEST_F(DrawTest, RendererGoesWithSpritesStillCached) {
  Start({kWidth, kHeight}, {kWidth, kHeight});
  TAtlasSprite* sprite = nullptr;
  const std::vector<uint8_t> pixels(8 * 8 * 4, 0xFF);
  ASSERT_TRUE(renderer_->CreateAtlasSprite(sprite, pixels.data(), 8, 8, 4, 32, 0));
  renderer_->AddCachedSprite(L"a.png", sprite);
  // Gives up the test's own reference; the sprite has to live on through the one the cache holds,
  // as the lookup below confirms.
  sprite->Release();
  EXPECT_EQ(renderer_->FindCachedSprite(L"a.png"), sprite);
  // Destroying the renderer has to release the cached sprite and its page. TearDown afterwards
  // finds no renderer and skips its own clean-up.
  renderer_.reset();
  EXPECT_TRUE(gAtlas.sprites.empty());
  EXPECT_EQ(GetAtlasPageCount(), 0);
}

TEST_F(DrawTest, RescaledPictureGetsAPageOfItsScaledSizeAtTheNextFrame) {
  Start({kWidth, kHeight}, {kWidth, kHeight});
  std::vector<uint8_t> rgb(8 * 6 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 200;
    rgb[i + 1] = 100;
    rgb[i + 2] = 50;
  }
  TAtlasSprite* sprite = nullptr;
  ASSERT_TRUE(renderer_->QueueRescaledUpload(sprite, rgb.data(), 8, 6, 3, 0.5f));
  // Queuing only creates the sprite; it has no parts until a frame carries out the upload.
  EXPECT_TRUE(sprite->parts.empty());
  TAtlasSprite* dropped = nullptr;
  ASSERT_TRUE(renderer_->QueueRescaledUpload(dropped, rgb.data(), 8, 6, 3, 2.0f));
  // Freed while its upload is still queued. The next frame must skip it: the page count may rise
  // by one, for the other picture, and not by two.
  renderer_->FreeAtlasSprite(dropped);
  const int pagesBefore = GetAtlasPageCount();
  // One colour stays that colour whatever the filter.
  const TImage actual = FrameRGB([&] { DrawWhole(sprite, 10, 20); });
  ASSERT_EQ(sprite->parts.size(), 1u);
  EXPECT_EQ(GetAtlasPageCount(), pagesBefore + 1);
  const TAtlasTexture& texture = *gAtlas.pages.back()->texture;
  // Half of 8 x 6. The expected colour 0x3264C8 is the bytes 200, 100, 50 (C8, 64, 32 in hex) with
  // red lowest.
  EXPECT_EQ(texture.width, 4);
  EXPECT_EQ(texture.height, 3);
  ExpectImagesNear(actual, Paint({{{10, 20, 4, 3}, 0x3264C8}}, kWidth, kHeight), 2);
}

TEST_F(DrawTest, PageViewShowsHeldPartsAndFreeSpace) {
  Start({kWidth, kHeight}, {kWidth, kHeight});
  gAtlas.pages.push_back(std::make_unique<TAtlasPage>(0, 0));
  TAtlasPage& page = *gAtlas.pages.back();
  ASSERT_TRUE(renderer_->CreatePageTexture(32, 32, 4, page));
  page.width = page.height = 32;
  page.packer.Init(32, 32, false);
  const std::vector<uint8_t> black(32 * 32 * 4, 0);
  page.texture->texture->Upload(black.data());
  // A part held by a picture at (0, 0) 8 x 8, the rest free.
  page.packer.PlaceRect(TRect(0, 0, 8, 8));
  // Set by hand to give round figures: 256 of 32 * 32 = 1024 texels is 25%, and at 4 bytes each
  // that is 1 KB out of 4 KB. It is independent of the 8 x 8 part placed above.
  page.usedArea = 256;
  auto* held = new TAtlasSprite;
  TAtlasPart part;
  // The page edges are inclusive, so 7 closes a part 8 texels wide and high.
  part.pageRight = part.pageBottom = 7;
  part.pageIndex = 0;
  held->AddPart(part);
  held->AddRef();
  TString summary;
  const TImage actual = FrameRGB([&] {
    EXPECT_TRUE(DrawAtlasPageInfo(*renderer_, 0, {1, 1}, 0x000000, summary, {-5, -5}, 1, 1));
  });
  EXPECT_EQ(summary, L"Ratio: 25%, Memory Size: 1/4 KB, Byte/Texel: 4");
  // The held part is dark red with a magenta edge; free space has yellow edges (outlines take
  // their colour as it is, whatever the alpha).
  EXPECT_EQ(actual.At(1, 1), (TPixel{255, 0, 255}));
  EXPECT_EQ(actual.At(4, 4), (TPixel{51, 0, 0}));
  EXPECT_EQ(actual.At(9, 20), (TPixel{255, 255, 0}));
  EXPECT_EQ(actual.At(20, 20), (TPixel{0, 0, 0}));
  held->Release();

  // With a single page, -1 and 1 are the nearest indexes outside the range.
  for (int index : {-1, 1}) EXPECT_FALSE(DrawAtlasPageInfo(*renderer_, index, {0, 0}, 0, summary, {0, 0}, 1, 1));
  renderer_->DestroyPageTexture(page);
  // Index 0 still names a page, but one whose texture has been destroyed, which has to be refused
  // as well.
  EXPECT_FALSE(DrawAtlasPageInfo(*renderer_, 0, {0, 0}, 0, summary, {0, 0}, 1, 1));
}

TEST_F(DrawTest, PageTexturesAndSpritesWithoutPages) {
  Start({kWidth, kHeight}, {kWidth, kHeight});
  TAtlasPage page(0, 0);
  // Two bytes per pixel are refused, and the page must be left without a texture; three are
  // accepted.
  EXPECT_FALSE(renderer_->CreatePageTexture(8, 8, 2, page));
  EXPECT_EQ(page.texture, nullptr);
  ASSERT_TRUE(renderer_->CreatePageTexture(8, 8, 3, page));
  EXPECT_NE(page.texture->texture, nullptr);

  TAtlasSprite* blank = nullptr;
  ASSERT_TRUE(renderer_->CreateAtlasSprite(blank, nullptr, 10, 10, 4, 40, 0));
  EXPECT_NE(renderer_->GetSpriteAtlasTexture(blank), nullptr);
  // An index of -1 marks a part that lies on no page, so the sprite has no texture to offer.
  blank->parts.front()->pageIndex = -1;
  EXPECT_EQ(renderer_->GetSpriteAtlasTexture(blank), nullptr);

  // RGB pixels arrive as opaque RGBA, so nothing is trimmed away.
  const std::vector<uint8_t> rgb(6 * 4 * 3, 0);
  TAtlasSprite* opaque = nullptr;
  // The pixels are all zero, so a missing alpha taken as 0 would leave nothing visible to keep.
  // The memory size counts four bytes a pixel although three came in: 6 * 4 * 4 = 96.
  ASSERT_TRUE(renderer_->CreateAtlasSprite(opaque, rgb.data(), 6, 4, 3, 18, 0));
  ASSERT_EQ(opaque->parts.size(), 1u);
  EXPECT_EQ(opaque->parts[0]->sourceRight, 6);
  EXPECT_EQ(opaque->GetMemorySize(), 6 * 4 * 4);
}

}  // namespace

namespace {

// Counts the draw calls and buffer fills that reach the back end.
class TCountingGL final : public TGraphicsSubSystemGL {
public:
  using TGraphicsSubSystemGL::TGraphicsSubSystemGL;
  // Counts the call and passes it on, so the picture is still drawn and can be checked along with
  // the number.
  void DrawIndexedTriangles(int first, int count) override {
    ++draws;
    TGraphicsSubSystemGL::DrawIndexedTriangles(first, count);
  }
  int draws = 0;
};

TEST_F(DrawTest, SpritesSharingTextureAndColourDrawAsOneRunInDrawOrder) {
  TCountingGL* counting = nullptr;
  // The new back end is handed to the fixture; the plain pointer is kept only to read its counter.
  Start({kWidth, kHeight}, {kWidth, kHeight}, [&](SDL_Window* window) { return counting = new TCountingGL(window); });
  TAtlasSprite* white = nullptr;
  const std::vector<uint8_t> pixels(8 * 8 * 4, 0xFF);
  ASSERT_TRUE(renderer_->CreateAtlasSprite(white, pixels.data(), 8, 8, 4, 32, 0));
  auto sprite = [&](float x, float y, uint32_t tint) {
    renderer_->DrawSprite(white, TMatrix3(), false, tint, nullptr, false, x, y, 8, 1, 1);
  };
  int draws = 0;
  const TImage actual = FrameRGB([&] {
    // Taken inside the frame, so that draws made while starting it are left out.
    const int before = counting->draws;
    sprite(0, 0, 0xFFFFFF);
    sprite(4, 4, 0xFFFFFF);
    sprite(8, 0, 0xFFFFFF);
    renderer_->FillRectF(6, 6, 8, 8, 0xFF0000, 1.0f);  // over the first run
    // The box ends the white run, so this blue sprite starts a new one, which the change to green
    // ends in turn.
    sprite(12, 12, 0x0000FF);  // over the box
    sprite(30, 0, 0x00FF00);  // another colour: a run of its own
    sprite(40, 0, 0x00FF00);
    // Read before the frame is finished, because reading the frame back draws the green run that
    // is still waiting and would raise the count to 4.
    draws = counting->draws - before;
  });
  EXPECT_EQ(draws, 3) << "the first run, the box and the second run; the third waits for the read";
  // The boxes are painted in call order, so a run drawn too late or too early shows where they
  // overlap, as at (6, 6) to (11, 11), where the blue-tinted box has to cover the second white
  // sprite.
  ExpectImagesNear(actual,
                   Paint({{{0, 0, 8, 8}, 0xFFFFFF}, {{4, 4, 8, 8}, 0xFFFFFF}, {{8, 0, 8, 8}, 0xFFFFFF},
                          {{6, 6, 8, 8}, 0xFF0000}, {{12, 12, 8, 8}, 0x0000FF}, {{30, 0, 8, 8}, 0x00FF00},
                          {{40, 0, 8, 8}, 0x00FF00}},
                         kWidth, kHeight),
                   0);
}

}  // namespace
