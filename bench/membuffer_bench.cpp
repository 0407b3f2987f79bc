// Appending 256 MiB in 64-byte pieces: TMemoryBuffer beside std::vector and beside plain
// linear growth by 4 MiB (the growth the buffer had before it grew geometrically).
#include "base/membuffer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Divides evenly by kPiece, so an iteration is exactly 4,194,304 appends and ends at this size.
constexpr size_t kTotal = 256u << 20;
constexpr size_t kPiece = 64;

// Returns a static array that callers must not free; each call fills it with the same bytes.
const unsigned char* Piece() {
  static unsigned char piece[kPiece];
  for (size_t i = 0; i < kPiece; ++i) piece[i] = static_cast<unsigned char>(i * 31);
  return piece;
}

void BM_MemoryBufferAppend(benchmark::State& state) {
  const unsigned char* piece = Piece();
  for (auto _ : state) {
    // A new buffer per iteration, so each one pays for the whole growth from empty and for the
    // release.
    TMemoryBuffer buffer;
    for (size_t done = 0; done < kTotal; done += kPiece) buffer.AppendData(piece, kPiece);
    benchmark::DoNotOptimize(buffer.GetData());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
}

void BM_VectorAppend(benchmark::State& state) {
  const unsigned char* piece = Piece();
  for (auto _ : state) {
    std::vector<uint8_t> vector;
    for (size_t done = 0; done < kTotal; done += kPiece) vector.insert(vector.end(), piece, piece + kPiece);
    benchmark::DoNotOptimize(vector.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
}

// Each block has room for 65,537 pieces, so an iteration allocates 64 times and copies the old
// data 63 times, about 7.9 GiB in all for 256 MiB appended.
void BM_LinearGrowthAppend(benchmark::State& state) {
  const unsigned char* piece = Piece();
  for (auto _ : state) {
    std::unique_ptr<unsigned char[]> data;
    size_t length = 0, capacity = 0;
    for (size_t done = 0; done < kTotal; done += kPiece) {
      if (length + kPiece > capacity) {
        capacity = length + kPiece + (4u << 20);
        std::unique_ptr<unsigned char[]> block(new unsigned char[capacity]);
        // On the first pass there is no old block, and memcpy must not be given a null pointer
        // even for zero bytes.
        if (length) memcpy(block.get(), data.get(), length);
        // Frees the old block after its bytes are copied, so both blocks exist during each growth
        // step.
        data = std::move(block);
      }
      memcpy(data.get() + length, piece, kPiece);
      length += kPiece;
    }
    benchmark::DoNotOptimize(data.get());
  }
  // Computed in 64 bits, as eight iterations already reach 2^31 bytes.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
}

}  // namespace

BENCHMARK(BM_MemoryBufferAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearGrowthAppend)->Unit(benchmark::kMillisecond);
