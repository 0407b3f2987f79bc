// The statistics overlay drawn on a recording canvas.
#include "devtools/debugger/statistics_overlay.h"

#include "devtools/debugger/draw_canvas.h"
#include "devtools/debugger/memory_statistics.h"
#include "tests/devtools/recording_canvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Draws the statistics overlay onto a canvas that records its calls, then checks the recorded
// boxes, lines and texts by position, size and colour. A test fills the statistics and the
// figures, calls Draw and picks out the calls it wants, mostly by a fixed x position. This memory
// source stands in for the real process figures: it holds a reference, so a test can change the
// resident size after the statistics object has been built.
class TFixedMemory : public TMemorySource {
public:
  explicit TFixedMemory(const uint64_t& resident) : resident_(resident) {}
  uint64_t ResidentBytes() const override { return resident_; }
  uint64_t FreeBytes() const override { return 0; }

private:
  const uint64_t& resident_;
};

using TCanvas = TRecordingCanvas<TDrawCanvas>;

class StatisticsOverlayTest : public testing::Test {
protected:
  // The memory bar's segments: boxes 30 wide at x 10, drawn at alpha 0.8.
  std::vector<TDrawnCall> MemorySegments() const {
    std::vector<TDrawnCall> out;
    for (const TDrawnCall& box : canvas_.Of(TDrawnCall::kBox))
      if (box.rect.x == 10 && box.rect.width == 30 && box.alpha == 0.8f) out.push_back(box);
    return out;
  }
  void Draw() { DrawStatistics(canvas_, statistics_, figures_); }

  // Must be declared before statistics_, whose memory source binds to it and reads it at the time
  // of drawing.
  uint64_t resident_ = 100 << 20;
  TMemoryStatistics statistics_{std::make_unique<TFixedMemory>(resident_)};
  TStatisticsFigures figures_;
  TCanvas canvas_;
};

TEST_F(StatisticsOverlayTest, FrameLinesTakeTheColourOfTheirDuration) {
  // The values sit on both sides of the limits: up to 20 ms, 21 to 50, 51 to 400, and from 401 on.
  const struct {
    uint64_t ms;
    uint32_t colour;
  } cases[] = {{20, 0x00FF00}, {21, 0x00FFFF}, {50, 0x00FFFF}, {51, 0x0000FF}, {400, 0x0000FF}, {401, 0x7F00FF}};
  for (const auto& c : cases) statistics_.SetTimingValue(kFrameDurationColumn, c.ms);
  // The graph leaves out the last row done.
  statistics_.SetTimingValue(kFrameDurationColumn, 16);
  Draw();
  const std::vector<TDrawnCall> lines = canvas_.Of(TDrawnCall::kLine);
  // A graph row draws three lines, the first of them for the frame duration, hence the index 3 * i
  // below. The six cases make 18 lines.
  ASSERT_EQ(lines.size(), 3 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TDrawnCall& line = lines[3 * i];
    EXPECT_EQ(line.colour, cases[i].colour) << cases[i].ms;
    // A line rises from y 960 by one unit per millisecond, and rows stand one unit apart from x
    // 10. The 21 ms case, i = 1, runs from (11, 939) to (11, 960).
    EXPECT_EQ(line.rect, TRect(static_cast<int>(i) + 10, 960 - static_cast<int>(cases[i].ms), static_cast<int>(i) + 10, 960));
    EXPECT_TRUE(line.batched);
  }
}

// Setting the frame duration completes a row, and the newest row is not drawn. So no row and one
// row both give an empty graph, and two rows give one row of three lines.
TEST_F(StatisticsOverlayTest, NoGraphBeforeTheSecondRow) {
  Draw();
  EXPECT_TRUE(canvas_.Of(TDrawnCall::kLine).empty());
  statistics_.SetTimingValue(kFrameDurationColumn, 16);
  // The canvas goes on collecting over several Draw calls, so it is emptied before the next count.
  canvas_.calls.clear();
  Draw();
  EXPECT_TRUE(canvas_.Of(TDrawnCall::kLine).empty());
  statistics_.SetTimingValue(kFrameDurationColumn, 16);
  canvas_.calls.clear();
  Draw();
  EXPECT_EQ(canvas_.Of(TDrawnCall::kLine).size(), 3u);
}

