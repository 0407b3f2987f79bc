// Loading pictures: recognition, SVG sizes, failed loads, descriptions and cache keys.
#include <gtest/gtest.h>

#include <cstdlib>

#include "assets/pictures/pictureformat.h"
#include "files/filestream.h"
#include "tests/assets/pictures/picturefixture.h"
#include "tests/support/log_capture.h"

namespace picturetest {
namespace {

constexpr const char* kSource = "convert -size 9x5 gradient:red-blue png32:src.png";

using PictureLoadTest = PictureFixture;

TEST_F(PictureLoadTest, FormatsAreKnownByTheirFirstBytesThenByTheExtension) {
  Make(kSource);
  Make("cp src.png png.gif && cwebp -quiet src.png -o riff.png && convert src.png jpg:long.jpeg "
       "&& cp long.jpeg short.JPG && convert src.png -colors 8 gif:named.GIF && cp named.GIF nodot");
  struct Case {
    const char* name;
    TPictureKind kind;  // ePictureNone: not recognised
  } cases[] = {{"png.gif", ePicturePNG},  {"riff.png", ePictureWebP}, {"long.jpeg", ePictureNone},
               {"short.JPG", ePictureJPG}, {"named.GIF", ePictureGIF}, {"nodot", ePictureNone}};
  for (const Case& c : cases) {
    TFile file;
    ASSERT_TRUE(file.OpenRead(FromUTF8(File(c.name))));
    auto format = CreatePictureFormat(file, FromUTF8(File(c.name)));
    EXPECT_EQ(format ? format->GetKind() : ePictureNone, c.kind) << c.name;
  }
  testsupport::TLogCapture log;
  EXPECT_FALSE(Decode(File("long.jpeg")).ok);
  EXPECT_NE(log.Bytes().find("Error reading header from image long.jpeg"), std::string::npos);
  EXPECT_TRUE(Decode(File("riff.png")).ok);
}

TEST_F(PictureLoadTest, SvgRasterisesAtItsScaledSizeCloseToRsvg) {
  Make("printf '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
       "<circle cx=\"20\" cy=\"10\" r=\"9\" fill=\"#3080ff\" fill-opacity=\"0.7\"/>"
       "<rect x=\"2\" y=\"2\" width=\"12\" height=\"6\" fill=\"green\"/></svg>' > c.svg");
  Make("rsvg-convert -w 60 -h 30 c.svg -o ref.png");
  TPictureIO picture;
  picture.SetScale(1.5f);
  ASSERT_TRUE(picture.LoadFile(FromUTF8(File("c.svg")), eLoadDecodeOnly));
  ASSERT_EQ(picture.GetWidth(), 60);
  ASSERT_EQ(picture.GetHeight(), 30);
  std::vector<uint8_t> reference = Premultiplied(ConvertRGBA("ref.png"));
  ASSERT_EQ(reference.size(), 60u * 30u * 4u);
  // Anti-aliased edges differ between rasterisers: within 2 on average, 64 at most.
  long total = 0;
  int worst = 0;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 240; ++x) {
      int d = std::abs(int(picture.GetRow(y)[x]) - int(reference[size_t(y) * 240 + size_t(x)]));
      total += d;
      worst = std::max(worst, d);
    }
  EXPECT_LT(double(total) / double(reference.size()), 2.0);
  EXPECT_LE(worst, 64);

  // The header of a fractional document is rounded up before the scale: 11 x 7 at 1.5.
  Make("printf '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10.2\" height=\"7\"/>' > f.svg");
  TPictureIO fraction;
  fraction.SetScale(1.5f);
  fraction.GetPath() = TCharString(File("f.svg").c_str());
  fraction.ReadSize();
  EXPECT_EQ(fraction.GetWidth(), 16);
  EXPECT_EQ(fraction.GetHeight(), 10);
}

TEST_F(PictureLoadTest, AFailedLoadIsNotTriedAgainUntilFailuresAreReset) {
  testsupport::TLogCapture log;
  TPictureIO picture;
  TString path = FromUTF8(File("later.png"));
  EXPECT_FALSE(picture.LoadFile(path, eLoadDecodeOnly));
  EXPECT_TRUE(picture.HasLoadFailed());
  EXPECT_NE(log.Bytes().find("Error reading header from image later.png"), std::string::npos);
  Make(kSource + std::string(" && cp src.png later.png"));
  EXPECT_FALSE(picture.LoadFile(path, eLoadDecodeOnly));
  TPictureIO::ResetLoadFailures();
  EXPECT_TRUE(picture.LoadFile(path, eLoadDecodeOnly));
  EXPECT_EQ(picture.GetWidth(), 9);
  EXPECT_TRUE(picture.HasAlpha());
}

TEST_F(PictureLoadTest, ReadSizeReadsOnlyTheHeaderAndMarksMissingFiles) {
  Make(kSource);
  TPictureIO picture;
  picture.SetTransparency(eTransparencyUndefined);
  picture.GetPath() = TCharString(File("src.png").c_str());
  EXPECT_TRUE(picture.ReadSize());
  EXPECT_EQ(picture.GetWidth(), 9);
  EXPECT_EQ(picture.GetHeight(), 5);
  EXPECT_EQ(picture.GetPixels(), nullptr);
  EXPECT_EQ(picture.GetTransparency(), eTransparencyAlpha);
  TPictureIO missing;
  missing.GetPath() = TCharString(File("none.png").c_str());
  testsupport::TLogCapture log;
  EXPECT_TRUE(missing.ReadSize());
  EXPECT_TRUE(missing.HasLoadFailed());
}

TEST_F(PictureLoadTest, AssigningADifferentDescriptionReleasesThePixels) {
  Make(kSource);
  TSprite sprite;
  sprite.GetPath() = TCharString(File("src.png").c_str());
  TPictureIO picture(sprite, false);
  ASSERT_TRUE(picture.LoadFile(FromUTF8(File("src.png")), eLoadDecodeOnly));
  picture = sprite;  // equal: the pixels stay
  EXPECT_NE(picture.GetPixels(), nullptr);
  TSprite mirrored = sprite;
  mirrored.SetMirrored(true);
  picture = mirrored;
  EXPECT_EQ(picture.GetPixels(), nullptr);
  EXPECT_EQ(picture.GetWidth(), 0);
  EXPECT_TRUE(picture.IsMirrored());
}

TEST(PictureCacheKeyTest, NamesPathModeKeyTrimAndScale) {
  TPictureIO picture;
  picture.GetPath() = "pics/a.png";
  picture.SetTransparentColor(77);
  EXPECT_EQ(picture.GetCacheKey(), L"pics/a.png_0_2_0_0_1.00");
  picture.SetTransparency(eTransparencyColorKey);
  picture.SetNoTrim(true);
  picture.SetScale(1.5f);
  EXPECT_EQ(picture.GetCacheKey(), L"pics/a.png_0_1_77_1_1.50");
}

}  // namespace
}  // namespace picturetest
