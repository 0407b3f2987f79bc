#include "devtools/debugger/statistics_overlay.h"

#include "devtools/debugger/draw_canvas.h"
#include "devtools/debugger/memory_statistics.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr uint32_t kBarBackground = 0xCCCCCC;
constexpr int kBarHeight = 500;
constexpr int kBarTop = 40;
constexpr int kGraphBase = 960;
constexpr int64_t kMebibyte = 1048576;
constexpr std::array<uint32_t, 6> kRowColours = {0xFF0000, 0xFFFF00, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFFFF00};

// The video bar's parts, which its legend names in the same colours.
constexpr uint32_t kCachedColour = 0x0000FF;
constexpr uint32_t kUsedColour = 0x00FFFF;
constexpr uint32_t kDrawBuffersColour = 0xFF0000;
constexpr uint32_t kFramebufferColour = 0x00FF00;

// C's number formats: the figures read as printf writes them.
template <class... TValues>
TString Printed(const char* format, TValues... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return FromUTF8(text);
}

TString Megabytes(const wchar_t* label, int64_t megabytes) {
  return TString(label) + Printed(" %dMB", static_cast<int>(megabytes));
}

const wchar_t* VoiceStateWord(int state) {
  switch (state) {
    case 0: return L"Stopped";
    case 1: return L"Pause";
    case 2: return L"Plays";
    default: return L"";
  }
}

uint64_t DrawSoundLines(TDrawCanvas& canvas, const std::vector<TSoundFigures>& sounds) {
  uint64_t soundBytes = 0;
  int row = 0;
  for (const TSoundFigures& sound : sounds) {
    TString text = sound.name + L" " +
                   Printed("%f %f %d %d", 0.0, static_cast<double>(sound.volume), sound.positionMs, sound.lengthMs) +
                   L" ";
    if (sound.playing) text += L" true";
    if (sound.loop) text += L" loop";
    text += VoiceStateWord(sound.voiceState);
    canvas.DrawText(text, TPoint(400, 30 * row++), 1.0f);
    soundBytes += sound.dataBytes;
  }
  return soundBytes;
}

void DrawMemoryBar(TDrawCanvas& canvas, TMemoryStatistics& statistics, const TStatisticsFigures& figures,
                   uint64_t soundBytes, int lineHeight) {
  canvas.DrawBox(TRect(10, kBarTop, 30, kBarHeight), kBarBackground, 0.5f);
  const uint64_t resident = statistics.GetUsedMemory();
  // No figure gives no scale: labels without bars.
  const float scale = resident ? 1.0f / static_cast<float>(resident) : 0.0f;
  std::vector<MemoryEntry>& rows = statistics.memoryEntries;
  rows.push_back(MemoryEntry{static_cast<int64_t>(figures.luaBytes), L"LUA"});
  rows.push_back(MemoryEntry{static_cast<int64_t>(soundBytes), L"Sounds"});
  int barPosition = 0;
  int labelPosition = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const uint32_t colour = i < kRowColours.size() ? kRowColours[i] : 0;
    const int64_t bytes = rows[i].bytes < 0 ? 1 : rows[i].bytes;
    if (barPosition + kBarTop - labelPosition < lineHeight) labelPosition += lineHeight;
    else labelPosition = barPosition + kBarTop;
    canvas.DrawBox(TRect(45, labelPosition + 15, 15, 20), colour, 1.0f);
    canvas.DrawText(Megabytes(rows[i].label.c_str(), bytes / kMebibyte), TPoint(60, labelPosition), 1.0f);
    if (resident) {
      const float value = static_cast<float>(bytes);
      canvas.DrawBox(TRect(10, barPosition + kBarTop, 30, static_cast<int>(value * kBarHeight * scale)), colour, 0.8f);
      barPosition = static_cast<int>(value * 490 * scale + static_cast<float>(barPosition));
    }
  }
  rows.resize(rows.size() - 2);
  canvas.DrawText(Megabytes(L"Private Bytes ", static_cast<int64_t>(resident >> 20)),
                  TPoint(40, kBarTop + kBarHeight - 2 * lineHeight), 1.0f);
}

