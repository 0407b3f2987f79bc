// Broken picture files: truncated, corrupt, oversized, and runs that go past the picture.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cctype>

#include "tests/assets/pictures/picturefixture.h"
#include "tests/support/log_capture.h"

namespace picturetest {
namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

constexpr const char* kSource =
    "convert -size 37x23 gradient:red-blue -alpha set -channel A -fx '(i+j)/(w+h)' +channel "
    "png32:src.png";

struct BrokenCase {
  const char* name;
  const char* make;
  bool truncationFails;  // GIF and PCX keep what they decoded before the end
};

class BrokenFileTest : public PictureFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, TruncatedFilesFailOrStopCleanly) {
  Make(kSource);
  Make(GetParam().make);
  std::string whole = ReadFileBytes(File(GetParam().name));
  testsupport::TLogCapture log;
  for (size_t length : {size_t(0), size_t(3), size_t(8), size_t(30), whole.size() / 2, whole.size() - 1}) {
    WriteFileBytes(File(GetParam().name), whole.substr(0, length));
    TDecoded decoded = Decode(File(GetParam().name));
    if (length <= 8 || GetParam().truncationFails) {
      EXPECT_FALSE(decoded.ok) << length;
    }
  }
  EXPECT_NE(log.Bytes().find(std::string("Error reading header from image ") + GetParam().name),
            std::string::npos);
}

