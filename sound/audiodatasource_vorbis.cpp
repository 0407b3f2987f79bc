// Ogg Vorbis through vorbisfile: open, sample seek and tell, total and 16-bit reads.
#include "sound/audiodatasource_vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/log.h"

namespace soundengine {

// Decodes an Ogg Vorbis image through vorbisfile, which reads the memory by way of the four static
// callbacks. Open passes this object as their source, so data_, size_ and position_ are set before
// the library is called. position_ is a byte offset in the compressed image, while Seek,
// GetPosition and GetLength work on decoded samples and convert them to milliseconds. file_ is
// filled only after vorbisfile has accepted the data, and the other methods test it first.
AudioDataSourceOggVorbis::AudioDataSourceOggVorbis() = default;

// A failed ov_open_callbacks leaves file_ null, so only an opened structure is cleared. One
// refused for its channel count is cleared here too.
AudioDataSourceOggVorbis::~AudioDataSourceOggVorbis() {
  if (file_) ov_clear(file_.get());
}

size_t AudioDataSourceOggVorbis::ReadCallback(void* destination, size_t elementSize, size_t count, void* source) {
  auto* self = static_cast<AudioDataSourceOggVorbis*>(source);
  if (elementSize == 0 || self->position_ >= self->size_) return 0;
  // Limits the request to whole elements still in the image: at position 8192 of 10000, a request
  // for 8500 single bytes copies 1808. At the end it returns 0, which vorbisfile takes as end of
  // file.
  size_t elements = std::min<size_t>(count, static_cast<size_t>(self->size_ - self->position_) / elementSize);
  size_t bytes = elements * elementSize;
  std::memcpy(destination, self->data_ + self->position_, bytes);
  self->position_ += static_cast<int64_t>(bytes);
  return bytes;
}

int AudioDataSourceOggVorbis::SeekCallback(void* source, int64_t offset, int whence) {
  auto* self = static_cast<AudioDataSourceOggVorbis*>(source);
  if (!self) return -1;
  int64_t target = self->position_;
  if (whence == SEEK_SET) target = offset;
  else if (whence == SEEK_CUR) target += offset;
  else if (whence == SEEK_END) target = self->size_;
  // Outside the image a read would leave the data; vorbisfile only asks within it.
  self->position_ = std::clamp<int64_t>(target, 0, self->size_);
  // A clamped target still counts as success, since vorbisfile treats -1 as a source that cannot
  // seek.
  return 0;
}

// The image belongs to the caller, so there is nothing to close.
int AudioDataSourceOggVorbis::CloseCallback(void*) { return 1; }

long AudioDataSourceOggVorbis::TellCallback(void* source) {
  return static_cast<long>(static_cast<AudioDataSourceOggVorbis*>(source)->position_);
}

bool AudioDataSourceOggVorbis::Open(const unsigned char* data, int64_t size) {
  size_ = size;
  position_ = 0;
  data_ = data;
  bytesPerSample_ = 2;
  auto file = std::make_unique<OggVorbis_File>();
  std::memset(file.get(), 0, sizeof(OggVorbis_File));
  ov_callbacks callbacks{ReadCallback, SeekCallback, CloseCallback, TellCallback};
  if (ov_open_callbacks(this, file.get(), nullptr, 0, callbacks) < 0) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Ogg/Vorbis failed");
    return false;
  }
  // Only the pointer moves; the structure keeps its address.
  file_ = std::move(file);
  vorbis_info* info = ov_info(file_.get(), -1);
  channels_ = info->channels;
  sampleRate_ = static_cast<int>(info->rate);
  alFormat_ = ALFormatForChannels(channels_);
  if (alFormat_ == -1) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"File contained more channels than we support (%d).\n", channels_);
    return false;
  }
  return true;
}

void AudioDataSourceOggVorbis::Seek(int ms) {
  // Multiplying in 64 bits before dividing keeps the precision: 1500 ms at 44100 Hz is sample
  // 66150.
  if (file_) ov_pcm_seek(file_.get(), static_cast<ogg_int64_t>(ms) * sampleRate_ / 1000);
}

int AudioDataSourceOggVorbis::GetPosition() {
  // The rate is the divisor below, so zero must be caught first.
  if (!file_ || sampleRate_ == 0) return 0;
  return static_cast<int>(ov_pcm_tell(file_.get()) * 1000 / sampleRate_);
}

// Gives 1 without an open file, as the other readers do, and 0 when the rate is zero.
int AudioDataSourceOggVorbis::GetLength() {
  if (!file_) return 1;
  if (sampleRate_ == 0) return 0;
  return static_cast<int>(ov_pcm_total(file_.get(), 0) * 1000 / sampleRate_);
}

// ov_read returns at most one decoded packet per call, so the loop goes on until the room or the
// data runs out. With stereo and length 4098 it stops at 4096, because 2 bytes cannot hold a
// 4-byte frame.
int AudioDataSourceOggVorbis::Read(unsigned char* destination, int length) {
  if (!file_) return 0;
  int written = 0;
  // vorbisfile refuses a request smaller than one frame, so that much room ends the read.
  const int frameBytes = channels_ * 2;
  while (length - written >= frameBytes) {
    int section = 0;
    // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
    long got = ov_read(file_.get(), reinterpret_cast<char*>(destination + written), length - written, 0, 2, 1,
                       &section);
    if (got < 0) return static_cast<int>(got);
    if (got == 0) break;
    written += static_cast<int>(got);
  }
  return written;
}

std::string AudioDataSourceOggVorbis::Describe() {
  if (!file_) return {};
  vorbis_info* info = ov_info(file_.get(), 0);
  char text[200];
  int used = std::snprintf(text, sizeof text, "OGG Vorbis V%d %ldHz %d Channels %.2fs Bitrate: ", info->version,
                           info->rate, info->channels, GetLength() / 1000.0);
  // Without a nominal bitrate in the header, the upper and lower bounds are shown instead. The
  // division is by 1024, so 128000 prints as 125kb/s.
  if (info->bitrate_nominal >= 1)
    std::snprintf(text + used, sizeof text - used, "%ldkb/s", info->bitrate_nominal / 1024);
  else
    std::snprintf(text + used, sizeof text - used, "VBR: %ldkb/s-%ldkb/s", info->bitrate_upper / 1024,
                  info->bitrate_lower / 1024);
  return text;
}

}  // namespace soundengine
