// RIFF/WAVE: a walk over the chunks to "fmt " and "data", then sample-by-sample conversion.
#include "sound/audiodatasource_wave.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/log.h"

namespace soundengine {

namespace {

// Parses a WAVE image held in the caller's memory and hands its samples out as 16-bit
// little-endian bytes. Open checks the headers, finds the two chunks it needs and stores a pointer
// into the image, so the image has to outlive the reader. Read converts from position_ onwards and
// advances it, while Seek sets it directly; it counts source bytes, not output bytes. BytesToMs
// turns such byte counts into times for the position, the length and the description.
uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t ReadU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

constexpr int64_t kChunkHeaderSize = 8;
constexpr int64_t kFormatFieldsSize = 16;

/// Offset of the first chunk with that id from offset on, -1 when the walk leaves the data.
int64_t FindChunk(const unsigned char* data, int64_t size, int64_t offset, const char* id) {
  // Only the 8 header bytes are known to lie inside the data when an offset is returned; the body
  // is the caller's to check. From a format chunk at 12 with a size field of 16, the next header
  // is expected at 12 + 8 + 16 = 36.
  while (offset > 0 && offset + kChunkHeaderSize <= size) {
    if (std::memcmp(data + offset, id, 4) == 0) return offset;
    offset += kChunkHeaderSize + ReadU32(data + offset + 4);
  }
  return -1;
}

void LogError(const wchar_t* message) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, message);
}

int16_t FloatToSample(float value) {
  // Out-of-range values wrap as the integer's low 16 bits do; only what no int can hold is cut.
  double scaled = std::trunc(static_cast<double>(value) * 32767.0);
  // NaN is the one value unequal to itself; it becomes silence, since clamp would pass it on to an
  // undefined integer conversion.
  if (!(scaled == scaled)) scaled = 0;
  scaled = std::clamp<double>(scaled, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  // 1.0 gives 32767, while 2.0 scales to 65534, whose low 16 bits read as -2.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(scaled))));
}

// Overflow gives the largest value, so a far seek lands past the end instead of wrapping to a
// negative position.
int64_t SaturatingProduct(int64_t a, int64_t b) {
  int64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<int64_t>::max() : product;
}

}  // namespace

bool AudioDataSourceWave::Open(const unsigned char* data, int64_t size) {
  if (size < 30) return false;
  if (std::memcmp(data, "RIFF", 4) != 0) {
    LogError(L"Error: not a RIFF file\n");
    return false;
  }
  if (std::memcmp(data + 8, "WAVE", 4) != 0) {
    LogError(L"Error: RIFF file but not a wave file\n");
    return false;
  }
  int64_t format = FindChunk(data, size, 12, "fmt ");
  if (format < 0) return false;
  if (format + kChunkHeaderSize + kFormatFieldsSize > size) {
    LogError(L"Error: wave format chunk is cut short\n");
    return false;
  }
  const unsigned char* fields = data + format + kChunkHeaderSize;
  uint16_t formatTag = ReadU16(fields);
  // Read as signed: a count of 0x8000 or more turns negative and is refused below together with 0.
  int channels = static_cast<int16_t>(ReadU16(fields + 2));
  uint32_t sampleRate = ReadU32(fields + 4);
  uint16_t bitsPerSample = ReadU16(fields + 14);
  if (channels < 1) {
    LogError(L"Error: wave file without channels\n");
    return false;
  }
  // A rate no int can hold becomes 0, for which BytesToMs returns 0 instead of dividing by it.
  if (sampleRate > static_cast<uint32_t>(std::numeric_limits<int>::max())) sampleRate = 0;

  int64_t chunk = FindChunk(data, size, format + kChunkHeaderSize + ReadU32(data + format + 4), "data");
  if (chunk < 0) return false;
  data_ = data + chunk + kChunkHeaderSize;
  // The size field may claim more than the image holds, so the smaller of the two counts.
  size_ = std::min<int64_t>(ReadU32(data + chunk + 4), size - (chunk + kChunkHeaderSize));
  position_ = 0;
  bytesPerSample_ = bitsPerSample / 8;
  isFloat_ = formatTag == 3;
  channels_ = channels;
  sampleRate_ = static_cast<int>(sampleRate);
  alFormat_ = ALFormatForChannels(channels);
  if (bitsPerSample >= 32 && bitsPerSample <= 39 && channels <= 2)
    alFormat_ = channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
  return true;
}

