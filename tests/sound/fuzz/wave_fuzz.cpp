// libFuzzer target: arbitrary bytes as a WAVE file, opened, queried, sought and read whole.
#include <cstdint>
#include <vector>

#include "base/log.h"
#include "sound/audiodatasource_wave.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;  // keep the run quiet
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  soundengine::AudioDataSourceWave source;
  if (!source.Open(data, static_cast<int64_t>(size))) return 0;
  source.GetLength();
  source.Describe();
  std::vector<unsigned char> block(4097);
  for (int ms : {0, 7, -3, 2147483647, 0}) {
    source.Seek(ms);
    source.GetPosition();
    while (source.Read(block.data(), static_cast<int>(block.size())) > 0) {
    }
  }
  return 0;
}
