// Decoding a 60 s Vorbis file and a 60 s WAV through the sound readers, each beside the Debian
// tool that decodes the same file (both whole: reading the file, decoding every sample).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sound/audiodatasource.h"

namespace {

// Generates the same minute of stereo sound as Vorbis and as WAV, then times decoding each file in
// this process and with a command-line tool. GetFiles runs the encoders on its first call and
// keeps the paths; DecodeWithReader loads a file into memory and drains a source over it, while
// DecodeWithTool starts a process for each iteration.
struct Files {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "quenvaline-bench-sound";
  std::string vorbis = (dir / "music.ogg").string();
  std::string wave = (dir / "music.wav").string();
  Files() {
    std::filesystem::create_directories(dir);
    // Two mono inputs, a sine and noise, merge into one stereo stream. At 16 bits the WAV holds 60
    // * 44100 * 2 * 2 = 10,584,000 bytes of samples.
    const std::string tone = "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=60 "
                             "-f lavfi -i anoisesrc=sample_rate=44100:duration=60:amplitude=0.2 "
                             "-filter_complex amerge=inputs=2 ";
    if (std::system((tone + "-c:a libvorbis -q:a 5 '" + vorbis + "'").c_str()) != 0 ||
        std::system((tone + "-c:a pcm_s16le '" + wave + "'").c_str()) != 0)
      std::abort();
  }
};

const Files& GetFiles() {
  static const Files files;
  return files;
}

void DecodeWithReader(benchmark::State& state, const std::string& path) {
  std::vector<unsigned char> block(16384);
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Declared before source, so the bytes outlive the reader that was given a pointer to them.
    std::string file = bytes.str();
    std::unique_ptr<soundengine::AudioDataSource> source(soundengine::CreateAudioDataSource(
        reinterpret_cast<const unsigned char*>(file.data()), static_cast<int64_t>(file.size())));
    int64_t total = 0;
    // A null source leaves total at 0; otherwise reading ends at the first result of zero or less.
    for (int got; source && (got = source->Read(block.data(), static_cast<int>(block.size()))) > 0;) total += got;
    benchmark::DoNotOptimize(total);
  }
}

void DecodeWithTool(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("the tool failed");
  }
}

void BM_VorbisReader(benchmark::State& state) { DecodeWithReader(state, GetFiles().vorbis); }
void BM_VorbisOggdec(benchmark::State& state) {
  DecodeWithTool(state, "oggdec -Q -R -o /dev/null '" + GetFiles().vorbis + "'");
}
void BM_WaveReader(benchmark::State& state) { DecodeWithReader(state, GetFiles().wave); }
void BM_WaveFfmpeg(benchmark::State& state) {
  DecodeWithTool(state, "ffmpeg -v error -i '" + GetFiles().wave + "' -f s16le -y /dev/null");
}

// Wall time is compared because the tools decode in child processes, whose processor time is not
// part of this process's own.
BENCHMARK(BM_VorbisReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VorbisOggdec)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaveReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaveFfmpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
