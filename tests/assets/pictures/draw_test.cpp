// Pictures drawn through the renderer beside ImageMagick's compositing of the same files, the
// hit test beside what is drawn, and textures that come from elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/matrix.h"
#include "graphics/graphicssubsystem.h"
#include "tests/assets/pictures/uploadfixture.h"

namespace picturetest {
namespace {

constexpr uint32_t kBackground = 0x406080;  // packed 0xBBGGRR
const char* const kBackgroundRGB = "'rgb(128,96,64)'";

class PictureDrawTest : public UploadTest {
protected:
  void SetUp() override {
    UploadTest::SetUp();
    // Not symmetric, with alpha, so mirroring, blending and fading all show.
    Make(kConvert + " -size 20x14 plasma:fractal -seed 3 -alpha set -channel A -fx '0.25+0.75*i/w' +channel"
                    " png32:d.png");
  }
  /// The frame after the background and then the picture's draw.
  std::string DrawnOverBackground(const std::function<void()>& draw) {
    return Frame([&] {
      renderer_->DrawBox(TRect(0, 0, kWidth, kHeight), kBackground, 1.0f);
      draw();
    });
  }
  /// ImageMagick's composition of what the arguments make at (x, y) onto the background.
  std::string Composed(const std::string& overlay, int x, int y, const char* compose = "Over") {
    std::vector<uint8_t> rgba = Reference("-size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " xc:" +
                                          kBackgroundRGB + " \\( " + overlay + " \\) -geometry +" + std::to_string(x) +
                                          "+" + std::to_string(y) + " -compose " + compose + " -composite -alpha off");
    std::string frame;
    for (size_t i = 0; i + 3 <= rgba.size(); i += 4) frame.append({char(rgba[i]), char(rgba[i + 1]), char(rgba[i + 2]), '\xff'});
    return frame;
  }
};

// Each channel of two RGBA frames within tolerance; the first differences are reported.
void ExpectFramesNear(const std::string& actual, const std::string& expected, int width, int tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  int reported = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    const int a = uint8_t(actual[i]), e = uint8_t(expected[i]);
    if (std::abs(a - e) > tolerance && reported++ < 6)
      ADD_FAILURE() << "pixel (" << (i / 4) % width << ", " << (i / 4) / width << ") channel " << i % 4 << ": " << a
                    << " instead of " << e;
  }
  EXPECT_EQ(reported, 0) << "frames differ";
}

TEST_F(PictureDrawTest, DrawShowsThePictureAtItsPlaceAsImageMagickComposesIt) {
  struct Case {
    const char* name;
    TPoint position;
    bool mirrored;
    uint32_t tint;
    float alpha;
    bool blend;
    float scale;
    TMatrix3 transform;
    std::string overlay;  // ImageMagick's arguments for the same picture
    TPoint at;
    const char* compose;
  } cases[] = {
      {"plain", {3, 4}, false, 0xFFFFFF, 1.0f, false, 1.0f, {}, "d.png", {3, 4}, "Over"},
      {"mirrored", {10, 2}, true, 0xFFFFFF, 1.0f, false, 1.0f, {}, "d.png -flop", {10, 2}, "Over"},
      {"tinted and faded", {0, 0}, false, 0x30C0FF, 0.6f, false, 1.0f, {},
       "d.png -channel R -evaluate multiply 1 -channel G -evaluate multiply 0.752941 -channel B -evaluate multiply "
       "0.188235 -channel A -evaluate multiply 0.6 +channel",
       {0, 0}, "Over"},
      {"additive", {30, 20}, false, 0xFFFFFF, 1.0f, true, 1.0f, {}, "d.png", {30, 20}, "Plus"},
      {"doubled", {1, 1}, false, 0xFFFFFF, 1.0f, false, 2.0f, {}, "d.png -sample 200%", {1, 1}, "Over"},
      {"moved by the transform", {2, 2}, false, 0xFFFFFF, 1.0f, false, 1.0f, TMatrix3::MakeTranslation(5, 3), "d.png",
       {7, 5}, "Over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picture = PictureOf("d.png");
    picture->SetPosition(c.position);
    picture->SetMirrored(c.mirrored);
    picture->SetBlend(c.blend);
    const std::string drawn = DrawnOverBackground(
        [&] { picture->Draw(c.transform, c.tint, nullptr, c.alpha, c.scale); });
    ASSERT_NE(picture->GetAtlasSprite(), nullptr) << "drawing loads the picture";
    ExpectFramesNear(drawn, Composed(c.overlay, c.at.x, c.at.y, c.compose), kWidth, 2);
  }
}

TEST_F(PictureDrawTest, TheWholePictureStretchesIntoARectangleAndAPartOfItDrawsAtItsPlace) {
  auto picture = PictureOf("d.png");
  picture->SetPosition({11, 13});
  ExpectFramesNear(DrawnOverBackground([&] { picture->DrawNineRect(4, 6, 40, 28, 0xFFFFFF, 1.0f); }),
                   Composed("d.png -sample 200%", 4, 6), kWidth, 2);
  ExpectFramesNear(DrawnOverBackground([&] { picture->DrawSourceRect(TRect(5, 3, 9, 7), 0xFFFFFF, 1.0f); }),
                   Composed("d.png -crop 9x7+5+3 +repage", 11, 13), kWidth, 2);
}

TEST_F(PictureDrawTest, APictureThatCannotLoadDrawsNothing) {
  auto picture = PictureOf("missing.png");
  const std::string background = DrawnOverBackground([] {});
  EXPECT_EQ(DrawnOverBackground([&] {
              picture->Draw(TMatrix3(), 0xFFFFFF, nullptr, 1.0f, 1.0f);
              picture->DrawNineRect(0, 0, 10, 10, 0xFFFFFF, 1.0f);
              picture->DrawSourceRect(TRect(0, 0, 4, 4), 0xFFFFFF, 1.0f);
            }),
            background);
  EXPECT_TRUE(picture->HasLoadFailed());
}

TEST_F(PictureDrawTest, TheHitTestAgreesWithWhatIsDrawnStraightAndMirrored) {
  // Blocks of 4 x 4 that are wholly opaque or wholly clear; the two last of the top row differ.
  Make(kConvert + " -size 6x2 xc:none -fill red -draw 'point 0,0' -draw 'point 4,0' -draw 'point 2,1'"
                  " -draw 'point 5,1' -sample 400% png32:m.png");
  TSprite description;
  description.GetPath() = TCharString(File("m.png").c_str());
  TPictureIO picture(description, true);
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "straight");
    picture.SetMirrored(mirrored);
    const std::string drawn = Frame([&] { picture.Draw(TMatrix3(), 0xFFFFFF, nullptr, 1.0f, 1.0f); });
    ASSERT_NE(picture.GetAtlasSprite(), nullptr);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 24; ++x) {
        const int shownClear = uint8_t(drawn[(size_t(y) * kWidth + x) * 4 + 3]) < 127;
        EXPECT_EQ(picture.IsTransparentAt({x, y}), shownClear) << x << ", " << y;
      }
    for (TPoint outside : {TPoint(24, 0), TPoint(-1, 0), TPoint(0, 8), TPoint(0, -1)})
      EXPECT_EQ(picture.IsTransparentAt(outside), 0) << outside.x << ", " << outside.y;
  }
  auto unmasked = PictureOf("m.png");
  ASSERT_TRUE(unmasked->LoadFile(FromUTF8(File("m.png")), eLoadKeepPixels));
  EXPECT_EQ(unmasked->IsTransparentAt({4, 4}), 0) << "no mask was asked for";
}

