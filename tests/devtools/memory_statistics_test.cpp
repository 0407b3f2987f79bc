/*
 * Drives checkpoint, labelled-entry and frame-time bookkeeping with known inputs and compares the
 * rows that result. The checkpoint tests feed the statistics from a fake source whose resident
 * figure the test changes between calls, so a row's size is known to the byte. A checkpoint closes
 * the span opened by the one before it, which makes the order of calls part of what is tested.
 * Process and video memory are checked apart from that, the first against ps, the second on
 * hand-made atlas pages.
 */
#include "devtools/debugger/memory_statistics.h"

#include "graphics/atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Reads the figure through a pointer: the statistics take ownership of the source, and the test
// can still change what it reports by writing its own variable.
class TSetMemory : public TMemorySource {
public:
  explicit TSetMemory(uint64_t* resident) : resident_(resident) {}
  uint64_t ResidentBytes() const override { return *resident_; }
  uint64_t FreeBytes() const override { return 0; }

private:
  uint64_t* resident_;
};

class MemoryStatisticsTest : public testing::Test {
protected:
  // Declared before statistics_, whose source holds its address, so it is set first and destroyed
  // last.
  uint64_t resident_ = 100 << 20;
  TMemoryStatistics statistics_{std::make_unique<TSetMemory>(&resident_)};
};

TEST_F(MemoryStatisticsTest, AChangeOfOneMebibyteOrMoreMakesARow) {
  const struct {
    // The cases sit on both sides of 1 << 20 = 1048576 bytes, in growth and in shrinkage. 3LL <<
    // 30 = 3221225472 doesn't fit a signed 32-bit number, so it also checks the width of a row's
    // bytes.
    int64_t growth;
    size_t rows;
  } cases[] = {{1048575, 0}, {1048576, 1}, {-1048575, 0}, {-1048576, 1}, {3LL << 30, 1}};
  for (const auto& c : cases) {
    TMemoryStatistics statistics{std::make_unique<TSetMemory>(&resident_)};
    resident_ = 4ULL << 30;
    statistics.MemoryCheckpoint(L"Struktur");
    // A negative growth wraps when cast, and the unsigned sum wraps back: 4294967296 with -1048576
    // gives 4293918720. Starting at 4 GiB keeps the result above zero.
    resident_ += static_cast<uint64_t>(c.growth);
    statistics.MemoryCheckpoint(L"GL Window");
    ASSERT_EQ(statistics.memoryEntries.size(), c.rows) << c.growth;
    if (c.rows == 0) continue;
    EXPECT_EQ(statistics.memoryEntries[0].bytes, c.growth);
    // The change is filed under the checkpoint that opened the span, not the one that closed it.
    EXPECT_EQ(statistics.memoryEntries[0].label, L"Struktur");
  }
}

TEST_F(MemoryStatisticsTest, AReportOpensAFollowUpCheckpoint) {
  statistics_.MemoryCheckpoint(L"A");
  resident_ += 2 << 20;
  statistics_.ReportMemoryCheckpoint();
  // A opens at 100 MiB and the first report closes it at 102, giving 2 MiB. The second report
  // closes "After A" at 103, giving 1 MiB. B then sees no change and adds no row, so two remain.
  resident_ += 1 << 20;
  statistics_.ReportMemoryCheckpoint();
  statistics_.MemoryCheckpoint(L"B");
  ASSERT_EQ(statistics_.memoryEntries.size(), 2u);
  EXPECT_EQ(statistics_.memoryEntries[0].label, L"A");
  EXPECT_EQ(statistics_.memoryEntries[1].label, L"After A");
  EXPECT_EQ(statistics_.memoryEntries[1].bytes, 1 << 20);
}

TEST_F(MemoryStatisticsTest, AFailingQueryRecordsTheDropAndNoCrash) {
  statistics_.MemoryCheckpoint(L"A");
  resident_ = 0;
  statistics_.ReportMemoryCheckpoint();
  ASSERT_EQ(statistics_.memoryEntries.size(), 1u);
  EXPECT_EQ(statistics_.memoryEntries[0].bytes, -(100 << 20));
  EXPECT_EQ(statistics_.GetUsedMemory(), 0u);
}

TEST_F(MemoryStatisticsTest, RowsAreUpdatedByLabel) {
  statistics_.AddToMemoryEntry(L"Texture Memory", 10);
  statistics_.AddToMemoryEntry(L"Texture Memory", 5);
  // Labels match by case: the lower-case one finds no row, takes nothing off and creates none.
  // What is left is 10 + 5 - 3 = 12.
  statistics_.SubtractMemoryEntry(L"texture memory", 100);
  statistics_.SubtractMemoryEntry(L"Texture Memory", 3);
  ASSERT_EQ(statistics_.memoryEntries.size(), 1u);
  EXPECT_EQ(statistics_.memoryEntries[0].bytes, 12);
}

