// The pixel buffer: reservation, rows, texel reads, hit masks and copies.
#include <gtest/gtest.h>

#include "assets/pictures/picturemem.h"
#include "tests/support/log_capture.h"

namespace {

// A 4-byte picture whose texel (x, y) is (x, y, x + y, alpha).
void Fill(TPictureMEM& picture, int32_t width, int32_t height, uint8_t alpha = 255) {
  // The size has to be known before the reservation, which allocates for it. WriteTexel returns
  // the position after the texel it wrote, so a row is filled by passing that pointer on.
  picture.SetSize(width, height);
  ASSERT_TRUE(picture.ReserveBuffer(true));
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* texel = picture.GetRow(y);
    for (int32_t x = 0; x < width; ++x)
      texel = picture.WriteTexel(texel, uint8_t(x), uint8_t(y), uint8_t(x + y), alpha);
  }
}

TEST(PictureBufferTest, RefusesInvalidSizesWithTheMessage) {
  testsupport::TLogCapture log;
  // Both sides are checked: 100001 is refused as a width and as a height, and so is a negative
  // side even when the other one is valid.
  for (auto [width, height] : {std::pair{100001, 1}, {1, -1}, {-5, 3}, {1, 100001}}) {
    TPictureMEM picture;
    picture.GetPath() = "pics/big.png";
    picture.SetSize(width, height);
    EXPECT_FALSE(picture.ReserveBuffer(true)) << width << "x" << height;
    EXPECT_EQ(picture.GetPixels(), nullptr);
  }
  EXPECT_NE(log.Bytes().find("Image size of pics/big.png is invalid"), std::string::npos);
  // A picture without a size is not an error: the reservation succeeds with 0 bytes.
  TPictureMEM empty;
  EXPECT_TRUE(empty.ReserveBuffer(true));
  EXPECT_EQ(empty.GetPixelBytes(), 0u);
}

TEST(PictureBufferTest, ABlockTooSmallGrowsInWholeMebibytes) {
  TMemoryBlock block;
  block.data.reset(new uint8_t[100000]);
  block.capacity = 100000;
  TPictureMEM picture;
  picture.SetReadBuffer(&block);
  // 300 x 300 x 4 = 360000 bytes do not fit in the 100000 of the block, which is replaced by one
  // of 1 MiB = 1048576 bytes rather than by an exact fit.
  picture.SetSize(300, 300);
  ASSERT_TRUE(picture.ReserveBuffer(true));
  EXPECT_EQ(block.capacity, 1048576u);
  EXPECT_EQ(picture.GetPixels(), block.data.get());
  picture.ReleaseBuffer();
  EXPECT_TRUE(block.data) << "the block is not the picture's to free";
}

TEST(PictureBufferTest, RowsHonourBottomUpStorage) {
  std::vector<uint8_t> pixels(4 * 3 * 10);
  TPictureMEM picture;
  picture.SetPixels(pixels.data(), 3, 10, true, true, true);
  // A row takes 3 x 4 = 12 bytes. Stored bottom up, the top row is the last one in memory, at byte
  // 9 x 12 = 108, and row 9 is the first. Rows outside 0 to 9 give null.
  EXPECT_EQ(picture.GetRow(0), pixels.data() + 9 * 12);
  EXPECT_EQ(picture.GetRow(9), pixels.data());
  EXPECT_EQ(picture.GetRow(10), nullptr);
  EXPECT_EQ(picture.GetRow(-1), nullptr);
  EXPECT_EQ(picture.GetTransparency(), eTransparencyAlpha);
}

TEST(PictureBufferTest, ColourReadsPackRedLowAndDarkenByTheFactor) {
  TPictureMEM picture;
  picture.SetSize(1, 1);
  // Reserving with false gives three bytes per texel, so the alpha passed to WriteTexel has
  // nowhere to go.
  ASSERT_TRUE(picture.ReserveBuffer(false));
  picture.WriteTexel(picture.GetRow(0), 200, 100, 50, 0);
  // 200, 100 and 50 are C8, 64 and 32 in hex, with red in the lowest byte. A factor of 0.5 halves
  // each channel to 64, 32 and 19. A point outside the picture reads as white.
  EXPECT_EQ(picture.GetColorAt({0, 0}), 0x3264C8u);
  EXPECT_EQ(picture.GetColorAt({0, 0}, 0.5f), 0x193264u);
  EXPECT_EQ(picture.GetColorAt({1, 0}), 0xFFFFFFu);
  EXPECT_EQ(picture.GetColorAt({0, -1}), 0xFFFFFFu);
  EXPECT_EQ(picture.GetAlphaAt({0, 0}), 0) << "a 3-byte buffer has no alpha";
}

TEST(PictureBufferTest, HitMaskSamplesEveryFourthTexelOfEveryFourthRow) {
  TPictureMEM picture;
  Fill(picture, 5, 5, 0);
  // Only (0,0), (4,0), (0,4), (4,4) are sampled: make (4,0) opaque, (1,1) opaque too.
  picture.GetRow(0)[4 * 4 + 3] = 255;
  picture.GetRow(1)[1 * 4 + 3] = 255;
  std::vector<uint8_t> mask;
  int32_t rowLength = 0;
  ASSERT_TRUE(picture.BuildHitMask(0, eTransparencyAlpha, mask, rowLength));
  EXPECT_EQ(rowLength, 1);
  // A set bit means transparent, and the lowest bit is the leftmost sample. In row 0 the texel at
  // x = 0 is transparent and the one at x = 4 opaque, giving 01; in row 4 both are transparent,
  // giving 03. The opaque texel (1,1) is never sampled.
  EXPECT_EQ(mask, (std::vector<uint8_t>{0x01, 0x03}));

  // Colour key: texel (0,0) is (0,0,0), the key; other modes test against black.
  ASSERT_TRUE(picture.BuildHitMask(0x000000, eTransparencyColorKey, mask, rowLength));
  // Of the sampled texels only (0,0) is black; (4,0) for instance is (4,0,4). So one bit is set.
  EXPECT_EQ(mask, (std::vector<uint8_t>{0x01, 0x00}));
  // Three bytes per texel hold no alpha to test, so the mask cannot be built in alpha mode.
  TPictureMEM opaque;
  opaque.SetSize(4, 4);
  ASSERT_TRUE(opaque.ReserveBuffer(false));
  EXPECT_FALSE(opaque.BuildHitMask(0, eTransparencyAlpha, mask, rowLength));
}

