// A scratch block that buffers are carved from instead of the heap; its owner advances `used`.
#pragma once

#include <cstdint>
#include <memory>

struct TMemoryBlock {
  std::unique_ptr<uint8_t[]> data;
  uint64_t capacity = 0;
  uint64_t used = 0;
};
