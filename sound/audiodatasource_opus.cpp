// Ogg Opus through opusfile: open from memory, sample seek and tell, total and 16-bit reads.
#include "sound/audiodatasource_opus.h"

#include <opus/opusfile.h>

#include <cstdio>
#include <limits>

#include "base/log.h"

namespace soundengine {

namespace {

// Plays an Ogg Opus image by handing it to opusfile and converting between milliseconds, samples
// and bytes. Open must succeed before the other calls do real work; without a file they return
// fixed values or do nothing. The library keeps the read position, so the inherited one is not
// used here.
constexpr int kOpusRate = 48000;
constexpr int kSamplesPerMs = kOpusRate / 1000;

int ClampToInt(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

AudioDataSourceOggOpus::~AudioDataSourceOggOpus() {
  if (file_) op_free(file_);
}

bool AudioDataSourceOggOpus::Open(const unsigned char* data, int64_t size) {
  size_ = size;
  data_ = data;
  int error = 0;
  file_ = op_open_memory(data, static_cast<size_t>(size), &error);
  if (!file_ || error != 0) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Ogg/Opus failed");
    return false;
  }
  // The -1 asks for the current link of a chained file, the first one right after opening.
  channels_ = op_channel_count(file_, -1);
  alFormat_ = ALFormatForChannels(channels_);
  if (alFormat_ == -1) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"File contained more channels than we support (%d).\n", channels_);
    return false;
  }
  sampleRate_ = kOpusRate;
  bytesPerSample_ = 2;
  return true;
}

void AudioDataSourceOggOpus::Seek(int ms) {
  // The product is widened to 64 bits before multiplying; 1500 ms becomes sample 72000.
  if (file_) op_pcm_seek(file_, static_cast<ogg_int64_t>(ms) * kSamplesPerMs);
}

int AudioDataSourceOggOpus::GetPosition() { return file_ ? ClampToInt(op_pcm_tell(file_) / kSamplesPerMs) : 0; }

int AudioDataSourceOggOpus::GetLength() { return file_ ? ClampToInt(op_pcm_total(file_, 0) / kSamplesPerMs) : 1; }

// opusfile takes the room in 16-bit values but returns samples per channel, so 960 stereo samples
// advance written by 3840 bytes. One call may return less than asked, hence the loop.
int AudioDataSourceOggOpus::Read(unsigned char* destination, int length) {
  if (!file_ || length <= 0) return 0;
  int written = 0;
  while (true) {
    // An odd last byte gives no room and stays unwritten.
    int room = (length - written) / 2;
    if (room == 0) return written;
    int link = 0;
    int got = op_read(file_, reinterpret_cast<opus_int16*>(destination + written), room, &link);
    if (got < 0) {
      if (gLogLevel >= kLogError) LogMessage(kLogError, L"Ogg/Opus decode error: Error %d ()\n", got);
      return got;
    }
    if (got == 0) return written;
    // Links of a chained file can differ in channels, so the count comes from the link just read.
    written += got * op_channel_count(file_, link) * 2;
    if (written >= length) return written;
  }
}

std::string AudioDataSourceOggOpus::Describe() {
  if (!file_) return {};
  char text[160];
  std::snprintf(text, sizeof text, "OGG Opus %dHz %d Channels %.2fs Bitrate: %dkb/s", kOpusRate, channels_,
                GetLength() / 1000.0, static_cast<int>(op_bitrate(file_, 0) / 1000));
  return text;
}

}  // namespace soundengine