TEST(PictureBufferTest, MirroringReversesEachRow) {
  TPictureMEM picture;
  Fill(picture, 3, 2);
  picture.MirrorHorizontally();
  // The texel (2,1) of the source, (2,1,3), is now at x = 0 and reads as 030102. In a row of three
  // the middle texel stays where it was.
  EXPECT_EQ(picture.GetColorAt({0, 1}), 0x030102u);
  EXPECT_EQ(picture.GetColorAt({2, 1}), 0x010100u);
  EXPECT_EQ(picture.GetColorAt({1, 0}), 0x010001u);
}

TEST(PictureBufferTest, BlitClipsToBothPicturesAndTakesWholeSourceShorthands) {
  TPictureMEM source;
  Fill(source, 6, 4);
  // An all-zero rectangle and one starting at (-1,-1) with zeros both mean the whole source: 6 x 4
  // x 4 = 96 bytes.
  for (TRect whole : {TRect(0, 0, 0, 0), TRect(-1, -1, 0, 0)}) {
    TPictureMEM target;
    target.SetSize(6, 4);
    ASSERT_TRUE(target.ReserveBuffer(true));
    ASSERT_TRUE(target.Blit(source, whole, {0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(target.GetPixels(), target.GetPixels() + 96),
              std::vector<uint8_t>(source.GetPixels(), source.GetPixels() + 96));
  }
  // A rectangle reaching past the source and a destination near the edge copy only the overlap.
  TPictureMEM target;
  target.SetSize(3, 3);
  ASSERT_TRUE(target.ReserveBuffer(false));
  // The background value shows which texels the copy left alone; the 3-byte target has 3 x 3 x 3 =
  // 27 bytes.
  std::fill(target.GetPixels(), target.GetPixels() + 27, 0xEE);
  // The left edge -2 is clipped to 0 without moving the destination, so source (0,2) lands on
  // (1,1). Rows 2 and 3 are left of the source, and columns 1 and 2 of the target.
  ASSERT_TRUE(target.Blit(source, TRect(-2, 2, 20, 20), {1, 1}));
  EXPECT_EQ(target.GetColorAt({1, 1}), 0x020200u);  // source (0, 2)
  EXPECT_EQ(target.GetColorAt({2, 2}), 0x040301u);  // source (1, 3)
  EXPECT_EQ(target.GetColorAt({0, 0}), 0xEEEEEEu);
}

TEST(PictureBufferTest, AColourKeyedCopyMakesTheKeyTransparent) {
  TPictureMEM source;
  Fill(source, 2, 1);
  TPictureMEM target;
  target.SetSize(2, 1);
  target.SetTransparency(eTransparencyColorKey);
  target.SetTransparentColor(0x010001);  // texel (1, 0)
  // The target was never reserved: the copy gives it four bytes per texel, because a key can only
  // become transparent where there is an alpha channel to write.
  ASSERT_TRUE(target.CopyFrom(source, TRect()));
  ASSERT_EQ(target.GetBytesPerTexel(), 4);
  EXPECT_EQ(target.GetAlphaAt({0, 0}), 255);
  EXPECT_EQ(target.GetAlphaAt({1, 0}), 0);
  EXPECT_TRUE(target.HasAlpha());
}

TEST(PictureBufferTest, FillAndCopyLeavesTheFillTransparentAroundTheCopy) {
  TPictureMEM source;
  Fill(source, 2, 2);
  source.SetAlpha(true);
  TPictureMEM target;
  // The 2 x 2 source covers (1,1) to (2,2) of the 4 x 3 target, so (2,2) shows source (1,1). The
  // fill keeps its colour but has alpha 0.
  ASSERT_TRUE(target.FillAndCopyFrom(source, TRect(), 4, 3, 0x112233, {1, 1}));
  EXPECT_EQ(target.GetWidth(), 4);
  EXPECT_EQ(target.GetColorAt({0, 0}), 0x112233u);
  EXPECT_EQ(target.GetAlphaAt({0, 0}), 0);
  EXPECT_EQ(target.GetColorAt({2, 2}), 0x020101u);
  EXPECT_EQ(target.GetAlphaAt({2, 2}), 255);
}

// At whole distances the weights add up to 1/6 + 2/3 + 1/6 = 1, which keeps a flat colour
// unchanged, and from distance 2 a texel no longer counts.
TEST(PictureBufferTest, CubicWeightIsTheBSplineKernel) {
  EXPECT_FLOAT_EQ(TPictureMEM::CubicWeight(0.0f), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(TPictureMEM::CubicWeight(1.0f), 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(TPictureMEM::CubicWeight(-1.0f), 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(TPictureMEM::CubicWeight(2.0f), 0.0f);
}

}  // namespace