TEST_F(StatisticsOverlayTest, WithoutSoundsTheSoundsRowShowsNothingAndNoSoundLines) {
  figures_.luaBytes = 3 << 20;
  Draw();
  ASSERT_NE(canvas_.FindText(L"Sounds 0MB"), nullptr);
  ASSERT_NE(canvas_.FindText(L"LUA 3MB"), nullptr);
  // The column at x 400 belongs to the sound lines, so no text may stand there when there are no
  // sounds.
  for (const TDrawnCall& text : canvas_.Of(TDrawnCall::kText)) EXPECT_NE(text.rect.x, 400) << ToUTF8(text.text);
  // The temporary rows are gone again.
  EXPECT_TRUE(statistics_.memoryEntries.empty());
}

TEST_F(StatisticsOverlayTest, ASoundLineNamesItsFiguresAndState) {
  TSoundFigures sound;
  sound.name = L"music.ogg";
  sound.volume = 80;
  sound.positionMs = 1500;
  sound.lengthMs = 9000;
  sound.playing = true;
  sound.loop = true;
  sound.voiceState = 2;
  sound.dataBytes = 2 << 20;
  figures_.sounds = {sound, sound};
  // The second sound differs in its state and its two flags alone. Its line therefore ends after
  // the length and a blank, where the first goes on with "true", "loop" and "Plays".
  figures_.sounds[1].voiceState = 7;
  figures_.sounds[1].playing = figures_.sounds[1].loop = false;
  Draw();
  std::vector<TDrawnCall> lines;
  for (const TDrawnCall& text : canvas_.Of(TDrawnCall::kText))
    if (text.rect.x == 400) lines.push_back(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, L"music.ogg 0.000000 80.000000 1500 9000  true loopPlays");
  EXPECT_EQ(lines[0].rect.y, 0);
  EXPECT_EQ(lines[1].text, L"music.ogg 0.000000 80.000000 1500 9000 ");
  EXPECT_EQ(lines[1].rect.y, 30);
  // The Sounds row adds up the data of both sounds, 2 MB each.
  EXPECT_NE(canvas_.FindText(L"Sounds 4MB"), nullptr);
}

TEST_F(StatisticsOverlayTest, SmallRowsGetLabelsOneLineApart) {
  // With 100 MB resident, 50 MB is 245 units high, so 1 MB is about 4.9. The third label would
  // thus start some 5 units below the second and overlap it.
  statistics_.AddMemoryEntry(50 << 20, L"Struktur");
  statistics_.AddMemoryEntry(1 << 20, L"GL Window");
  statistics_.AddMemoryEntry(1 << 20, L"Texture Memory");
  Draw();
  const TDrawnCall* a = canvas_.FindText(L"Struktur");
  const TDrawnCall* b = canvas_.FindText(L"GL Window");
  const TDrawnCall* c = canvas_.FindText(L"Texture Memory");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->rect.y, 40);
  // Struktur's segment is 245 high, so GL Window's label follows it; the next is only a few
  // units lower and goes a line below.
  EXPECT_NEAR(b->rect.y, 40 + 245, 1);
  EXPECT_EQ(c->rect.y, b->rect.y + canvas_.lineHeight);
}

