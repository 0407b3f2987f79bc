// The reader that turns one sound file held in memory into interleaved signed 16-bit samples.
#pragma once

#include <cstdint>
#include <string>

namespace soundengine {

class AudioDataSource {
public:
  AudioDataSource() = default;
  virtual ~AudioDataSource() = default;
  AudioDataSource(const AudioDataSource&) = delete;
  AudioDataSource& operator=(const AudioDataSource&) = delete;

  /// The data is not copied: it must outlive the source.
  virtual bool Open(const unsigned char* data, int64_t size) = 0;
  virtual void Seek(int ms) = 0;
  virtual int GetPosition() = 0;
  virtual int GetLength() = 0;
  /// Bytes written into destination, negative on a decoder error.
  virtual int Read(unsigned char* destination, int length) = 0;
  /// One line for the developer console.
  virtual std::string Describe() = 0;

  int GetChannels() const { return channels_; }
  int GetSampleRate() const { return sampleRate_; }
  /// The OpenAL buffer format of the samples, -1 when OpenAL has none.
  int GetALFormat() const { return alFormat_; }

protected:
  int64_t size_ = 0;
  int64_t position_ = 0;
  int channels_ = 0;
  int sampleRate_ = 0;
  int alFormat_ = 0;
  const unsigned char* data_ = nullptr;
  int bytesPerSample_ = 0;
};

/// The 16-bit OpenAL format for a channel count, -1 for a count OpenAL cannot play.
int ALFormatForChannels(int channels);

/// Picks the reader by the first bytes and opens it; null (the reader logs why) when that fails.
AudioDataSource* CreateAudioDataSource(const unsigned char* data, int64_t size);

}  // namespace soundengine
