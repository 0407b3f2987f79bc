/*
 * Checks how pictures become textures in the global atlas: tiling of large ones, trimming of
 * transparent borders, freeing and refilling of pages, and the statistics text. The upload tests
 * create a sprite, pass it to UploadToAtlas with a host that makes the textures, compare the
 * resulting parts, and hand the sprite to ReleaseAtlasSprite. A part names its page by index into
 * gAtlas.pages, so it has to be compared before the release, which can clear that page's texture.
 * Because gAtlas is shared state, expected indexes and counts hold only when a test begins without
 * pages.
 */
#include "graphics/atlas.h"
#include "tests/graphics/fakeatlashost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Every byte is 0xFF, alpha included, so trimming finds nothing to cut. The cast makes the whole
// product size_t instead of int.
std::vector<uint8_t> Opaque(int width, int height) {
  return std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0xFF);
}

// Source right and bottom are exclusive: 0 to 2046 spans 2046 columns. There is no field for
// pageLeft and pageTop because ExpectParts requires 0 for both.
struct PartCase {
  int sourceLeft, sourceTop, sourceRight, sourceBottom;
  int pageRight, pageBottom;
  int textureWidth, textureHeight;
  int borderFlags;
};

void ExpectParts(const TAtlasSprite& sprite, const std::vector<PartCase>& expected) {
  // Guards the indexing below. A fatal assertion leaves only this helper, so the calling test
  // carries on after a mismatch.
  ASSERT_EQ(sprite.parts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const TAtlasPart& p = *sprite.parts[i];
    const PartCase& e = expected[i];
    SCOPED_TRACE(testing::Message() << "part " << i);
    EXPECT_EQ(p.sourceLeft, e.sourceLeft);
    EXPECT_EQ(p.sourceTop, e.sourceTop);
    EXPECT_EQ(p.sourceRight, e.sourceRight);
    EXPECT_EQ(p.sourceBottom, e.sourceBottom);
    EXPECT_EQ(p.pageLeft, 0);
    EXPECT_EQ(p.pageTop, 0);
    EXPECT_EQ(p.pageRight, e.pageRight);
    EXPECT_EQ(p.pageBottom, e.pageBottom);
    EXPECT_EQ(p.borderFlags, e.borderFlags);
    // The texture size is compared apart from the page rectangle, so a tile put into a larger
    // texture fails even if its rectangle matches.
    const TAtlasTexture& texture = *gAtlas.pages[static_cast<size_t>(p.pageIndex)]->texture;
    EXPECT_EQ(texture.width, e.textureWidth);
    EXPECT_EQ(texture.height, e.textureHeight);
  }
}

TEST_F(AtlasTest, WidePictureIsTiledWithSeams) {
  auto* sprite = new TAtlasSprite;
  ASSERT_TRUE(UploadToAtlas(host_, 3000, 1000, 4, *sprite, kUploadNoTrim, nullptr));
  // The tiles overlap in columns 2044 and 2045. Each seam column repeats a column that belongs to
  // the neighbour: the first tile owns 0 to 2044, the second 2045 to 2999.
  ExpectParts(*sprite, {{0, 0, 2046, 1000, 2046, 1000, 2046, 1000, kBorderRight},
                       {2044, 0, 3000, 1000, 956, 1000, 956, 1000, kBorderLeft}});
  // The overlap is paid for twice: 3002 columns instead of 3000, or 12008000 bytes.
  EXPECT_EQ(sprite->GetMemorySize(), (2046 + 956) * 1000 * 4);
  ReleaseAtlasSprite(host_, sprite);
}