int AudioDataSourceWave::Read(unsigned char* destination, int length) {
  // Widths of 0 or of more than 4 bytes get through Open but yield no samples here.
  if (bytesPerSample_ < 1 || bytesPerSample_ > 4 || length <= 0 || position_ >= size_) return 0;
  // Counted in output bytes, two per sample: 10 bytes left of 24-bit data are 3 samples, so 6, and
  // the odd byte is not read.
  int64_t available = (size_ - position_) / bytesPerSample_ * 2;
  // Whole samples only, so a request of odd length never splits one.
  int64_t samples = std::min<int64_t>(length, available) / 2;
  if (samples == 0) return 0;
  const unsigned char* in = data_ + position_;
  if (bytesPerSample_ == 2 && std::endian::native == std::endian::little) {
    // Already what the caller wants: 16-bit little-endian samples.
    std::memcpy(destination, in, static_cast<size_t>(samples) * 2);
    position_ += samples * 2;
    return static_cast<int>(samples * 2);
  }
  for (int64_t i = 0; i < samples; ++i, in += bytesPerSample_) {
    int16_t sample = 0;
    switch (bytesPerSample_) {
      // 8-bit samples are unsigned with 0x80 as silence; flipping the top bit centres them, so
      // 0xFF becomes 0x7F00 and 0x00 becomes -32768.
      case 1: sample = static_cast<int16_t>((in[0] ^ 0x80) << 8); break;
      case 2: sample = static_cast<int16_t>(ReadU16(in)); break;
      case 3: sample = static_cast<int16_t>(ReadU16(in + 1)); break;
      default:
        if (isFloat_) {
          float value;
          std::memcpy(&value, in, sizeof value);
          sample = FloatToSample(value);
        } else {
          sample = static_cast<int16_t>(ReadU16(in + 2));
        }
    }
    destination[2 * i] = static_cast<unsigned char>(sample & 0xFF);
    destination[2 * i + 1] = static_cast<unsigned char>((sample >> 8) & 0xFF);
  }
  position_ += samples * bytesPerSample_;
  return static_cast<int>(samples * 2);
}

void AudioDataSourceWave::Seek(int ms) {
  int64_t frames = static_cast<int64_t>(std::max(ms, 0)) * sampleRate_ / 1000;
  // Built from whole frames, so the channels stay in step: 500 ms at 44100 Hz, stereo, 16 bits is
  // 22050 frames or byte 88200. A position past the end is stored as it is, and Read then returns
  // 0.
  position_ = SaturatingProduct(SaturatingProduct(frames, channels_), bytesPerSample_);
}

int AudioDataSourceWave::BytesToMs(int64_t bytes) const {
  if (sampleRate_ == 0 || channels_ == 0 || bytesPerSample_ == 0) return 0;
  int64_t ms = SaturatingProduct(bytes, 1000) / sampleRate_ / channels_ / bytesPerSample_;
  return static_cast<int>(std::min<int64_t>(ms, std::numeric_limits<int>::max()));
}

int AudioDataSourceWave::GetPosition() { return BytesToMs(position_); }

int AudioDataSourceWave::GetLength() { return BytesToMs(size_); }

std::string AudioDataSourceWave::Describe() {
  int length = GetLength();
  // Kilobits per second: 176400 bytes in 1000 ms give 1411. The test keeps a length of 0 out of
  // the division.
  int rate = length > 0 ? static_cast<int>(static_cast<double>(size_) * 0.008 / (length * 0.001)) : 0;
  char text[160];
  std::snprintf(text, sizeof text, "WAV %d-Bit %s %dHz Channels:%d %.2fs %dkb/s", bytesPerSample_ * 8,
                isFloat_ ? "Float" : "Signed", sampleRate_, channels_, length / 1000.0, rate);
  return text;
}

}  // namespace soundengine
