// libFuzzer target: arbitrary bytes as a binary project file's data block, walked over a
// schema that holds a field of every type: whole in memory, compressed and inflated as the walk
// goes, or taken as a (broken) zlib stream themselves.
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "base/log.h"
#include "tests/files/qbin_fixture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Field ids 200 + type code carry a value of that type; two tables, one of them table 21.
  std::map<int32_t, int32_t> types;
  for (int32_t type = 0; type <= 20; ++type) types[200 + type] = type;
  qbinfixture::TTarget target({{101, 4}, {150, 21}}, types);
  int32_t version = 0;
  const int32_t mode = data[0] % 5;
  if (mode < 3) {
    ReadQbinBlockData(data, size, mode, target, &version);
  } else if (mode == 3) {
    std::vector<unsigned char> stored(compressBound(size));
    uLongf storedSize = stored.size();
    if (compress(stored.data(), &storedSize, data, size) == Z_OK)
      ReadQbinCompressedData(stored.data(), storedSize, size, target, &version);
  } else {
    ReadQbinCompressedData(data, size, size * 4, target, &version);
  }
  return 0;
}
