// Loading pictures: recognition, SVG sizes, failed loads, descriptions and cache keys.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

#include "assets/pictures/pictureformat.h"
#include "files/filestream.h"
#include "tests/support/support.h"
#include "tests/assets/pictures/picturefixture.h"
#include "tests/support/log_capture.h"

namespace picturetest {
namespace {

constexpr const char* kSource = "convert -size 9x5 gradient:red-blue png32:src.png";

using PictureLoadTest = PictureFixture;

// PNG and WebP are recognised by content even under a wrong extension. The JPEG and GIF bytes are
// not enough alone: long.jpeg and short.JPG are identical copies, yet only the second is known,
// and nodot fails where named.GIF succeeds. The case of the extension does not matter.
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
    // A null format stands for a file that was not recognised and is compared as ePictureNone.
    EXPECT_EQ(format ? format->GetKind() : ePictureNone, c.kind) << c.name;
  }
  testsupport::TLogCapture log;
  // An unrecognised file ends as a failed load with the header message, which names the file
  // without its folder.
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
  // The scale has to be set before loading, because the document is rasterised at the scaled size:
  // 40 x 20 at 1.5 gives 60 x 30.
  picture.SetScale(1.5f);
  ASSERT_TRUE(picture.LoadFile(FromUTF8(File("c.svg")), eLoadDecodeOnly));
  ASSERT_EQ(picture.GetWidth(), 60);
  ASSERT_EQ(picture.GetHeight(), 30);
  // This picture is loaded without switching premultiplication off, unlike in Decode, so the
  // reference is multiplied by its alpha before the comparison.
  std::vector<uint8_t> reference = Premultiplied(ConvertRGBA("ref.png"));
  ASSERT_EQ(reference.size(), 60u * 30u * 4u);
  // Anti-aliased edges differ between rasterisers: within 2 on average, 64 at most.
  long total = 0;
  int worst = 0;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 240; ++x) {
      // A row is 60 texels of 4 bytes, so x runs over 240 bytes and the four channels are compared
      // alike.
      int d = std::abs(int(picture.GetRow(y)[x]) - int(reference[size_t(y) * 240 + size_t(x)]));
      total += d;
      worst = std::max(worst, d);
    }
  EXPECT_LT(double(total) / double(reference.size()), 2.0);
  EXPECT_LE(worst, 64);

  // The header of a fractional document is rounded up before the scale: 11 x 7 at 1.5.
  Make("printf '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10.2\" height=\"7\"/>' > f.svg");
  // The width 10.2 becomes 11, then 11 x 1.5 = 16.5 is cut to 16; the height 7 x 1.5 = 10.5 is cut
  // to 10. Scaling first would give 15.3 and a width of 15.
  TPictureIO fraction;
  fraction.SetScale(1.5f);
  // ReadSize takes no path and works from the one stored in the picture, so it is written there
  // first.
  fraction.GetPath() = TCharString(File("f.svg").c_str());
  fraction.ReadSize();
  EXPECT_EQ(fraction.GetWidth(), 16);
  EXPECT_EQ(fraction.GetHeight(), 10);
}

// The size read from the root element, without rasterising, is the size SDL_image rasterises.
TEST_F(PictureLoadTest, SvgSizeIsReadFromTheDocumentAsTheRasteriserTakesIt) {
  // The second document holds traps for a simple search: a comment with a similar tag, spaces
  // around the equals sign, a stroke-width attribute and a child with its own width. The others
  // cover units, a viewBox with commas, and a width whose height has to come from elsewhere.
  const char* const documents[] = {
      "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'/>",
      "<?xml version='1.0'?><!-- a <svgx -->\n<svg\n  height = \"7.2px\"  width=\"10.2\" stroke-width='3'>"
      "<rect width='90' height='90'/></svg>",
      "<svg xmlns='http://www.w3.org/2000/svg' width='1in' height='30pt'/>",
      "<svg xmlns='http://www.w3.org/2000/svg' width='2cm' height='12mm'/>",
      "<svg xmlns='http://www.w3.org/2000/svg' width='3pc' height='2em'><rect width='5' height='6'/></svg>",
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0,0 33.5 12'/>",
      "<svg xmlns='http://www.w3.org/2000/svg' width='16' viewBox='5 5 40 9'/>",
      // Sizeless: the shapes' bounds, which only the rasteriser knows.
      "<svg xmlns='http://www.w3.org/2000/svg'><rect x='3' y='4' width='21' height='13'/></svg>",
  };
  int index = 0;
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    const std::string name = "d" + std::to_string(index++) + ".svg";
    testsupport::WriteFileBytes(File(name), document);
    // SDL_image rasterises the document here, and its surface gives the size expected below, so no
    // number is written down by hand.
    SDL_Surface* reference = IMG_Load(File(name).c_str());
    ASSERT_NE(reference, nullptr);
    TPictureIO picture;
    picture.GetPath() = TCharString(File(name).c_str());
    EXPECT_TRUE(picture.ReadSize());
    EXPECT_EQ(picture.GetWidth(), reference->w);
    EXPECT_EQ(picture.GetHeight(), reference->h);
    SDL_FreeSurface(reference);
  }
}

