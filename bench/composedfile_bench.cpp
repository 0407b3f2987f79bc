// Reading every member of a 200 MiB container beside plain files, and zlib members beside zlib.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/membuffer.h"
#include "files/composedfile.h"
#include "files/filestream.h"
#include "files/gamefiles.h"
#include "files/storedform.h"

namespace {

// Measures the reading of 50 files of 4 MiB in four ways: as plain files, as stored container
// members, as zlib blobs in memory and as compressed container members. Data generates the
// contents once, writes the plain files and both containers, and opens the containers; the
// benchmarks then work from its lists of paths, member names and blobs. They all report
// uncompressed bytes, so their rates can be compared directly.
constexpr int kFiles = 50;
constexpr size_t kFileSize = 4 << 20;  // 50 x 4 MiB = 200 MiB

// Text-like bytes: zlib gets about 3:1, as with scripts and project files.
std::string Bytes(size_t n, unsigned seed) {
  static const char* words[] = {"scene ", "object ", "action ", "<text id=\"", "\">", "walk ",
                                "Inventory ", "0123 ", "\r\n\t", "character "};
  std::string s;
  s.reserve(n);
  // The seed alone decides the text, so file i has the same bytes on every run and differs from
  // its neighbours.
  uint32_t x = seed + 1;
  while (s.size() < n) {
    x = x * 1103515245u + 12345u;
    // The word comes from the upper bits, because the low bits of such a generator repeat after
    // short periods. Seed 0 gives x = 1103527590, so the first word is entry 8, the line break
    // with a tab, and the letter after it is k.
    s += words[(x >> 16) % 10];
    s.push_back(static_cast<char>('a' + (x >> 8) % 26));
  }
  // The last round can overshoot by up to 10 characters; the cut makes the size exactly n, which
  // the byte counts rely on.
  s.resize(n);
  return s;
}

struct Data {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "quenvaline-bench-files";
  std::vector<std::string> plain;
  std::vector<TString> stored, packed;
  std::vector<std::string> compressed;

  Data() {
    std::filesystem::create_directories(dir);
    TComposedFile storedContainer, packedContainer;
    storedContainer.ResetForWriting(-1, kComposedSavegame, true);
    packedContainer.ResetForWriting(-1, kComposedGameFiles, true);
    for (int i = 0; i < kFiles; ++i) {
      std::string path = (dir / ("file" + std::to_string(i) + ".txt")).string();
      std::string bytes = Bytes(kFileSize, i);
      std::FILE* f = std::fopen(path.c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
      plain.push_back(path);
      TString member;
      // AddFile gives back the member's name, by which the benchmarks open it later. The variable
      // is used again for the second container, so the name has to be saved in between.
      storedContainer.AddFile(FromUTF8(path), &member, nullptr, 0);
      stored.push_back(member);
      packedContainer.AddFile(FromUTF8(path), &member, nullptr, kMemberCompressed);
      packed.push_back(member);
      // compressBound gives the largest size the output can need. compress then replaces length
      // with the real one, to which the blob is cut.
      uLongf length = compressBound(bytes.size());
      std::string out(length, '\0');
      compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
               bytes.size());
      out.resize(length);
      compressed.push_back(out);
    }
    // Written after the loop, when both containers have received their members, and before they
    // are opened below with the same key.
    storedContainer.Write(FromUTF8((dir / "stored.dat").string()), L"BENCHKEY", nullptr);
    packedContainer.Write(FromUTF8((dir / "packed.qo").string()), L"BENCHKEY", nullptr);
    OpenSavegameComposedFile(FromUTF8((dir / "stored.dat").string()), L"BENCHKEY");
    OpenPackedGame(FromUTF8((dir / "stored.dat").string()), L"BENCHKEY");
    TGameComposedFiles files;
    files.gameFiles = {1, FromUTF8((dir / "packed.qo").string())};
    OpenComposedFiles(files, L"BENCHKEY");
  }
};

Data& Shared() {
  // Built on first use. The benchmarks call this ahead of their loops, so that generating and
  // compressing 200 MiB stays out of the timings.
  static Data data;
  return data;
}

void PlainFiles(benchmark::State& state) {
  Data& d = Shared();
  for (auto _ : state) {
    for (const auto& path : d.plain) {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      std::fseek(f, 0, SEEK_END);
      long n = std::ftell(f);
      std::fseek(f, 0, SEEK_SET);
      // The vector fills itself with zeros before the read, and that is part of the measured time.
      std::vector<char> buffer(static_cast<size_t>(n));
      benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
      std::fclose(f);
    }
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}

void StoredMembers(benchmark::State& state) {
  Data& d = Shared();
  for (auto _ : state) {
    for (const auto& path : d.stored) {
      // Stream and buffer are new for each member, so opening and allocating count here as they do
      // for the plain files.
      TFile stream;
      TMemoryBuffer buffer;
      OpenFileStream(stream, path);
      benchmark::DoNotOptimize(stream.ReadInto(buffer, 0));
    }
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}

void ZlibAlone(benchmark::State& state) {
  Data& d = Shared();
  for (auto _ : state) {
    for (const auto& blob : d.compressed) {
      std::vector<unsigned char> out(kFileSize);
      // uncompress reads the room available from length and overwrites it with the size produced,
      // so it has to be set again for each blob.
      uLongf length = kFileSize;
      uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(blob.data()), blob.size());
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}

void ZlibMembers(benchmark::State& state) {
  Data& d = Shared();
  for (auto _ : state) {
    for (const auto& path : d.packed) {
      TFile stream;
      TMemoryBuffer buffer;
      OpenFileStream(stream, path);
      // Reads through ReadMemberData, where the stored members use ReadInto. Compared with
      // ZlibAlone, the difference shows what the container adds to the unpacking.
      benchmark::DoNotOptimize(ReadMemberData(stream, buffer));
    }
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}

}  // namespace

BENCHMARK(PlainFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(StoredMembers)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibMembers)->Unit(benchmark::kMillisecond);
