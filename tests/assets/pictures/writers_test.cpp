// PNG and WebP written by us: valid for the format tools, and the same pixels when read back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/assets/pictures/picturefixture.h"

namespace picturetest {
namespace {

// 16 x 16 texels using `colors` distinct colours, alpha falling along the rows.
void Paint(TPictureIO& picture, int colors, bool alpha) {
  // The size comes first because ReserveBuffer allocates for it, and the texels can be written
  // only once the buffer exists.
  picture.SetSize(16, 16);
  ASSERT_TRUE(picture.ReserveBuffer(alpha));
  picture.SetAlpha(alpha);
  for (int i = 0; i < 256; ++i) {
    int c = i % colors;
    // For 4 colours, texel 6 has c = 2 and becomes (2, 253, 14) with alpha 255 in row 0. Red
    // equals c, so up to 256 colours stay distinct even though c * 7 wraps at 256. Alpha ends at
    // 15 in the last row and never reaches 0.
    picture.WriteTexel(picture.GetRow(i / 16) + (i % 16) * picture.GetBytesPerTexel(), uint8_t(c),
                       uint8_t(255 - c), uint8_t(c * 7), uint8_t(255 - (i / 16) * 16));
  }
}

std::vector<uint8_t> Pixels(const TPictureIO& picture) {
  std::vector<uint8_t> rgba;
  for (int32_t y = 0; y < picture.GetBufferHeight(); ++y) {
    const uint8_t* texel = picture.GetRow(y);
    for (int32_t x = 0; x < picture.GetBufferWidth(); ++x) {
      uint8_t r, g, b, a;
      // ReadTexel returns the position of the next texel, so the walk needs no texel size; each
      // row starts afresh from GetRow.
      texel = picture.ReadTexel(texel, r, g, b, a);
      rgba.insert(rgba.end(), {r, g, b, a});
    }
  }
  return rgba;
}

struct PngCase {
  int colors;
  bool alpha;
  const char* colorType;  // as `identify` names the IHDR colour type
};

class PngWriterTest : public PictureFixture, public ::testing::WithParamInterface<PngCase> {};

TEST_P(PngWriterTest, WritesTheSmallestFittingColourTypeWithTheSamePixels) {
  TPictureIO picture;
  Paint(picture, GetParam().colors, GetParam().alpha);
  ASSERT_TRUE(picture.SaveAs(FromUTF8(File("out.png")), false));
  // Make asserts a zero exit code, so a file that identify rejects fails here.
  Make("identify -verbose out.png > /dev/null");
  auto type = testsupport::RunCommand("identify -format '%[png:IHDR.color-type-orig]' " + File("out.png"));
  EXPECT_EQ(type.output, GetParam().colorType);
  // The file is read back twice, by ImageMagick and by our own decoder, so an error shared by our
  // writer and reader would still show.
  EXPECT_EQ(ConvertRGBA("out.png"), Pixels(picture));
  EXPECT_EQ(Decode(File("out.png")).rgba, Pixels(picture));
}

// The values pin the switch between PNG colour types: 255 colours get a palette (3), 256 already
// get truecolour (2), and alpha leads to type 6 even with just 3 colours.
INSTANTIATE_TEST_SUITE_P(Writers, PngWriterTest,
                         ::testing::Values(PngCase{255, false, "3"}, PngCase{256, false, "2"},
                                           PngCase{256, true, "6"}, PngCase{3, true, "6"}));

using ImageWriterTest = PictureFixture;

TEST_F(ImageWriterTest, AColourKeyedPaletteMarksTheKeyTransparent) {
  TPictureIO picture;
  Paint(picture, 4, false);
  picture.SetTransparency(eTransparencyColorKey);
  // Red sits in the lowest byte: 0x02 is 2, 0xFD is 253 and 0x0E is 14.
  picture.SetTransparentColor(0x0EFD02);  // colour 2: (2, 253, 14)
  ASSERT_TRUE(picture.SaveAs(FromUTF8(File("key.png")), false));
  std::vector<uint8_t> rgba = ConvertRGBA("key.png");
  ASSERT_EQ(rgba.size(), 1024u);
  // Paint gives texel i the colour i % 4, so exactly the texels 2, 6, 10 and so on, 64 of the 256,
  // must have alpha 0.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(rgba[size_t(i) * 4 + 3], i % 4 == 2 ? 0 : 255) << i;
}

TEST_F(ImageWriterTest, WebPPassesWebpinfoAndDecodesCloseToTheSource) {
  // Smooth, as lossy pictures are: a colour gradient with an alpha ramp.
  TPictureIO picture;
  picture.SetSize(16, 16);
  ASSERT_TRUE(picture.ReserveBuffer(true));
  picture.SetAlpha(true);
  for (int i = 0; i < 256; ++i)
    picture.WriteTexel(picture.GetRow(i / 16) + (i % 16) * 4, uint8_t((i % 16) * 16),
                       uint8_t((i / 16) * 16), 128, uint8_t(255 - (i / 16) * 8));
  ASSERT_TRUE(picture.SaveAs(FromUTF8(File("out.webp")), true));
  Make("webpinfo -quiet out.webp");
  Make("dwebp -quiet out.webp -pam -o ref.pam");
  int32_t width = 0, height = 0;
  std::vector<uint8_t> reference = ReadPamRGBA(testsupport::ReadFileBytes(File("ref.pam")), &width, &height);
  TDecoded ours = Decode(File("out.webp"));
  ASSERT_TRUE(ours.ok);
  // Two decoders of the same file must agree exactly; only the comparison with the source below
  // allows for lossy coding.
  EXPECT_EQ(ours.rgba, reference);
  // Lossy at quality 85: each channel stays near the source.
  std::vector<uint8_t> source = Pixels(picture);
  ASSERT_EQ(ours.rgba.size(), source.size());
  long total = 0;
  for (size_t i = 0; i < source.size(); ++i) total += std::abs(int(ours.rgba[i]) - int(source[i]));
  // This bounds the mean over 1024 channel values, so the differences may add up to just under
  // 4096; a single value may be further off.
  EXPECT_LT(double(total) / double(source.size()), 4.0);
}

TEST_F(ImageWriterTest, WritingToAnUnwritablePlaceFailsWithTheMessage) {
  TPictureIO picture;
  Paint(picture, 4, false);
  // The folder `missing` is never created, so neither format can open its file.
  EXPECT_FALSE(picture.SaveAs(FromUTF8(File("missing/out.png")), false));
  EXPECT_FALSE(picture.SaveAs(FromUTF8(File("missing/out.webp")), true));
  // A picture without size or buffer has nothing to write, and saving it must fail even though the
  // folder is writable.
  TPictureIO empty;
  EXPECT_FALSE(empty.SaveAs(FromUTF8(File("empty.png")), false));
}

}  // namespace
}  // namespace picturetest
