// Text pool chunks: their hold count and release from any thread.
#include "data/textpool.h"

#include <atomic>
#include <new>

namespace {

// 64 KiB: the distance of a text from its chunk's start must fit the string's 16 offset bits.
constexpr int64_t kChunkSize = int64_t(1) << 16;
// Stands for the strings the filling pool may still hand out, so that releases during the
// fill never reach zero; the pool takes it back less the strings it did hand out.
constexpr int64_t kFillingHold = int64_t(1) << 62;

struct TChunkHeader {
  std::atomic<int64_t> holds{kFillingHold};
};
static_assert(std::atomic<int64_t>::is_always_lock_free);

void DropHolds(char* chunk, int64_t n) {
  auto* header = std::launder(reinterpret_cast<TChunkHeader*>(chunk));
  // acq_rel: every holder's use of the bytes happens before the free.
  if (header->holds.fetch_sub(n, std::memory_order_acq_rel) != n) return;
  header->~TChunkHeader();
  ::operator delete(chunk);
}

}  // namespace

void TTextPool::NextChunk() {
  Retire();
  chunk_ = static_cast<char*>(::operator new(kChunkSize));
  new (chunk_) TChunkHeader;
  next_ = chunk_ + sizeof(TChunkHeader);
  end_ = chunk_ + kChunkSize;
}

void TTextPool::Retire() {
  if (!chunk_) return;
  DropHolds(chunk_, kFillingHold - handedOut_);
  chunk_ = next_ = end_ = nullptr;
  handedOut_ = 0;
}

void ReleaseTextChunk(char* chunk) { DropHolds(chunk, 1); }
