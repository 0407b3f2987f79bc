// libFuzzer target: arbitrary bytes as a member's stored form, the first byte choosing flags.
#include <cstdint>

#include "base/log.h"
#include "base/membuffer.h"
#include "files/storedform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Bytes 0 to 3 are the header read below, so five bytes are the least that leave a payload byte
  // at data + 4.
  if (size < 5) return 0;
  const uint64_t flags = data[0] & 0x5F;
  // Three big-endian bytes cap the claimed size at 16777215; 01 00 02 gives 65538.
  const uint64_t unpacked = uint64_t(data[1]) << 16 | uint64_t(data[2]) << 8 | data[3];
  TMemoryBuffer chunks;
  DecodeChunkedForm(data + 4, size - 4, L"FUZZKEY", flags & 2, chunks, kMaxProjectChunkStoredSize);
  TMemoryBuffer stored;
  stored.AppendData(data + 4, size - 4);
  DecodeStoredMember(stored, flags, L"FUZZKEY", unpacked, L"pic.png#o#-01#00001#");
  return 0;
}
