// Decoding 4096 x 4096 PNG and JPEG pictures and 1024 x 1024 GIF and PCX pictures through our
// readers, each beside the Debian tool that decodes the same file to raw pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/pictures/pictureio.h"
#include "base/log.h"

namespace {

// A path quoted for the shell.
std::string Quoted(const std::string& path) {
  // Within single quotes the shell takes spaces and dollar signs literally, so a temporary
  // directory with a space in its name stays one argument.
  std::string quoted = "'";
  quoted += path;
  quoted += "'";
  return quoted;
}

// Without its input files the benchmark has nothing to measure, so a failed command ends the
// process. For a pipe the shell reports the status of the last command.
void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::abort();
}

struct Files {
  // Members are initialized in the order they are declared, so dir has to come before the paths
  // built from it.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "quenvaline-bench-pictures";
  std::string png = (dir / "big.png").string();
  std::string jpg = (dir / "big.jpg").string();
  std::string gif = (dir / "mid.gif").string();
  std::string pcx = (dir / "mid.pcx").string();
  Files() {
    std::filesystem::create_directories(dir);
    // The order matters: the JPEG and the GIF are made from the PNG, and the PCX from the GIF. The
    // fixed seed asks for the same plasma picture on each run.
    Run("convert -size 4096x4096 -seed 7 plasma:fractal -blur 0x2 " + Quoted(png));
    Run("convert " + Quoted(png) + " ppm:- | cjpeg -quality 90 > " + Quoted(jpg));
    Run("convert " + Quoted(png) + " -resize 1024x1024 -colors 256 " + Quoted(gif));
    Run("convert " + Quoted(gif) + " -type palette " + Quoted(pcx));
  }
};

const Files& GetFiles() {
  // The first call makes all four files, even when a filter picks one format. Callers fetch their
  // path before the timed loop, so this work isn't measured.
  static const Files files;
  return files;
}

// Like the player, which decodes into one reused block rather than a fresh allocation.
void DecodeWithReader(benchmark::State& state, const std::string& path) {
  gLogLevel = 0;
  // Declared outside the loop, so the block outlives each picture that is given its address.
  TMemoryBlock block;
  for (auto _ : state) {
    TPictureIO picture;
    picture.SetReadBuffer(&block);
    if (!picture.LoadFile(FromUTF8(path), eLoadDecodeOnly)) state.SkipWithError("the reader failed");
    benchmark::DoNotOptimize(picture.GetPixels());
  }
}

// Each iteration also pays for starting a shell and the tool. Their work happens in child
// processes, so it shows in the real time and not in this process's CPU time.
void DecodeWithTool(benchmark::State& state, const std::string& command) {
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("the tool failed");
}

void BM_PngReader(benchmark::State& state) { DecodeWithReader(state, GetFiles().png); }
void BM_PngConvert(benchmark::State& state) {
  DecodeWithTool(state, "convert " + Quoted(GetFiles().png) + " rgba:- > /dev/null");
}
void BM_JpegReader(benchmark::State& state) { DecodeWithReader(state, GetFiles().jpg); }
void BM_JpegDjpeg(benchmark::State& state) {
  DecodeWithTool(state, "djpeg -outfile /dev/null " + Quoted(GetFiles().jpg));
}
void BM_GifReader(benchmark::State& state) { DecodeWithReader(state, GetFiles().gif); }
void BM_GifConvert(benchmark::State& state) {
  DecodeWithTool(state, "convert " + Quoted(GetFiles().gif) + " rgba:- > /dev/null");
}
void BM_PcxReader(benchmark::State& state) { DecodeWithReader(state, GetFiles().pcx); }
void BM_PcxConvert(benchmark::State& state) {
  DecodeWithTool(state, "convert " + Quoted(GetFiles().pcx) + " rgba:- > /dev/null");
}

}  // namespace

// Registered in pairs, so each reader's line in the report is followed by its tool's.
BENCHMARK(BM_PngReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcxReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcxConvert)->Unit(benchmark::kMillisecond);
