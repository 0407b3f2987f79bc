#include "devtools/debugger/memory_statistics.h"

#include "graphics/atlas.h"
#include "platform/process_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int64_t kReportedChange = 1048576;
constexpr int64_t kFrameTimeWindowMs = 500;
// When the history is full its newest quarter moves to the front.
constexpr int kKeptRows = 300;

}  // namespace

uint64_t TMemorySource::ResidentBytes() const { return GetProcessResidentBytes(); }

uint64_t TMemorySource::FreeBytes() const {
  FILE* file = std::fopen("/proc/meminfo", "r");
  if (!file) return 0;
  char line[256];
  unsigned long long kib = 0;
  bool found = false;
  while (!found && std::fgets(line, sizeof line, file)) found = std::sscanf(line, "MemFree: %llu kB", &kib) == 1;
  std::fclose(file);
  return found ? kib * 1024 : 0;
}

uint64_t VideoMemoryOf(const std::vector<std::unique_ptr<TAtlasPage>>& pages) {
  uint64_t total = kDrawBufferBytes + kFramebufferBytes;
  for (const auto& page : pages) {
    if (!page || page->usedArea == 0) continue;
    total += static_cast<uint64_t>(page->width * page->height * static_cast<float>(page->bytesPerTexel) + 256.0f);
  }
  return total;
}

TMemoryStatistics::TMemoryStatistics(std::unique_ptr<TMemorySource> source)
    : source_(std::move(source)), history_(kHistoryRows, TimingRow{}) {}

uint64_t TMemoryStatistics::GetUsedVideoMemory() const { return VideoMemoryOf(GetAtlasPages()); }

void TMemoryStatistics::MemoryCheckpoint(const TString& label) {
  if (!checkpointLabel_.empty()) ReportMemoryCheckpoint();
  checkpointBaseline_ = GetUsedMemory();
  checkpointLabel_ = label;
}

void TMemoryStatistics::ReportMemoryCheckpoint() {
  const int64_t delta = static_cast<int64_t>(GetUsedMemory()) - static_cast<int64_t>(checkpointBaseline_);
  if (delta >= kReportedChange || delta <= -kReportedChange) AddMemoryEntry(delta, checkpointLabel_);
  checkpointBaseline_ = GetUsedMemory();
  checkpointLabel_ = L"After " + checkpointLabel_;
}

void TMemoryStatistics::CloseMemoryCheckpoint() {
  const int64_t delta = static_cast<int64_t>(GetUsedMemory()) - static_cast<int64_t>(checkpointBaseline_);
  if (MemoryEntry* entry = FindEntry(checkpointLabel_)) entry->bytes += delta;
  else AddMemoryEntry(delta, checkpointLabel_);
  checkpointBaseline_ = 0;
  checkpointLabel_.clear();
}

MemoryEntry* TMemoryStatistics::FindEntry(const TString& label) {
  const auto found = std::find_if(memoryEntries.begin(), memoryEntries.end(),
                                  [&label](const MemoryEntry& entry) { return entry.label == label; });
  return found == memoryEntries.end() ? nullptr : &*found;
}

void TMemoryStatistics::AddToMemoryEntry(const TString& label, int64_t bytes) {
  if (MemoryEntry* entry = FindEntry(label)) entry->bytes += bytes;
  else AddMemoryEntry(bytes, label);
}

void TMemoryStatistics::SubtractMemoryEntry(const TString& label, int64_t bytes) {
  if (MemoryEntry* entry = FindEntry(label)) entry->bytes -= bytes;
}

void TMemoryStatistics::UpdateFrameTime() {
  if (!frameWatch_) frameWatch_.emplace();
  const int64_t elapsed = frameWatch_->Time();
  frameWatch_->Start();
  frameTimeTotal_ += elapsed;
  ++frameTimeCount_;
  lastFrameTime_ = static_cast<int>(elapsed);
  if (frameTimeTotal_ <= kFrameTimeWindowMs) return;
  frameTime_ = static_cast<float>(frameTimeTotal_) / static_cast<float>(frameTimeCount_);
  frameTimeTotal_ = 0;
  frameTimeCount_ = 0;
}

void TMemoryStatistics::StartTiming(int column) {
  history_[static_cast<size_t>(timingRow_)][static_cast<size_t>(column)] = GetTicks();
}

void TMemoryStatistics::EndTiming(int column) {
  uint64_t& cell = history_[static_cast<size_t>(timingRow_)][static_cast<size_t>(column)];
  cell = GetTicks() - cell;
  if (column == kFrameDurationColumn) AdvanceTimingRow();
}

void TMemoryStatistics::SetTimingValue(int column, uint64_t value) {
  history_[static_cast<size_t>(timingRow_)][static_cast<size_t>(column)] = value;
  if (column == kFrameDurationColumn) AdvanceTimingRow();
}

void TMemoryStatistics::AdvanceTimingRow() {
  if (++timingRow_ == kHistoryRows) {
    std::copy(history_.end() - kKeptRows, history_.end(), history_.begin());
    std::fill(history_.begin() + kKeptRows, history_.end(), TimingRow{});
    timingRow_ = kKeptRows;
  }
  history_[static_cast<size_t>(timingRow_)][2] = 0;
}

TMemoryStatistics& GetMemoryStatistics() {
  static TMemoryStatistics statistics;
  return statistics;
}
