// The Ogg Opus reader over opusfile; Opus always decodes at 48000 Hz.
#pragma once

#include "sound/audiodatasource.h"

struct OggOpusFile;

namespace soundengine {

class AudioDataSourceOggOpus : public AudioDataSource {
public:
  ~AudioDataSourceOggOpus() override;

  bool Open(const unsigned char* data, int64_t size) override;
  void Seek(int ms) override;
  int GetPosition() override;
  int GetLength() override;
  int Read(unsigned char* destination, int length) override;
  std::string Describe() override;

private:
  OggOpusFile* file_ = nullptr;  // owned; null until a successful Open
};

}  // namespace soundengine