void DrawVideoBar(TDrawCanvas& canvas, const TMemoryStatistics& statistics, const TStatisticsFigures& figures,
                  int lineHeight) {
  const uint64_t video = statistics.GetUsedVideoMemory();
  const float cached = static_cast<float>(figures.cachedUnusedBytes);
  const float used = static_cast<float>(figures.cachedUsedBytes);
  const float draw = static_cast<float>(kDrawBufferBytes);
  const float frame = static_cast<float>(kFramebufferBytes);
  canvas.DrawBox(TRect(460, kBarTop, 30, kBarHeight), kBarBackground, 0.5f);
  if (video) {
    const float s = static_cast<float>(kBarHeight) / static_cast<float>(video);
    canvas.DrawBox(TRect(460, kBarTop, 30, static_cast<int>(s * cached)), kCachedColour, 0.5f);
    canvas.DrawBox(TRect(460, static_cast<int>(s * cached + kBarTop), 30, static_cast<int>(s * used)), kUsedColour, 0.5f);
    canvas.DrawBox(TRect(460, static_cast<int>(s * (cached + used) + kBarTop), 30, static_cast<int>(s * draw)),
                   kDrawBuffersColour, 0.5f);
    canvas.DrawBox(TRect(460, static_cast<int>(s * (cached + used + draw) + kBarTop), 30, static_cast<int>(s * frame)),
                   kFramebufferColour, 0.5f);
  }
  canvas.DrawText(Megabytes(L"VRAM Bytes ", static_cast<int64_t>(video >> 20)), TPoint(490, kBarTop), 1.0f);
  struct LegendEntry {
    const wchar_t* word;
    int64_t megabytes;
    uint32_t colour;
  };
  const std::array<LegendEntry, 4> legend = {{
      {L"Cached ", static_cast<int64_t>(figures.cachedUnusedBytes) / kMebibyte, kCachedColour},
      {L"Used  ", static_cast<int64_t>(figures.cachedUsedBytes) / kMebibyte, kUsedColour},
      {L"Draw Buffers ", 9, kDrawBuffersColour},
      {L"Framebuffer ", 7, kFramebufferColour},
  }};
  for (int j = 1; j <= 4; ++j) {
    const LegendEntry& entry = legend[static_cast<size_t>(j - 1)];
    canvas.DrawBox(TRect(495, (j + 1) * lineHeight + 55, 10, 20), entry.colour, 0.8f);
    canvas.DrawText(Megabytes(entry.word, entry.megabytes), TPoint(510, (j + 1) * lineHeight + 40), 1.0f);
  }
}

uint32_t FrameColour(uint64_t ms) {
  if (ms >= 401) return 0x7F00FF;
  if (ms >= 51) return 0x0000FF;
  if (ms >= 21) return 0x00FFFF;
  return 0x00FF00;
}

// Heights beyond the screen say no more than the screen does.
int GraphLength(uint64_t value) { return static_cast<int>(std::min<uint64_t>(value, kGraphBase)); }

void DrawFrameGraph(TDrawCanvas& canvas, const TMemoryStatistics& statistics) {
  const std::vector<TMemoryStatistics::TimingRow>& history = statistics.GetFrameTimeHistory();
  canvas.BeginLineBatch();
  for (int i = 0; i + 1 < statistics.GetTimingRow(); ++i) {
    const TMemoryStatistics::TimingRow& row = history[static_cast<size_t>(i)];
    const int x = i + 10;
    const uint64_t ms = row[kFrameDurationColumn];
    canvas.DrawLine(TPoint(x, kGraphBase - GraphLength(ms)), TPoint(x, kGraphBase), FrameColour(ms), 1.0f);
    canvas.DrawLine(TPoint(x, kGraphBase - GraphLength(row[2])), TPoint(x, kGraphBase), 0xFF0000, 1.0f);
    canvas.DrawLine(TPoint(x, kGraphBase + GraphLength(row[0])), TPoint(x, kGraphBase), 0xFF0000, 1.0f);
  }
  canvas.EndLineBatch();
}

}  // namespace

void DrawStatistics(TDrawCanvas& canvas, TMemoryStatistics& statistics, const TStatisticsFigures& figures) {
  int font = 0;
  canvas.SelectFont(font);
  const int lineHeight = canvas.GetLineHeight();
  canvas.DrawBox(TRect(0, 0, 200, 30), 0x343434, 1.0f);
  // Centred in its box: ten pixels above the screen's top, as once placed, cut the line off.
  canvas.DrawText(Printed("%.1f ms %dM", static_cast<double>(statistics.GetFrameTime()),
                          static_cast<int>(statistics.GetUsedMemory() >> 20)),
                  TPoint(5, (30 - lineHeight) / 2), 1.0f);
  const uint64_t soundBytes = DrawSoundLines(canvas, figures.sounds);
  DrawMemoryBar(canvas, statistics, figures, soundBytes, lineHeight);
  DrawVideoBar(canvas, statistics, figures, lineHeight);
  DrawFrameGraph(canvas, statistics);
}
