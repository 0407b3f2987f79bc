// The reader for every sound format that is neither WAVE nor Ogg: FFmpeg demuxes and decodes
// the file image, and the samples leave as 16-bit at 48000 Hz.
#pragma once

#include <vector>

#include "sound/audiodatasource.h"

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;

namespace soundengine {

class AudioDataSourceFFMPEG : public AudioDataSource {
public:
  ~AudioDataSourceFFMPEG() override;

  bool Open(const unsigned char* data, int64_t size) override;
  void Seek(int ms) override;
  int GetPosition() override;
  int GetLength() override;
  int Read(unsigned char* destination, int length) override;
  std::string Describe() override;

private:
  static int ReadCallback(void* source, uint8_t* destination, int count);
  static int64_t SeekCallback(void* source, int64_t offset, int whence);
  /// 1 when a decoded block is ready, 0 at the end of the data, negative on a decoder error.
  int DecodeNextBlock();
  int DecodeError(int result);
  int ConvertFrame();
  bool MakeConverter();
  int FlushConverter();
  bool ReadAudioPacket();
  int64_t PacketMs() const;

  const AVCodec* decoder_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool packetPending_ = false;  // read but not yet sent to the decoder
  bool inputEnded_ = false;     // the decoder was told that no packet follows
  bool converterFlushed_ = false;
  AVFrame* frame_ = nullptr;
  AVFormatContext* format_ = nullptr;
  SwrContext* converter_ = nullptr;
  AVIOContext* io_ = nullptr;
  std::vector<uint8_t> output_;
  // What the converter was made for; a frame that differs gets a new one.
  uint64_t inputLayout_ = 0;
  int inputChannels_ = 0;
  int inputRate_ = 0;
  int inputFormat_ = -1;
  int streamIndex_ = -1;
  int64_t packetDts_ = 0;
  int decodedBytes_ = 0;
  int consumedBytes_ = 0;
  const uint8_t* decoded_ = nullptr;
};

}  // namespace soundengine
