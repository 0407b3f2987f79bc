// Our readers against ImageMagick and the format tools' own decoders on the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "assets/pictures/picturemem.h"
#include "assets/pictures/picturepng.h"
#include "assets/pictures/picturewebp.h"
#include "tests/assets/pictures/picturefixture.h"
#include "tests/support/log_capture.h"

namespace picturetest {
namespace {

// An RGBA picture with a colour gradient and an alpha ramp, the source of every fixture.
constexpr const char* kSource =
    "convert -size 37x23 gradient:red-blue -alpha set -channel A -fx '(i+j)/(w+h)' +channel "
    "png32:src.png";

// The name is both the file that the command must write into the test folder and, with its dot
// replaced, the suffix of the test's name. A command that writes some other file leaves the decode
// with nothing to open.
struct LosslessCase {
  const char* name;
  const char* make;
};

class LosslessTest : public PictureFixture, public ::testing::WithParamInterface<LosslessCase> {};

// ImageMagick reads back the encoded file, not src.png, so whatever colour the encoding lost (40
// palette entries, 4-bit grey) is missing on both sides and the bytes can be compared exactly.
TEST_P(LosslessTest, DecodesWhatImageMagickDecodes) {
  Make(kSource);
  Make(GetParam().make);
  // Decode leaves premultiplication off by default, which is what makes its bytes comparable with
  // the plain RGBA that ConvertRGBA returns.
  TDecoded ours = Decode(File(GetParam().name));
  ASSERT_TRUE(ours.ok);
  // The size comes from kSource. Its odd width also leaves rows that end inside a byte at low
  // depths: 37 texels of 1 bit need 5 bytes with 3 bits over, and 37 of 4 bits need 19 bytes with
  // 4 bits over.
  EXPECT_EQ(ours.width, 37);
  EXPECT_EQ(ours.height, 23);
  EXPECT_EQ(ours.rgba, ConvertRGBA(GetParam().name));
}

// The cases differ in what a reader has to unpack: interlaced and sequential rows, palettes of
// several sizes, grey with and without alpha, 4-bit and 16-bit samples. A new case needs only a
// file name not used here and a command that starts from src.png.
INSTANTIATE_TEST_SUITE_P(
    Formats, LosslessTest,
    ::testing::Values(
        LosslessCase{"rgba.png", "convert src.png png32:rgba.png"},
        LosslessCase{"interlaced.png", "convert src.png -interlace PNG png32:interlaced.png"},
        LosslessCase{"palette.png",
                     "convert src.png -channel A -threshold 50% +channel -colors 40 png8:palette.png"},
        LosslessCase{"rgb.png", "convert src.png -alpha off png24:rgb.png"},
        LosslessCase{"grey16.png",
                     "convert src.png -colorspace Gray -depth 8 g8.png && convert g8.png -depth 16 "
                     "-define png:color-type=4 grey16.png"},
        LosslessCase{"grey4.png", "convert src.png -alpha off -colorspace Gray -depth 4 grey4.png"},
        LosslessCase{"plain.gif", "convert src.png -alpha off -colors 200 plain.gif"},
        LosslessCase{"interlaced.gif", "convert src.png -alpha off -colors 60 -interlace GIF interlaced.gif"},
        LosslessCase{"two.gif", "convert src.png -alpha off -colors 2 two.gif"},
        LosslessCase{"p2.pcx", "convert src.png -alpha off -colors 2 -type palette p2.pcx"},
        LosslessCase{"p4.pcx", "convert src.png -alpha off -colors 4 -type palette p4.pcx"},
        LosslessCase{"p16.pcx", "convert src.png -alpha off -colors 16 -type palette p16.pcx"},
        LosslessCase{"p256.pcx", "convert src.png -alpha off -colors 250 -type palette p256.pcx"},
        LosslessCase{"rgb.pcx", "convert src.png -alpha off -type truecolor rgb.pcx"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, and the
      // names must differ within the suite. "rgba.png" becomes "rgba_png".
      std::string name = info.param.name;
      // The cast matters because std::isalnum is undefined for negative values other than EOF,
      // which a plain char can hold.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Here the expected pixels come from a third command, run after the picture is made, whose output
// file also tells the test how to read it.
struct ReferenceCase {
  const char* name;
  const char* make;
  const char* reference;  // writes ref.pnm or ref.pam
};

class ReferenceDecoderTest : public PictureFixture,
                             public ::testing::WithParamInterface<ReferenceCase> {};

// Decoders of a lossy file may differ in rounding and in how they enlarge the chroma, so the
// comparison is with djpeg and dwebp. No tolerance is allowed: each byte has to match.
TEST_P(ReferenceDecoderTest, DecodesWhatTheFormatsOwnDecoderDecodes) {
  Make(kSource);
  Make(GetParam().make);
  Make(GetParam().reference);
  int32_t width = 0, height = 0;
  std::vector<uint8_t> expected;
  // The PAM from dwebp carries four channels, while the PNM from djpeg has no alpha and is filled
  // up with 255. Each test has its own fixture object, and a case writes just one of the two
  // files, so the one that exists decides the reader.
  if (std::filesystem::exists(File("ref.pam")))
    expected = ReadPamRGBA(testsupport::ReadFileBytes(File("ref.pam")), &width, &height);
  else
    expected = ReadPnmAsRGBA(testsupport::ReadFileBytes(File("ref.pnm")), &width, &height);
  // Both readers return an empty vector for a header they do not accept. Stopping here keeps a bad
  // reference from showing up as a wrong decode.
  ASSERT_FALSE(expected.empty());
  TDecoded ours = Decode(File(GetParam().name));
  ASSERT_TRUE(ours.ok);
  EXPECT_EQ(ours.width, width);
  EXPECT_EQ(ours.height, height);
  EXPECT_EQ(ours.rgba, expected);
}

// The grey JPEG makes djpeg write a P5 file with one sample per pixel, the others P6. With 2x2
// sampling the 37x23 picture has 19x12 chroma samples, so the last column and row are covered by
// samples that reach past the edge.
INSTANTIATE_TEST_SUITE_P(
    Formats, ReferenceDecoderTest,
    ::testing::Values(
        ReferenceCase{"baseline.jpg", "convert src.png -alpha off ppm:- | cjpeg -baseline -quality 80 > baseline.jpg",
                      "djpeg -pnm baseline.jpg > ref.pnm"},
        ReferenceCase{"progressive.jpg",
                      "convert src.png -alpha off ppm:- | cjpeg -progressive -sample 2x2 > progressive.jpg",
                      "djpeg -pnm progressive.jpg > ref.pnm"},
        ReferenceCase{"grey.jpg", "convert src.png -alpha off ppm:- | cjpeg -grayscale > grey.jpg",
                      "djpeg -pnm grey.jpg > ref.pnm"},
        ReferenceCase{"lossy.webp", "cwebp -quiet -q 70 -noalpha src.png -o lossy.webp",
                      "dwebp -quiet lossy.webp -pam -o ref.pam"},
        ReferenceCase{"alpha.webp", "cwebp -quiet -q 70 src.png -o alpha.webp",
                      "dwebp -quiet alpha.webp -pam -o ref.pam"},
        ReferenceCase{"lossless.webp", "cwebp -quiet -lossless src.png -o lossless.webp",
                      "dwebp -quiet lossless.webp -pam -o ref.pam"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

using MemoryReadTest = PictureFixture;

// The path without a file: the header call yields the size, the picture reserves four bytes per
// texel for it, and only then can the decoder write.
TEST_F(MemoryReadTest, PngAndWebPFromMemoryDecodeUnpremultipliedAndBlackUnderNoAlpha) {
  Make(kSource);
  Make("cwebp -quiet -lossless src.png -o src.webp");
  std::vector<uint8_t> reference = ConvertRGBA("src.png");
  // ImageMagick may report a colour under alpha 0, so the reference is blacked there. With the
  // ramp (i+j)/(w+h) this concerns the top left texel, 0/60; its neighbour at 1/60 already has an
  // alpha of about 4.
  for (size_t i = 0; i < reference.size(); i += 4)
    if (reference[i + 3] == 0) reference[i] = reference[i + 1] = reference[i + 2] = 0;
  for (auto& c : {std::pair{"src.png", 0}, std::pair{"src.webp", 1}}) {
    // DecodeFromMemory is not given the bytes again, so this string has to stay alive and
    // unchanged until the decoding is over.
    std::string bytes = testsupport::ReadFileBytes(File(c.first));
    std::unique_ptr<TPictureFormat> format;
    if (c.second == 0) format = std::make_unique<TPicturePNG>();
    else format = std::make_unique<TPictureWebP>();
    int32_t width = 0, height = 0;
    ASSERT_TRUE(format->ReadHeaderFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                             bytes.size(), &width, &height));
    TPictureMEM picture;
    picture.SetSize(width, height);
    // Set before the decoding, since the reference holds colours that were not multiplied by
    // alpha.
    picture.SetPremultiplyAlpha(false);
    ASSERT_TRUE(picture.ReserveBuffer(true));
    ASSERT_TRUE(format->DecodeFromMemory(picture));
    EXPECT_EQ(std::vector<uint8_t>(picture.GetPixels(), picture.GetPixels() + picture.GetPixelBytes()),
              reference)
        << c.first;
  }
  testsupport::TLogCapture log;
  TPictureWebP webp;
  int32_t width = 0, height = 0;
  // A WebP file starts with a RIFF header, which these eight bytes lack, so the header call has to
  // fail and log it.
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(webp.ReadHeaderFromMemory(junk, sizeof junk, &width, &height));
  EXPECT_NE(log.Bytes().find("Load from memory failed, error"), std::string::npos);
}

using ScaleTest = PictureFixture;

TEST_F(ScaleTest, ResamplesLikeFfmpegsLanczosScaleOnTheSamePixels) {
  // The raw dump gives ffmpeg the same source texels without a PNG decoder of its own in between.
  // Raw video has no header, hence the size and pixel format spelled out in the next command.
  Make(std::string(kSource) + " && convert src.png -depth 8 rgba:src.raw");
  Make("ffmpeg -v error -y -f rawvideo -pix_fmt rgba -s 37x23 -i src.raw -vf scale=20:11:flags=lanczos "
       "-f rawvideo -pix_fmt rgba ref.raw");
  TPictureIO source;
  source.SetPremultiplyAlpha(false);
  ASSERT_TRUE(source.LoadFile(FromUTF8(File("src.png")), eLoadDecodeOnly));
  TPictureMEM scaled;
  ASSERT_TRUE(scaled.ScaleFrom(source, 20, 11, false));
  std::string reference = testsupport::ReadFileBytes(File("ref.raw"));
  // Has to stop the test on a mismatch: the next line reads as many bytes from the picture as the
  // reference has, 20 x 11 x 4 = 880.
  ASSERT_EQ(scaled.GetPixelBytes(), reference.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(scaled.GetPixels()), reference.size()), reference);
  // The same size copies; a side of 0 becomes 1.
  TPictureMEM same, line;
  ASSERT_TRUE(same.ScaleFrom(source, 37, 23, false));
  EXPECT_TRUE(std::equal(same.GetPixels(), same.GetPixels() + same.GetPixelBytes(), source.GetPixels()));
  ASSERT_TRUE(line.ScaleFrom(source, 0, 5, false));
  EXPECT_EQ(line.GetBufferWidth(), 1);
}

}  // namespace
}  // namespace picturetest
