// The Ogg Vorbis reader over vorbisfile, reading the file image through memory callbacks.
#pragma once

#include <memory>

#include "sound/audiodatasource.h"

struct OggVorbis_File;

namespace soundengine {

class AudioDataSourceOggVorbis : public AudioDataSource {
public:
  AudioDataSourceOggVorbis();
  ~AudioDataSourceOggVorbis() override;

  bool Open(const unsigned char* data, int64_t size) override;
  void Seek(int ms) override;
  int GetPosition() override;
  int GetLength() override;
  int Read(unsigned char* destination, int length) override;
  std::string Describe() override;

private:
  static size_t ReadCallback(void* destination, size_t elementSize, size_t count, void* source);
  static int SeekCallback(void* source, int64_t offset, int whence);
  static int CloseCallback(void* source);
  static long TellCallback(void* source);

  std::unique_ptr<OggVorbis_File> file_;  // null until a successful Open
};

}  // namespace soundengine
