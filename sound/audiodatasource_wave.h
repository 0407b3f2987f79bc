// The RIFF/WAVE reader: integer PCM of 8 to 32 bits and 32-bit float, converted to 16 bits.
#pragma once

#include "sound/audiodatasource.h"

namespace soundengine {

class AudioDataSourceWave : public AudioDataSource {
public:
  bool Open(const unsigned char* data, int64_t size) override;
  void Seek(int ms) override;
  int GetPosition() override;
  int GetLength() override;
  int Read(unsigned char* destination, int length) override;
  std::string Describe() override;

private:
  int BytesToMs(int64_t bytes) const;

  bool isFloat_ = false;
};

}  // namespace soundengine
