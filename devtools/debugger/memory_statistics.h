// Figures of the memory and time the player uses: resident and video memory, a table of memory
// changes at known points of start-up, the average frame time and a history of frame durations.
#pragma once

#include "base/clock.h"
#include "base/tstring.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct TAtlasPage;

/// Where the memory figures come from; tests put in one that fails.
class TMemorySource {
public:
  virtual ~TMemorySource() = default;
  /// The process's resident bytes; 0 when the system does not tell.
  virtual uint64_t ResidentBytes() const;
  /// The system's free bytes; 0 when the system does not tell.
  virtual uint64_t FreeBytes() const;
};

/// The fixed allowances of the video-memory estimate: draw buffers, and a 1920 x 1080 framebuffer.
constexpr uint64_t kDrawBufferBytes = 10000000;
constexpr uint64_t kFramebufferBytes = 8294400;

/// The estimate for these atlas pages: each page with something placed on it, and the allowances.
uint64_t VideoMemoryOf(const std::vector<std::unique_ptr<TAtlasPage>>& pages);

struct MemoryEntry {
  int64_t bytes = 0;  // 64 bits: changes past 2 GiB happen
  TString label;
};

/// The history's column of frame durations in milliseconds.
constexpr int kFrameDurationColumn = 3;

class TMemoryStatistics {
public:
  static constexpr int kHistoryRows = 1200;
  using TimingRow = std::array<uint64_t, 4>;

  explicit TMemoryStatistics(std::unique_ptr<TMemorySource> source = std::make_unique<TMemorySource>());

  uint64_t GetUsedMemory() const { return source_->ResidentBytes(); }
  uint64_t GetFreeMemory() const { return source_->FreeBytes(); }
  uint64_t GetUsedVideoMemory() const;
  float GetLoadPercent() const { return 0; }

  /// Closes the open checkpoint, then opens one named label.
  void MemoryCheckpoint(const TString& label);
  /// Records a change of 1 MiB or more since the open checkpoint, then opens "After " + label.
  void ReportMemoryCheckpoint();
  void CloseMemoryCheckpoint();
  void AddMemoryEntry(int64_t bytes, const TString& label) { memoryEntries.push_back(MemoryEntry{bytes, label}); }
  void AddToMemoryEntry(const TString& label, int64_t bytes);
  void SubtractMemoryEntry(const TString& label, int64_t bytes);

  /// Once a frame: the last frame's milliseconds, and the mean over windows of just over 500 ms.
  void UpdateFrameTime();
  int GetLastFrameTime() const { return lastFrameTime_; }
  float GetFrameTime() const { return frameTime_; }

  /// The frame-duration history: column 3 holds milliseconds per frame.
  void StartTiming(int column);
  void EndTiming(int column);
  void SetTimingValue(int column, uint64_t value);
  const std::vector<TimingRow>& GetFrameTimeHistory() const { return history_; }
  int GetTimingRow() const { return timingRow_; }

  /// The table the overlay shows, in order of insertion.
  std::vector<MemoryEntry> memoryEntries;

private:
  MemoryEntry* FindEntry(const TString& label);
  void AdvanceTimingRow();

  std::unique_ptr<TMemorySource> source_;
  TString checkpointLabel_;
  uint64_t checkpointBaseline_ = 0;
  int lastFrameTime_ = 0;
  float frameTime_ = 0;
  int64_t frameTimeTotal_ = 0;
  int frameTimeCount_ = 0;
  std::optional<TStopWatch> frameWatch_;
  std::vector<TimingRow> history_;
  int timingRow_ = 0;
};

/// The player's one set of figures.
TMemoryStatistics& GetMemoryStatistics();
