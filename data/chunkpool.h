// Memory for the many small pieces of one load (texts, objects) without one heap allocation per
// piece, which would cost most of a large load's time.
#pragma once

#include <cstdint>

/// Hands out pieces of large chunks by bumping a pointer. A chunk is freed when the pool and
/// every piece taken from it have let go, so pieces may outlive the pool and be released on any
/// thread. One thread fills a pool.
class TChunkPool {
public:
  explicit TChunkPool(int64_t chunkSize) : chunkSize_(chunkSize) {}
  ~TChunkPool() { Retire(); }
  TChunkPool(const TChunkPool&) = delete;
  TChunkPool& operator=(const TChunkPool&) = delete;

  /// n bytes at a multiple of align (a power of two) from the chunk being filled, or from a new
  /// one; offset receives their distance from the chunk's start, which ReleasePiece needs. Null
  /// when n does not fit an empty chunk.
  char* Allocate(int64_t n, int64_t align, int64_t& offset) {
    char* piece = next_ ? AlignUp(next_, align) : nullptr;
    if (!piece || end_ - piece < n) {
      if (!NextChunk(n, align)) return nullptr;
      piece = AlignUp(next_, align);
    }
    next_ = piece + n;
    ++handedOut_;
    offset = piece - chunk_;
    return piece;
  }

  /// Drops one piece's hold on the chunk it lies in.
  static void ReleasePiece(char* piece, int64_t offset);

private:
  static char* AlignUp(char* p, int64_t align) {
    return reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + uintptr_t(align - 1)) & ~uintptr_t(align - 1));
  }
  bool NextChunk(int64_t n, int64_t align);
  /// Gives up the pool's hold on the chunk it fills.
  void Retire();

  int64_t chunkSize_;
  char* chunk_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  int64_t handedOut_ = 0;
};