TEST_F(AtlasTest, PageSizeDecidesBetweenOnePartAndTiles) {
  gAtlas.pageSize = 64;
  struct Case {
    int width, height;
    size_t parts;
  };
  // With pages of 64, a 63 x 63 picture is still one part, while a side of 64 is already split.
  // 130 x 140 needs three columns and three rows, hence 9 parts.
  for (const Case& c : {Case{63, 63, 1}, Case{64, 10, 2}, Case{10, 64, 2}, Case{130, 140, 9}}) {
    auto* sprite = new TAtlasSprite;
    const auto pixels = Opaque(c.width, c.height);
    ASSERT_TRUE(UploadToAtlas(host_, c.width, c.height, 4, *sprite, 0, pixels.data()));
    EXPECT_EQ(sprite->parts.size(), c.parts) << c.width << "x" << c.height;
    // Without its seam columns and rows, every part carries its own pixels: together they cover
    // the picture once.
    std::vector<int> covered(static_cast<size_t>(c.width) * c.height, 0);
    for (const auto& part : sprite->parts) {
      const TAtlasTexture& texture = *gAtlas.pages[static_cast<size_t>(part->pageIndex)]->texture;
      EXPECT_EQ(part->sourceRight - part->sourceLeft, texture.width);
      EXPECT_EQ(part->sourceBottom - part->sourceTop, texture.height);
      EXPECT_LE(texture.width, 64);
      EXPECT_LE(texture.height, 64);
      const int x0 = part->sourceLeft + (part->borderFlags & kBorderLeft ? 1 : 0);
      const int x1 = part->sourceRight - (part->borderFlags & kBorderRight ? 1 : 0);
      const int y0 = part->sourceTop + (part->borderFlags & kBorderAbove ? 1 : 0);
      const int y1 = part->sourceBottom - (part->borderFlags & kBorderBelow ? 1 : 0);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++covered[static_cast<size_t>(y) * c.width + x];
    }
    // Counting the ones catches both errors: a gap leaves a 0, a pixel owned by two parts leaves a
    // 2, and either lowers the count.
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), c.width * c.height);
    ReleaseAtlasSprite(host_, sprite);
  }
  EXPECT_EQ(host_.created, host_.destroyed);
}

TEST_F(AtlasTest, TransparentBordersAreTrimmedUnlessSwitchedOff) {
  const int w = 10, h = 8;
  auto pixels = Opaque(w, h);
  // Columns 3 to 8 and rows 2 to 7 stay opaque, so the trimmed source is (3, 2)-(9, 8), which is 6
  // x 6.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < 3 || y < 2 || x == w - 1) pixels[(static_cast<size_t>(y) * w + x) * 4 + 3] = 0;
  struct Case {
    int bytesPerPixel, flags;
    PartCase part;
  };
  // The case with three bytes per pixel reads the same buffer, which is longer than it needs (320
  // bytes for 240). It has no alpha byte, so nothing is trimmed although the flags allow it.
  const Case cases[] = {
      {4, 0, {3, 2, 9, 8, 6, 6, 6, 6, 0}},
      {4, kUploadNoTrim, {0, 0, 10, 8, 10, 8, 10, 8, 0}},
      {3, 0, {0, 0, 10, 8, 10, 8, 10, 8, 0}},
  };
  for (const Case& c : cases) {
    auto* sprite = new TAtlasSprite;
    ASSERT_TRUE(UploadToAtlas(host_, w, h, c.bytesPerPixel, *sprite, c.flags, pixels.data()));
    ExpectParts(*sprite, {c.part});
    ReleaseAtlasSprite(host_, sprite);
  }
}

