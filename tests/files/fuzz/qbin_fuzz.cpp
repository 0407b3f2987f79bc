// libFuzzer target: arbitrary bytes as a binary project file's data block, walked over a
// schema that holds a field of every type.
#include <cstdint>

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
  ReadQbinBlockData(data, size, data[0] % 3, target, &version);
  return 0;
}
