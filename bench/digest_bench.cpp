// MD5 and SHA-1 throughput on 256 MiB, side by side with md5sum and sha1sum on the same file
// (wall-clock time: the tools run as child processes).
#include "base/digest.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Times the project's MD5 and SHA-1 functions and the command-line tools over the same random
// data, held both in memory and in a temporary file. The data is made once, on first use, and each
// benchmark asks for it before its timed loop. The size, 268,435,456 bytes, still fits an int,
// which the SHA-1 call needs.
constexpr size_t kSize = 256u << 20;

// One random 256 MiB file for the whole run, removed at exit.
struct BigFile {
  std::string bytes;
  std::string path;
  BigFile() : bytes(kSize, '\0') {
    std::mt19937_64 random(6);
    // Steps by whole 64-bit words; kSize is a multiple of 8, so the last word ends exactly at the
    // end of the buffer.
    for (size_t i = 0; i < kSize; i += 8) {
      uint64_t v = random();
      for (int k = 0; k < 8; ++k) bytes[i + k] = static_cast<char>(v >> (8 * k));
    }
    // mkstemp writes the chosen name over the X's, so this must be a writable array, and path is
    // copied only afterwards.
    char name[] = "/tmp/quenvaline-digest-XXXXXX";
    int fd = mkstemp(name);
    path = name;
    // The stream takes over the descriptor, so fclose closes both.
    FILE* f = fdopen(fd, "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  ~BigFile() { unlink(path.c_str()); }
};

// A function-local static: built by the first caller and destroyed at normal exit, which removes
// the file.
BigFile& File() {
  static BigFile file;
  return file;
}

const unsigned char* Bytes() { return reinterpret_cast<const unsigned char*>(File().bytes.data()); }

void RunTool(benchmark::State& state, const char* tool) {
  // Called for its side effect, so that creating the file is not timed.
  File();
  std::string command = std::string(tool) + " " + File().path + " >/dev/null";
  for (auto _ : state) {
    if (system(command.c_str()) != 0) state.SkipWithError("tool failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_MD5OfData(benchmark::State& state) {
  const unsigned char* bytes = Bytes();
  // The digest comes back in heap memory that the caller has to free, so the release is part of
  // the time.
  for (auto _ : state) free(MD5OfData(bytes, kSize));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_MD5OfFile(benchmark::State& state) {
  File();
  for (auto _ : state) free(MD5OfFile(File().path.c_str()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_md5sum(benchmark::State& state) { RunTool(state, "md5sum"); }

void BM_SHA1Digest(benchmark::State& state) {
  const unsigned char* bytes = Bytes();
  unsigned char digest[20];
  for (auto _ : state) {
    SHA1Digest(bytes, static_cast<int>(kSize), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_sha1sum(benchmark::State& state) { RunTool(state, "sha1sum"); }

}  // namespace

BENCHMARK(BM_MD5OfData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MD5OfFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_md5sum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SHA1Digest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_sha1sum)->Unit(benchmark::kMillisecond)->UseRealTime();
