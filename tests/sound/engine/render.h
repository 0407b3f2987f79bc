// Rendering a bus tree offline, block by block as a voice asks, and writing the WAVE files
// the buses play.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/qelobjlist.h"
#include "sound/engine/audiobus.h"
#include "sound/engine/busfactory.h"

namespace enginetest {

constexpr int kBlockFloats = 2048;  // what a voice asks for: 1024 stereo frames

/// A sound-file bus from members that follow "type" and "volume" 0 in its description.
inline std::unique_ptr<soundengine::AudioBus> SoundBus(const std::string& members) {
  return soundengine::CreateBusFromDescription("[{'type':'sound','volume':0" + members + "}]", TQelObjList(),
                                               nullptr);
}

/// The description member naming a file.
inline std::string Src(const std::string& path) { return ",'src':'" + path + "'"; }

/// Every float the bus writes until it delivers a short block, or until limit floats.
inline std::vector<float> RenderAll(soundengine::AudioBus& bus, size_t limit, int blockFloats = kBlockFloats) {
  std::vector<float> out;
  std::vector<float> block(static_cast<size_t>(blockFloats));
  while (out.size() < limit) {
    // Buses that mix add to the block.
    std::fill(block.begin(), block.end(), 0.0f);
    const int got = bus.Render(block.data(), blockFloats);
    out.insert(out.end(), block.begin(), block.begin() + got);
    if (got < blockFloats) break;
  }
  return out;
}

/// A RIFF/WAVE file: 16-bit integer samples (format 1) or 32-bit floats (format 3).
inline std::string WaveBytes(const void* samples, size_t bytes, int channels, int rate, bool isFloat) {
  const int bits = isFloat ? 32 : 16;
  auto u32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i)); };
  auto u16 = [](std::string& s, uint32_t v) { for (int i = 0; i < 2; ++i) s += static_cast<char>(v >> (8 * i)); };
  std::string out = "RIFF";
  u32(out, static_cast<uint32_t>(36 + bytes));
  out += "WAVEfmt ";
  u32(out, 16);
  u16(out, isFloat ? 3 : 1);
  u16(out, static_cast<uint32_t>(channels));
  u32(out, static_cast<uint32_t>(rate));
  u32(out, static_cast<uint32_t>(rate * channels * bits / 8));
  u16(out, static_cast<uint32_t>(channels * bits / 8));
  u16(out, static_cast<uint32_t>(bits));
  out += "data";
  u32(out, static_cast<uint32_t>(bytes));
  out.append(static_cast<const char*>(samples), bytes);
  return out;
}

inline void WriteWave16(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate) {
  std::ofstream(path, std::ios::binary) << WaveBytes(samples.data(), samples.size() * 2, channels, rate, false);
}

inline void WriteRaw(const std::string& path, const std::vector<float>& samples) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
}

inline std::vector<float> ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

/// What the sound-file bus makes of a 16-bit sample.
inline float SampleToFloat(int16_t sample) { return static_cast<float>(sample) * (1.0f / 32767.0f); }

}  // namespace enginetest
