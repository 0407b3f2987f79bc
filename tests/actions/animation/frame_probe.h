// What tests read of frame pictures, apart: the picture header cannot share a file with the
// game database's headers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TGAnimation;
class TPictureIO;
class TPicturePreloadQueue;

namespace animationtest {

std::vector<int32_t> FramePriorities(const TGAnimation& animation);
/// Taken over from the preload threads (or never queued).
bool IsPreloadFinished(const TPictureIO& frame);
/// A queue with its threads, stopped until resumed.
std::unique_ptr<TPicturePreloadQueue> MakePreloadQueue(int threads, uint64_t blockSize);

}  // namespace animationtest
