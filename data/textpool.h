// Storage for the many short texts of one read without one heap allocation per text.
#pragma once

#include <cstdint>
#include <cstring>

#include "data/charstring.h"

/// Hands out text bytes from large chunks by bumping a pointer. A chunk is freed when the pool
/// and every string holding bytes in it have let go, so strings may outlive the pool and be
/// released on any thread; copies of them take their own memory. One thread fills a pool.
class TTextPool {
public:
  TTextPool() = default;
  ~TTextPool() { Retire(); }
  TTextPool(const TTextPool&) = delete;
  TTextPool& operator=(const TTextPool&) = delete;

  /// As TCharString::Assign(first, last); long texts keep their own allocation so that one
  /// of them cannot hold a chunk of short ones alive.
  void Assign(TCharString& out, const char* first, const char* last) {
    const int64_t length = last - first;
    if (length <= 0 || length >= kLongText) return out.Assign(first, last);
    const int64_t size = length + (last[-1] != 0 ? 1 : 0);
    if (end_ - next_ < size) NextChunk();
    char* bytes = next_;
    std::memcpy(bytes, first, static_cast<size_t>(length));
    bytes[size - 1] = 0;
    next_ += size;
    ++handedOut_;
    out.TakePooled(bytes, size, bytes - chunk_);
  }

private:
  static constexpr int64_t kLongText = 4096;

  void NextChunk();
  /// Gives up the pool's hold on the chunk it fills.
  void Retire();

  char* chunk_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  int64_t handedOut_ = 0;
};

/// For TCharString: drops one string's hold on the chunk starting at chunk.
void ReleaseTextChunk(char* chunk);
