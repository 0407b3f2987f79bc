#include "graphics/rectpacker.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

bool Overlap(const TRect& a, const TRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(RectPacker, LongSideFitAndReleaseRestoreTheBin) {
  TRectPacker packer(100, 100, false);
  EXPECT_EQ(packer.Insert(50, 100, kPackLongSideFit), TRect(0, 0, 50, 100));
  EXPECT_EQ(packer.GetFreeRectangles(), std::vector<TRect>{TRect(50, 0, 50, 100)});
  packer.ReleaseRect(TRect(0, 0, 50, 100));
  EXPECT_EQ(packer.GetFreeRectangles(), std::vector<TRect>{TRect(0, 0, 100, 100)});
  EXPECT_TRUE(packer.GetUsedRectangles().empty());
}

TEST(RectPacker, NothingFitsGivesTheZeroRectangleAndChangesNothing) {
  TRectPacker packer(64, 64, false);
  packer.Insert(10, 10, kPackBottomLeft);
  const auto freeBefore = packer.GetFreeRectangles();
  const auto usedBefore = packer.GetUsedRectangles();
  EXPECT_EQ(packer.Insert(8, 8, 5), TRect());
  EXPECT_EQ(packer.Insert(65, 1, kPackAreaFit), TRect());
  EXPECT_EQ(packer.GetFreeRectangles(), freeBefore);
  EXPECT_EQ(packer.GetUsedRectangles(), usedBefore);

  packer.Clear();
  for (int size : {1, 10, 64}) EXPECT_EQ(packer.Insert(size, size, kPackLongSideFit), TRect());
}

TEST(RectPacker, HeuristicsPickTheirOwnFreeRectangle) {
  // Free rectangles after two placements in a 100 x 100 bin: a tall strip on the right and a wide
  // strip below; a 30 x 30 box scores differently in each.
  struct Case {
    int heuristic;
    TRect expected;
  };
  const Case cases[] = {
      {kPackShortSideFit, TRect(60, 0, 30, 30)},
      {kPackLongSideFit, TRect(0, 60, 30, 30)},
      {kPackAreaFit, TRect(60, 0, 30, 30)},
      {kPackBottomLeft, TRect(60, 0, 30, 30)},
      {kPackContactPoint, TRect(60, 0, 30, 30)},
  };
  for (const Case& c : cases) {
    TRectPacker packer(100, 100, false);
    packer.PlaceRect(TRect(0, 0, 60, 60));
    packer.PlaceRect(TRect(90, 0, 10, 100));
    EXPECT_EQ(packer.Insert(30, 30, c.heuristic), c.expected) << "heuristic " << c.heuristic;
  }
}

TEST(RectPacker, RotationOnlyWhenAllowed) {
  TRectPacker upright(10, 40, false);
  EXPECT_EQ(upright.Insert(40, 10, kPackBottomLeft), TRect());
  TRectPacker turning(10, 40, true);
  EXPECT_EQ(turning.Insert(40, 10, kPackBottomLeft), TRect(0, 0, 10, 40));
}

TEST(RectPacker, ContactPointScoreCountsBinEdgesAndNeighbours) {
  TRectPacker packer(100, 100, false);
  packer.PlaceRect(TRect(0, 0, 20, 30));
  // Left of the box at x 20: touches it over its 30 rows, and the top edge of the bin.
  EXPECT_EQ(packer.ContactPointScore(20, 0, 10, 50), 30 + 10);
  EXPECT_EQ(packer.ContactPointScore(50, 50, 10, 10), 0);
}

TEST(RectPacker, ReleaseMergesSpaceThatTouchesOnlyAtACorner) {
  TRectPacker packer(100, 100, false);
  const TRect a = packer.Insert(50, 50, kPackBottomLeft);
  const TRect b = packer.Insert(50, 50, kPackBottomLeft);
  const TRect c = packer.Insert(50, 50, kPackBottomLeft);
  const TRect d = packer.Insert(50, 50, kPackBottomLeft);
  EXPECT_TRUE(packer.GetFreeRectangles().empty());
  for (const TRect& r : {a, d, b, c}) packer.ReleaseRect(r);
  EXPECT_EQ(packer.GetFreeRectangles(), std::vector<TRect>{TRect(0, 0, 100, 100)});
}

// Random inserts and releases with every heuristic: placed rectangles stay inside the bin, never
// overlap each other or the free space. The bin is full and fragmented within a thousand steps;
// two thousand are taken, and scripts/test --long takes ten thousand.
TEST(RectPacker, RandomInsertsAndReleasesNeverOverlap) {
  std::mt19937 random(12345);
  TRectPacker packer(256, 256, true);
  std::vector<TRect> placed;
  const int steps = testsupport::RunLength("QUENVALINE_RECT_PACKER_STEPS", 2000);
  for (int step = 0; step < steps; ++step) {
    if (!placed.empty() && random() % 3 == 0) {
      const size_t index = random() % placed.size();
      packer.ReleaseRect(placed[index]);
      placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
      const int w = 1 + static_cast<int>(random() % 64), h = 1 + static_cast<int>(random() % 64);
      const TRect r = packer.Insert(w, h, static_cast<int>(random() % 5));
      if (r.width == 0) continue;
      ASSERT_TRUE((r.width == w && r.height == h) || (r.width == h && r.height == w));
      ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 256 && r.y + r.height <= 256) << step;
      for (const TRect& other : placed) ASSERT_FALSE(Overlap(r, other)) << "step " << step;
      placed.push_back(r);
    }
    if (step % 10 != 0) continue;
    for (const TRect& f : packer.GetFreeRectangles()) {
      ASSERT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.width <= 256 && f.y + f.height <= 256);
      for (const TRect& used : placed) ASSERT_FALSE(Overlap(f, used)) << "step " << step;
    }
  }
  for (const TRect& r : placed) packer.ReleaseRect(r);
  EXPECT_TRUE(packer.GetUsedRectangles().empty());
}

}  // namespace
