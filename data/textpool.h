// Storage for the many short texts of one read without one heap allocation per text.
#pragma once

#include <cstdint>
#include <cstring>

#include "data/charstring.h"
#include "data/chunkpool.h"

/// Texts in shared chunks: strings may outlive the pool and be released on any thread; copies
/// of them take their own memory. One thread fills a pool.
class TTextPool {
public:
  /// As TCharString::Assign(first, last); long texts keep their own allocation so that one
  /// of them cannot hold a chunk of short ones alive.
  void Assign(TCharString& out, const char* first, const char* last) {
    const int64_t length = last - first;
    if (length <= 0 || length >= kLongText) return out.Assign(first, last);
    const int64_t size = length + (last[-1] != 0 ? 1 : 0);
    int64_t offset = 0;
    char* bytes = chunks_.Allocate(size, 1, offset);
    std::memcpy(bytes, first, static_cast<size_t>(length));
    bytes[size - 1] = 0;
    out.TakePooled(bytes, size, offset);
  }

private:
  static constexpr int64_t kLongText = 4096;
  // 64 KiB: a text's distance from its chunk's start must fit the string's 16 offset bits.
  TChunkPool chunks_{int64_t(1) << 16};
};