TEST_F(PictureDrawTest, PixelsFromElsewhereDrawAsGivenEachOnATextureOfItsOwn) {
  struct Case {
    int bytesPerTexel;
    uint8_t alpha;
  } cases[] = {{3, 255}, {4, 255}, {4, 128}};
  std::vector<std::unique_ptr<TPictureIO>> pictures;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytesPerTexel);
    const int width = 10, height = 6;
    std::vector<uint8_t> pixels, expected(size_t(kWidth) * kHeight * 4, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Premultiplied: no channel above the alpha.
        const uint8_t texel[4] = {uint8_t(x * 12), uint8_t(y * 20), uint8_t(c.alpha - x * 5), c.alpha};
        pixels.insert(pixels.end(), texel, texel + c.bytesPerTexel);
        std::copy(texel, texel + 4, &expected[(size_t(y) * kWidth + x) * 4]);
        if (c.bytesPerTexel == 3) expected[(size_t(y) * kWidth + x) * 4 + 3] = 255;
      }
    pictures.push_back(std::make_unique<TPictureIO>());
    TPictureIO& picture = *pictures.back();
    ASSERT_TRUE(picture.UploadExternalPixels(pixels.data(), width, height, c.bytesPerTexel));
    EXPECT_EQ(picture.GetPixels(), nullptr) << "the caller's pixels are not kept";
    EXPECT_EQ(picture.GetWidth(), width);
    pixels.assign(pixels.size(), 0);  // the caller frees them; the texture has its copy
    const std::string drawn = Frame([&] { picture.Draw(TMatrix3(), 0xFFFFFF, nullptr, 1.0f, 1.0f); });
    EXPECT_EQ(drawn, std::string(expected.begin(), expected.end()));
  }
  EXPECT_NE(pictures[0]->GetAtlasSprite(), pictures[1]->GetAtlasSprite());
  // Nor does another picture without a file take theirs from the cache.
  std::vector<uint8_t> white(4 * 4 * 4, 255);
  TPictureIO other;
  other.SetPixels(white.data(), 4, 4, true, true, false);
  ASSERT_TRUE(other.Upload(false));
  for (const auto& picture : pictures) EXPECT_NE(other.GetAtlasSprite(), picture->GetAtlasSprite());
  TPictureIO refused;
  uint8_t texel[4] = {};
  EXPECT_FALSE(refused.UploadExternalPixels(texel, 1, 1, 2));
  EXPECT_FALSE(refused.UploadExternalPixels(nullptr, 1, 1, 4));
  EXPECT_FALSE(refused.UploadExternalPixels(texel, 0, 1, 4));
  EXPECT_EQ(refused.GetAtlasSprite(), nullptr);
}