// A negative size is replaced for drawing alone: one byte scales to height 0 and reads as 0MB,
// while the table keeps -5 MB. Segments of height 0 are still drawn, which is why LUA and Sounds
// are counted too.
TEST_F(StatisticsOverlayTest, ANegativeRowDrawsOneByteAndStaysInTheTable) {
  statistics_.AddMemoryEntry(-(5 << 20), L"After Struktur");
  Draw();
  ASSERT_EQ(statistics_.memoryEntries.size(), 1u);
  EXPECT_EQ(statistics_.memoryEntries[0].bytes, -(5 << 20));
  const std::vector<TDrawnCall> segments = MemorySegments();
  ASSERT_EQ(segments.size(), 3u);  // the row, LUA and Sounds
  EXPECT_EQ(segments[0].rect.height, 0);
  EXPECT_NE(canvas_.FindText(L"After Struktur 0MB"), nullptr);
}

TEST_F(StatisticsOverlayTest, NoResidentFigureDrawsLabelsWithoutBars) {
  // The resident size is what the bar is scaled by, so at 0 there is no scale and no segment may
  // be drawn. The labels don't depend on it and still show their sizes.
  resident_ = 0;
  // The LL is needed because 3 << 30 does not fit in an int.
  statistics_.AddMemoryEntry(3LL << 30, L"Struktur");
  Draw();
  EXPECT_TRUE(MemorySegments().empty());
  EXPECT_NE(canvas_.FindText(L"Struktur 3072MB"), nullptr);
  EXPECT_NE(canvas_.FindText(L"Private Bytes  0MB"), nullptr);
  EXPECT_NE(canvas_.FindText(L"0.0 ms 0M"), nullptr);
}

TEST_F(StatisticsOverlayTest, TheVideoLegendUsesTheBarColours) {
  figures_.cachedUnusedBytes = 3 << 20;
  figures_.cachedUsedBytes = 5 << 20;
  Draw();
  // No atlas page: the fixed allowances alone.
  ASSERT_NE(canvas_.FindText(L"VRAM Bytes  17MB"), nullptr);
  std::vector<TDrawnCall> bars, legend;
  for (const TDrawnCall& box : canvas_.Of(TDrawnCall::kBox)) {
    // A box in 0xCCCCCC at the same x is not one of the bar's parts and is left out, so that bars
    // and legend can be compared index by index.
    if (box.rect.x == 460 && box.colour != 0xCCCCCC) bars.push_back(box);
    if (box.rect.x == 495) legend.push_back(box);
  }
  ASSERT_EQ(bars.size(), 4u);
  ASSERT_EQ(legend.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(legend[i].colour, bars[i].colour) << i;
  EXPECT_EQ(legend[0].rect.y, 2 * canvas_.lineHeight + 55);
  EXPECT_NE(canvas_.FindText(L"Cached  3MB"), nullptr);
  EXPECT_NE(canvas_.FindText(L"Used   5MB"), nullptr);
  EXPECT_NE(canvas_.FindText(L"Draw Buffers  9MB"), nullptr);
  EXPECT_NE(canvas_.FindText(L"Framebuffer  7MB"), nullptr);
  // The bar's parts follow one another from its top.
  const float scale = 500.0f / 18294400.0f;
  // The 500 units stand for the allowances' 18294400 bytes, about 17.4 MB and shown as 17. The
  // cached 3 MB come to 85.97 units, cut to a height of 85, and the next part starts at 40 +
  // 85.97, cut to 125.
  EXPECT_EQ(bars[0].rect, TRect(460, 40, 30, static_cast<int>(scale * (3 << 20))));
  EXPECT_EQ(bars[1].rect.y, static_cast<int>(scale * (3 << 20) + 40));
}

// Without timing values the line reads "0.0 ms". Its whole height must lie between y 0 and 30, so
// a change of font height or offset that pushes it out of that band fails here.
TEST_F(StatisticsOverlayTest, TheFrameLineStandsInsideItsBoxAtTheTop) {
  Draw();
  const TDrawnCall* frame = canvas_.FindText(L"0.0 ms");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->rect.x, 5);
  EXPECT_GE(frame->rect.y, 0) << "not cut at the screen's top";
  EXPECT_LE(frame->rect.y + frame->rect.height, 30);
}

}  // namespace