TEST_P(BrokenFileTest, CorruptBytesNeverCrash) {
  Make(kSource);
  Make(GetParam().make);
  std::string whole = ReadFileBytes(File(GetParam().name));
  uint32_t seed = 12345;
  testsupport::TLogCapture log;
  for (int round = 0; round < 40; ++round) {
    std::string bytes = whole;
    for (int flips = 0; flips < 1 + round % 4; ++flips) {
      seed = seed * 1103515245u + 12345u;
      bytes[(seed >> 8) % bytes.size()] = char(seed >> 24);
    }
    WriteFileBytes(File(GetParam().name), bytes);
    Decode(File(GetParam().name));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, BrokenFileTest,
    ::testing::Values(BrokenCase{"a.png", "convert src.png png32:a.png", true},
                      BrokenCase{"i.png", "convert src.png -interlace PNG png32:i.png", true},
                      BrokenCase{"a.gif", "convert src.png -alpha off -colors 100 a.gif", false},
                      BrokenCase{"a.pcx", "convert src.png -alpha off -colors 100 -type palette a.pcx", false},
                      BrokenCase{"t.pcx", "convert src.png -alpha off -type truecolor t.pcx", false},
                      BrokenCase{"a.jpg", "convert src.png -alpha off ppm:- | cjpeg -progressive > a.jpg", true},
                      BrokenCase{"a.webp", "cwebp -quiet src.png -o a.webp", true},
                      BrokenCase{"l.webp", "cwebp -quiet -lossless src.png -o l.webp", true},
                      BrokenCase{"a.svg",
                                 "printf '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" "
                                 "height=\"10\"><rect width=\"20\" height=\"10\" fill=\"red\"/></svg>' > a.svg",
                                 false}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Rewrites a PNG's IHDR size and its CRC.
void SetPngSize(std::string& png, uint32_t width, uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = char(width >> (24 - 8 * i));
    png[20 + i] = char(height >> (24 - 8 * i));
  }
  uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = char(crc >> (24 - 8 * i));
}

using OversizeTest = PictureFixture;

TEST_F(OversizeTest, SizesBeyondTheLimitFailWithTheirMessages) {
  Make(kSource);
  std::string png = ReadFileBytes(File("src.png"));
  testsupport::TLogCapture log;
  SetPngSize(png, 100001, 1);
  WriteFileBytes(File("wide.png"), png);
  EXPECT_FALSE(Decode(File("wide.png")).ok);
  EXPECT_NE(log.Bytes().find("Image size of " + File("wide.png") + " is invalid"), std::string::npos);
  // Sizes whose byte count overflows 32 bits are refused before anything is allocated.
  SetPngSize(png, 0x7FFFFFFF, 0x7FFFFFFF);
  WriteFileBytes(File("huge.png"), png);
  EXPECT_FALSE(Decode(File("huge.png")).ok);
  EXPECT_NE(log.Bytes().find("Error reading header from image huge.png"), std::string::npos);

  // A picture far beyond any screen is refused by its header, before a buffer is asked for.
  SetPngSize(png, 60000, 60000);
  WriteFileBytes(File("vast.png"), png);
  TPictureIO vast;
  EXPECT_FALSE(vast.LoadFile(FromUTF8(File("vast.png")), eLoadDecodeOnly));
  EXPECT_EQ(vast.GetPixels(), nullptr);
  EXPECT_EQ(vast.GetWidth(), 0);
  EXPECT_NE(log.Bytes().find("Picture vast.png declares 60000x60000 pixels, more than the player takes"),
            std::string::npos);

  Make("cwebp -quiet src.png -o canvas.webp");
  std::string webp = ReadFileBytes(File("canvas.webp"));
  ASSERT_EQ(webp.substr(12, 4), "VP8X");
  webp[24] = char(19999 & 0xFF), webp[25] = char(19999 >> 8), webp[26] = 0;  // 20000 wide
  webp[27] = 9, webp[28] = 0, webp[29] = 0;
  WriteFileBytes(File("canvas.webp"), webp);
  EXPECT_FALSE(Decode(File("canvas.webp")).ok);
  EXPECT_NE(log.Bytes().find("error invalid size 20000x10"), std::string::npos);
}

TEST_F(OversizeTest, GifAndPcxDataForALargerPictureStaysInsideASmallOne) {
  Make(kSource);
  Make("convert src.png -alpha off -colors 100 big.gif");
  Make("convert src.png -alpha off -colors 100 -type palette big.pcx");
  std::vector<uint8_t> reference = ConvertRGBA("big.gif");
  std::vector<uint8_t> pcxReference = ConvertRGBA("big.pcx");

  // The GIF's image descriptor says 2 x 2; the data still codes 37 x 23 indices.
  std::string gif = ReadFileBytes(File("big.gif"));
  size_t descriptor = gif.find(',', 13 + (3u << ((uint8_t(gif[10]) & 7) + 1)));
  ASSERT_NE(descriptor, std::string::npos);
  gif[descriptor + 5] = 2, gif[descriptor + 6] = 0, gif[descriptor + 7] = 2, gif[descriptor + 8] = 0;
  WriteFileBytes(File("small.gif"), gif);
  TDecoded small = Decode(File("small.gif"));
  ASSERT_TRUE(small.ok);
  ASSERT_EQ(small.rgba.size(), 16u);
  // Row 1 continues the coded stream: the original's texels 2 and 3.
  EXPECT_EQ(std::vector<uint8_t>(small.rgba.begin(), small.rgba.begin() + 8),
            std::vector<uint8_t>(reference.begin(), reference.begin() + 8));
  EXPECT_EQ(std::vector<uint8_t>(small.rgba.begin() + 8, small.rgba.end()),
            std::vector<uint8_t>(reference.begin() + 8, reference.begin() + 16));

  // The PCX header says 2 x 2 but keeps its long lines: each row is the original row's start.
  std::string pcx = ReadFileBytes(File("big.pcx"));
  pcx[8] = 1, pcx[9] = 0, pcx[10] = 1, pcx[11] = 0;
  WriteFileBytes(File("small.pcx"), pcx);
  TDecoded cut = Decode(File("small.pcx"));
  ASSERT_TRUE(cut.ok);
  ASSERT_EQ(cut.rgba.size(), 16u);
  EXPECT_EQ(std::vector<uint8_t>(cut.rgba.begin(), cut.rgba.begin() + 8),
            std::vector<uint8_t>(pcxReference.begin(), pcxReference.begin() + 8));
  EXPECT_EQ(std::vector<uint8_t>(cut.rgba.begin() + 8, cut.rgba.end()),
            std::vector<uint8_t>(pcxReference.begin() + 37 * 4, pcxReference.begin() + 37 * 4 + 8));

  // No bytes per line: nothing advances, and decoding still ends.
  pcx[66] = 0, pcx[67] = 0;
  WriteFileBytes(File("stuck.pcx"), pcx);
  EXPECT_TRUE(Decode(File("stuck.pcx")).ok);
}

TEST_F(OversizeTest, GifCodeSizesOutsideTwoToNineFailTheHeader) {
  Make("convert -size 4x4 xc:red -colors 2 a.gif");
  std::string gif = ReadFileBytes(File("a.gif"));
  size_t descriptor = gif.find(',', 13);
  ASSERT_NE(descriptor, std::string::npos);
  size_t codeSize = descriptor + 10 + ((uint8_t(gif[descriptor + 9]) & 0x80) ? 3u << ((gif[descriptor + 9] & 7) + 1) : 0);
  for (char size : {char(1), char(10)}) {
    gif[codeSize] = size;
    WriteFileBytes(File("a.gif"), gif);
    EXPECT_FALSE(Decode(File("a.gif")).ok) << int(size);
  }
}

}  // namespace
}  // namespace picturetest