TEST_F(AtlasTest, TrimFindsTheOpaqueRectangle) {
  struct Case {
    std::vector<int> alpha;  // 4 x 3
    int left, top, width, height;
  };
  // In the fully transparent case top runs down to 3 and the height becomes 0, but the width stays
  // 4: emptiness shows in the height alone.
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 3, 4, 0},
      {{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 1, 1, 1, 1},
      {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 1, 1},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 3, 2, 1, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> pixels(4 * 3 * 4, 0xFF);
    for (size_t i = 0; i < c.alpha.size(); ++i) pixels[i * 4 + 3] = c.alpha[i] ? 0xFF : 0;
    int left = 0, top = 0, width = 4, height = 3;
    TrimTransparentBorder(left, top, width, height, pixels.data());
    // TRect only bundles four numbers for one comparison here; the last two are a width and a
    // height, not edges.
    EXPECT_EQ(TRect(left, top, width, height), TRect(c.left, c.top, c.width, c.height));
  }
  // The same picture as a rectangle of a wider sheet.
  std::vector<uint8_t> sheet(8 * 4 * 4, 0xFF);
  // Clears the alpha of the right half except at column 6, row 2. The left half stays opaque, so a
  // wrong column offset would change the result.
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) sheet[(static_cast<size_t>(y) * 8 + x) * 4 + 3] = (x == 6 && y == 2) ? 0xFF : 0;
  int left = 0, top = 0, width = 4, height = 3;
  // The rectangle begins at column 4, row 1 of the sheet, and the result is relative to that
  // corner: 6 - 4 = 2 and 2 - 1 = 1.
  TrimTransparentBorderInRect(left, top, width, height, 8, 1, 4, sheet.data());
  EXPECT_EQ(TRect(left, top, width, height), TRect(2, 1, 1, 1));
}

TEST_F(AtlasTest, TransparentPictureUploadsWithoutParts) {
  std::vector<uint8_t> pixels(16 * 16 * 4, 0);
  auto* sprite = new TAtlasSprite;
  // Having nothing left after trimming counts as success, and not even an empty page is added.
  EXPECT_TRUE(UploadToAtlas(host_, 16, 16, 4, *sprite, 0, pixels.data()));
  EXPECT_TRUE(sprite->parts.empty());
  EXPECT_EQ(sprite->GetMemorySize(), 0);
  EXPECT_EQ(GetAtlasPageCount(), 0);
  ReleaseAtlasSprite(host_, sprite);
}

TEST_F(AtlasTest, FreeingTheOnlySpriteFreesItsPageForTheNext) {
  const auto pixels = Opaque(20, 10);
  auto* first = new TAtlasSprite;
  ASSERT_TRUE(UploadToAtlas(host_, 20, 10, 4, *first, 0, pixels.data()));
  EXPECT_EQ(first->GetMemorySize(), 20 * 10 * 4);
  auto* second = new TAtlasSprite;
  ASSERT_TRUE(UploadToAtlas(host_, 20, 10, 4, *second, 0, pixels.data()));
  EXPECT_EQ(second->parts[0]->pageIndex, 1);
  ReleaseAtlasSprite(host_, first);
  EXPECT_EQ(host_.destroyed, 1);
  // The emptied page keeps its slot, so index 1 in the second sprite stays valid. The next upload
  // fills slot 0 again and the page count stays at 2.
  EXPECT_EQ(gAtlas.pages[0]->texture, nullptr);
  auto* third = new TAtlasSprite;
  ASSERT_TRUE(UploadToAtlas(host_, 5, 5, 4, *third, 0, Opaque(5, 5).data()));
  EXPECT_EQ(third->parts[0]->pageIndex, 0);
  EXPECT_EQ(GetAtlasPageCount(), 2);
  ReleaseAtlasSprite(host_, second);
  ReleaseAtlasSprite(host_, third);
}

TEST_F(AtlasTest, UnsupportedFormatFailsWithoutParts) {
  gAtlas.pageSize = 64;
  // With pages of 64, width 20 needs one part and width 100 needs tiles, so the failure is checked
  // for both ways through the upload.
  for (const int width : {20, 100}) {
    auto* sprite = new TAtlasSprite;
    EXPECT_FALSE(UploadToAtlas(host_, width, 10, 2, *sprite, 0, nullptr)) << width;
    EXPECT_TRUE(sprite->parts.empty());
    EXPECT_EQ(sprite->GetMemorySize(), 0);
    ReleaseAtlasSprite(host_, sprite);
  }
  for (const auto& page : gAtlas.pages) EXPECT_EQ(page->texture, nullptr);
  // A failed allocation shows only in pageIndex, so -1 has to be ruled out before the index is
  // used on gAtlas.pages.
  const TAtlasPart blank = AllocateAtlasPart(host_, 8, 8, 2);
  EXPECT_EQ(blank.pageIndex, -1);
}