// A 123-byte document of 20000 x 20000 pixels was rasterised in full (1.6 GB) for its size.
TEST_F(PictureLoadTest, AVastSvgIsRefusedBeforeAnythingIsRasterised) {
  // The vast size is given once by attributes, once by the viewBox alone and once with exponents,
  // where the pixel count of 1e18 no longer fits in 32 bits. The negative width must be refused as
  // well.
  const char* const documents[] = {
      "<svg xmlns='http://www.w3.org/2000/svg' width='20000' height='20000'><rect width='9' height='9'/></svg>",
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20000 20000'/>",
      "<svg xmlns='http://www.w3.org/2000/svg' width='1e9' height='1e9'/>",
      "<svg xmlns='http://www.w3.org/2000/svg' width='-5' height='10'/>",
  };
  int index = 0;
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    const std::string name = "vast" + std::to_string(index++) + ".svg";
    // On Linux ru_maxrss counts kibibytes, so the limit in the child below is 1 GiB. A full raster
    // of 20000 x 20000 x 4 = 1.6e9 bytes, about 1.49 GiB, would exceed it.
    testsupport::WriteFileBytes(File(name), document);
    // In a process of its own, whose peak memory is its own.
    EXPECT_EXIT(
        {
          TPictureIO picture;
          const bool loaded = picture.LoadFile(FromUTF8(File(name)), eLoadDecodeOnly);
          rusage usage{};
          getrusage(RUSAGE_SELF, &usage);
          std::exit(!loaded && usage.ru_maxrss < 1024 * 1024 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
  // The loads above ran in child processes, so one refusal is repeated in this process, where the
  // log is captured.
  testsupport::TLogCapture log;
  TPictureIO picture;
  EXPECT_FALSE(picture.LoadFile(FromUTF8(File("vast0.svg")), eLoadDecodeOnly));
  EXPECT_NE(log.Bytes().find("Picture vast0.svg declares 20000x20000 pixels"), std::string::npos) << log.Bytes();
}

TEST_F(PictureLoadTest, AFailedLoadIsNotTriedAgainUntilFailuresAreReset) {
  testsupport::TLogCapture log;
  TPictureIO picture;
  TString path = FromUTF8(File("later.png"));
  EXPECT_FALSE(picture.LoadFile(path, eLoadDecodeOnly));
  EXPECT_TRUE(picture.HasLoadFailed());
  EXPECT_NE(log.Bytes().find("Error reading header from image later.png"), std::string::npos);
  // The file exists from here on, so the next failure can only come from the remembered one.
  Make(kSource + std::string(" && cp src.png later.png"));
  EXPECT_FALSE(picture.LoadFile(path, eLoadDecodeOnly));
  // A static call, not tied to this picture: it makes the same object willing to try its path
  // again.
  TPictureIO::ResetLoadFailures();
  EXPECT_TRUE(picture.LoadFile(path, eLoadDecodeOnly));
  EXPECT_EQ(picture.GetWidth(), 9);
  // The gradient is opaque, but png32 writes an alpha channel, and that is enough for HasAlpha.
  EXPECT_TRUE(picture.HasAlpha());
}

TEST_F(PictureLoadTest, ReadSizeReadsOnlyTheHeaderAndMarksMissingFiles) {
  Make(kSource);
  TPictureIO picture;
  // An undefined mode is settled by the header: a PNG with an alpha channel turns it into
  // eTransparencyAlpha, without any pixels being decoded.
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
  // ReadSize returns true for a missing file too, so a caller has to ask HasLoadFailed to tell the
  // two apart.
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
  // The mirror flag alone makes the description different. The pixels and the size go, while the
  // new flag is kept for the next load.
  picture = mirrored;
  EXPECT_EQ(picture.GetPixels(), nullptr);
  EXPECT_EQ(picture.GetWidth(), 0);
  EXPECT_TRUE(picture.IsMirrored());
}

// After the path and a field that stays 0 here come the mode, the colour key, the no-trim flag and
// the scale with two decimals. The colour 77 appears as 0 until the mode is eTransparencyColorKey,
// so pictures that differ only in an unused key share an entry.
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