TEST(MemoryFiguresTest, ResidentMemoryIsWhatPsSees) {
  TMemorySource source;
  // Held as double so that taking the 1 MiB margin off below can't wrap as it could in an unsigned
  // type.
  const auto before = static_cast<double>(source.ResidentBytes());
  // The "=" after rss leaves the heading out, so the number is the first thing fscanf meets. ps
  // gives it in KiB.
  const std::string command = "ps -o rss= -p " + std::to_string(getpid());
  FILE* ps = popen(command.c_str(), "r");
  ASSERT_NE(ps, nullptr);
  unsigned long long kib = 0;
  ASSERT_EQ(std::fscanf(ps, "%llu", &kib), 1);
  pclose(ps);
  // Read on both sides of ps, since the process may grow while ps runs.
  const auto after = static_cast<double>(source.ResidentBytes());
  const auto seen = static_cast<double>(kib * 1024);
  EXPECT_GT(seen, std::min(before, after) - (1 << 20));
  EXPECT_LT(seen, std::max(before, after) + (1 << 20));
  EXPECT_GT(source.FreeBytes(), 0u);
}

TEST(MemoryFiguresTest, VideoMemoryCountsPagesWithSomethingOnThem) {
  std::vector<std::unique_ptr<TAtlasPage>> pages;
  EXPECT_EQ(VideoMemoryOf(pages), 18294400u);
  pages.push_back(std::make_unique<TAtlasPage>(0, 0));
  pages[0]->width = pages[0]->height = 2048;
  pages.push_back(nullptr);
  EXPECT_EQ(VideoMemoryOf(pages), 18294400u);
  // A page without used area and a null slot added nothing above; a used area of 1 makes the page
  // count at its full size.
  pages[0]->usedArea = 1;
  EXPECT_EQ(VideoMemoryOf(pages), 18294400u + 16777472u);
}

TEST(FrameTimeTest, TheHistoryKeepsItsNewestRowsWhenFull) {
  TMemoryStatistics statistics;
  for (uint64_t i = 0; i < 1200; ++i) statistics.SetTimingValue(3, i);
  // After 1200 values the newest 300, 900 to 1199, stand at rows 0 to 299, and writing goes on at
  // row 300, which reads 0 until then.
  EXPECT_EQ(statistics.GetTimingRow(), 300);
  const auto& history = statistics.GetFrameTimeHistory();
  EXPECT_EQ(history[0][3], 900u);
  EXPECT_EQ(history[299][3], 1199u);
  EXPECT_EQ(history[300][3], 0u);
  statistics.SetTimingValue(3, 7);
  EXPECT_EQ(history[300][3], 7u);
  EXPECT_EQ(statistics.GetTimingRow(), 301);
}

// Weighed against the frame times the statistics read themselves, so that a busy machine's
// longer sleeps only move the frame at which the average changes.
TEST(FrameTimeTest, TheAverageChangesOnlyPastHalfASecond) {
  TMemoryStatistics statistics;
  statistics.UpdateFrameTime();
  EXPECT_EQ(statistics.GetFrameTime(), 0);
  // The first update counts as a frame too, so its time and its count both go into the expected
  // average.
  int64_t frames = 1, sum = statistics.GetLastFrameTime();
  usleep(100 * 1000);
  statistics.UpdateFrameTime();
  ++frames;
  sum += statistics.GetLastFrameTime();
  // The tick counter counts whole milliseconds, so a 100 ms sleep may read as 99.
  EXPECT_GE(statistics.GetLastFrameTime(), 99);
  // If the first sleep overran and the sum is past 500 already, the average has been set, and a
  // further frame would not belong to it. Otherwise 0 + 100 + 450 ms over 3 frames would give
  // about 183.3.
  if (sum <= 500) {
    EXPECT_EQ(statistics.GetFrameTime(), 0);
    usleep(450 * 1000);
    statistics.UpdateFrameTime();
    ++frames;
    sum += statistics.GetLastFrameTime();
  }
  // The frames summed to over 500 ms: their average.
  ASSERT_GT(sum, 500);
  EXPECT_FLOAT_EQ(statistics.GetFrameTime(), static_cast<float>(sum) / static_cast<float>(frames));
}

}  // namespace