TEST_F(PictureDrawTest, AWrappedRenderTargetShowsWhatWasDrawnIntoIt) {
  auto boxes = [&] {
    renderer_->DrawBox(TRect(2, 3, 20, 9), 0x0000FF, 1.0f);
    renderer_->DrawBox(TRect(30, 25, 12, 17), 0x00FF00, 0.5f);
  };
  std::unique_ptr<TFramebuffer> target(gGraphicsSubSystem->CreateFramebuffer());
  target->CreateWithOptions(true, false, 0, kWidth, kHeight);
  Frame([&] {
    target->Bind();
    boxes();
  });
  TPictureIO picture;
  ASSERT_TRUE(picture.WrapTexture(target.get(), kWidth, kHeight));
  EXPECT_EQ(picture.GetWidth(), kWidth);
  EXPECT_EQ(picture.GetBufferHeight(), kHeight);
  EXPECT_EQ(picture.GetBytesPerTexel(), 4);
  ExpectFramesNear(Frame([&] { picture.DrawNineRect(0, 0, kWidth, kHeight, 0xFFFFFF, 1.0f); }), Frame(boxes), kWidth, 0);
  ExpectFramesNear(Frame([&] { picture.Draw(TMatrix3(), 0xFFFFFF, nullptr, 1.0f, 1.0f); }), Frame(boxes), kWidth, 0);
  picture.Clear();
  EXPECT_TRUE(target->IsValid()) << "the target is not the picture's to free";
  EXPECT_FALSE(picture.WrapTexture(nullptr, kWidth, kHeight));
}

TEST_F(PictureDrawTest, ABlankTextureHasTheAskedSizeAndBadSizesGetNone) {
  TPictureIO picture;
  ASSERT_TRUE(picture.CreateBlankTexture(30, 20, 4));
  TAtlasSprite* first = picture.GetAtlasSprite();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(picture.GetWidth(), 30);
  EXPECT_EQ(picture.GetHeight(), 20);
  EXPECT_NE(renderer_->GetSpriteAtlasTexture(first), nullptr);
  ASSERT_TRUE(picture.CreateBlankTexture(16, 8, 3));
  EXPECT_EQ(gAtlas.sprites.size(), 1u) << "the first texture is given back";
  // A picture that holds pixels and asks for a mask gets one from them.
  Make(kConvert + " -size 24x8 xc:none -fill red -draw 'rectangle 0,0 15,7' png32:half.png");
  TSprite description;
  description.GetPath() = TCharString(File("half.png").c_str());
  TPictureIO masked(description, true);
  ASSERT_TRUE(masked.LoadFile(FromUTF8(File("half.png")), eLoadDecodeOnly));
  ASSERT_TRUE(masked.CreateBlankTexture(24, 8, 4));
  EXPECT_EQ(masked.IsTransparentAt({15, 3}), 0);
  EXPECT_EQ(masked.IsTransparentAt({16, 3}), 1);
  struct Case {
    int32_t width, height;
    int bytesPerTexel;
  } bad[] = {{0, 20, 4}, {30, -1, 4}, {30, 20, 2}, {kMaxPictureSide + 1, 1, 4}};
  for (const Case& c : bad) {
    TPictureIO refused;
    EXPECT_FALSE(refused.CreateBlankTexture(c.width, c.height, c.bytesPerTexel)) << c.width << "x" << c.height;
    EXPECT_EQ(refused.GetAtlasSprite(), nullptr);
  }
}

TEST_F(PictureDrawTest, LoadNoTrimTakesAPathWithBackslashesAndKeepsTheClearBorder) {
  Make("mkdir sub && " + kConvert + " -size 30x20 xc:none -fill blue -draw 'rectangle 5,4 20,12' png32:sub/b.png");
  TPictureIO trimmed, whole;
  ASSERT_TRUE(trimmed.LoadFile(FromUTF8(File("sub/b.png")), eLoadUpload));
  ASSERT_TRUE(whole.LoadNoTrim(File("sub") + "\\b.png"));
  EXPECT_TRUE(whole.IsNoTrim());
  EXPECT_EQ(whole.GetPath(), TCharString(File("sub/b.png").c_str()));
  ASSERT_NE(whole.GetAtlasSprite(), trimmed.GetAtlasSprite()) << "a whole picture is another texture";
  const TAtlasPart& cut = *trimmed.GetAtlasSprite()->parts.front();
  const TAtlasPart& kept = *whole.GetAtlasSprite()->parts.front();
  EXPECT_GT(cut.sourceLeft, 0);
  EXPECT_EQ(kept.sourceLeft, 0);
  EXPECT_EQ(kept.sourceTop, 0);
  EXPECT_EQ(kept.sourceRight, 30);
  EXPECT_EQ(kept.sourceBottom, 20);
}

}  // namespace
}  // namespace picturetest
