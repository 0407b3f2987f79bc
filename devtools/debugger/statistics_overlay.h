// The diagnostics overlay over the game: frame time and resident memory, the loaded sounds,
// stacked bars of the memory table and of video memory, and a graph of recent frame durations.
#pragma once

#include "base/tstring.h"

#include <cstdint>
#include <vector>

class TDrawCanvas;
class TMemoryStatistics;

/// One loaded sound as the overlay lists it.
struct TSoundFigures {
  TString name;
  float volume = 0;  // percent
  int positionMs = 0;
  int lengthMs = 0;
  bool playing = false;
  bool loop = false;
  int voiceState = -1;  // 0 stopped, 1 paused, 2 playing; others show no word
  uint64_t dataBytes = 0;  // its sound data held in memory
};

/// What the overlay shows besides the memory statistics.
struct TStatisticsFigures {
  std::vector<TSoundFigures> sounds;
  uint64_t luaBytes = 0;
  uint64_t cachedUnusedBytes = 0;  // cached pictures only the cache holds
  uint64_t cachedUsedBytes = 0;    // cached pictures in use elsewhere
};

/// Draws the overlay with the canvas's font 0. The memory table gets two rows for the time of
/// the draw; a row below 0 is drawn as 1 byte, and no memory figure draws a bar without scale.
void DrawStatistics(TDrawCanvas& canvas, TMemoryStatistics& statistics, const TStatisticsFigures& figures);
