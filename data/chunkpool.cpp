// Pool chunks: their hold count and release from any thread.
#include "data/chunkpool.h"

#include <atomic>
#include <new>

namespace {

// Stands for the pieces the filling pool may still hand out, so that releases during the fill
// never reach zero; the pool takes it back less the pieces it did hand out.
constexpr int64_t kFillingHold = int64_t(1) << 62;

struct alignas(16) TChunkHeader {
  std::atomic<int64_t> holds{kFillingHold};
};
static_assert(std::atomic<int64_t>::is_always_lock_free);

void DropHolds(char* chunk, int64_t n) {
  auto* header = std::launder(reinterpret_cast<TChunkHeader*>(chunk));
  // acq_rel: every holder's use of the bytes happens before the free.
  if (header->holds.fetch_sub(n, std::memory_order_acq_rel) != n) return;
  header->~TChunkHeader();
  ::operator delete(chunk, std::align_val_t(alignof(TChunkHeader)));
}

}  // namespace

bool TChunkPool::NextChunk(int64_t n, int64_t align) {
  Retire();
  if (n + align > chunkSize_ - static_cast<int64_t>(sizeof(TChunkHeader))) return false;
  chunk_ = static_cast<char*>(::operator new(chunkSize_, std::align_val_t(alignof(TChunkHeader))));
  new (chunk_) TChunkHeader;
  next_ = chunk_ + sizeof(TChunkHeader);
  end_ = chunk_ + chunkSize_;
  return true;
}

void TChunkPool::Retire() {
  if (!chunk_) return;
  DropHolds(chunk_, kFillingHold - handedOut_);
  chunk_ = next_ = end_ = nullptr;
  handedOut_ = 0;
}

void TChunkPool::ReleasePiece(char* piece, int64_t offset) { DropHolds(piece - offset, 1); }