TEST_F(AtlasTest, BlankPartHoldsExactlyItsTexture) {
  const TAtlasPart part = AllocateAtlasPart(host_, 30, 20, 4);
  ASSERT_GE(part.pageIndex, 0);
  EXPECT_EQ(TRect(part.sourceLeft, part.sourceTop, part.sourceRight, part.sourceBottom),
            TRect(0, 0, 30, 20));
  // The page edges are inclusive here, 30 - 1 = 29, unlike the source edges and unlike uploaded
  // parts, whose pageRight equals the texture width.
  EXPECT_EQ(part.pageRight, 29);
  EXPECT_EQ(part.pageBottom, 19);
  const TAtlasPage& page = *gAtlas.pages[static_cast<size_t>(part.pageIndex)];
  EXPECT_EQ(page.usedArea, 600);
  EXPECT_EQ(page.packer.GetUsedRectangles(), std::vector<TRect>{TRect(0, 0, 30, 20)});
}

TEST_F(AtlasTest, StatisticsLines) {
  std::vector<TString> lines;
  GetAtlasStatistics(lines);
  EXPECT_EQ(lines, (std::vector<TString>{L"Total Number Of Used Textures: 0 (Unused: 0)",
                                         L"Total Needed Texture Size: 0 KB",
                                         L"Total Used Texture Size: 0 KB", L"Average Fill Ratio: 0 %",
                                         L""}));
  gAtlas.pages.push_back(std::make_unique<TAtlasPage>(0, 0));
  ASSERT_TRUE(host_.CreatePageTexture(1024, 1024, 4, *gAtlas.pages[0]));
  // The page is built by hand, so its size and used area are set here. Needed are 1024 * 1024 * 4
  // bytes = 4096 KB, used are 524288 * 4 bytes = 2048 KB, which gives 50 %.
  gAtlas.pages[0]->width = gAtlas.pages[0]->height = 1024;
  gAtlas.pages[0]->usedArea = 524288;
  // A page without a texture counts as unused and adds nothing to the sizes.
  gAtlas.pages.push_back(std::make_unique<TAtlasPage>(0, 0));
  lines.clear();
  GetAtlasStatistics(lines);
  EXPECT_EQ(lines, (std::vector<TString>{L"Total Number Of Used Textures: 1 (Unused: 1)",
                                         L"Total Needed Texture Size: 4096 KB",
                                         L"Total Used Texture Size: 2048 KB",
                                         L"Average Fill Ratio: 50 %", L""}));
}

}  // namespace

namespace {

// Only full-size page textures can be made, so every tile has to share a page.
class TFullPagesOnlyHost : public TFakeAtlasHost {
public:
  // The size test comes first, so a refused size never reaches the base method.
  bool CreatePageTexture(int width, int height, int bytesPerTexel, TAtlasPage& page) override {
    return width == gAtlas.pageSize && height == gAtlas.pageSize &&
           TFakeAtlasHost::CreatePageTexture(width, height, bytesPerTexel, page);
  }
};

TEST_F(AtlasTest, TilesThatCannotCarryPixelsFailInsteadOfLoopingForever) {
  gAtlas.pageSize = 64;
  TFullPagesOnlyHost host;
  auto* sprite = new TAtlasSprite;
  // At 65 columns the picture is one wider than a page and has to be tiled, but this host refuses
  // any texture cut to a tile's size.
  EXPECT_FALSE(UploadToAtlas(host, 65, 10, 4, *sprite, kUploadNoTrim, nullptr));
  EXPECT_TRUE(sprite->parts.empty());
  EXPECT_EQ(sprite->GetMemorySize(), 0);
  // Compared before the sprite is released: the failed upload itself has to destroy whatever
  // textures it made on the way.
  EXPECT_EQ(host.created, host.destroyed);
  ReleaseAtlasSprite(host, sprite);
}

}  // namespace
