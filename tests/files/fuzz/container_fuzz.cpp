// libFuzzer target: arbitrary bytes as a container file, read through every member.
#include <cstdint>
#include <string>

#include "base/log.h"
#include "base/membuffer.h"
#include "files/composedfile.h"
#include "files/filestream.h"
#include "files/storedform.h"
#include "tests/files/fuzz/scratch_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;  // keep the run quiet
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteScratchFile("container-fuzz", ".qo", data, size);
  if (path.empty()) return 0;
  // An empty key leaves the directory plain, so the fuzzer can reach past "HDR".
  TComposedFile container;
  if (!container.Open(FromUTF8(path), L"", -1)) return 0;
  for (long i = 0; i < container.GetCount() && i < 64; ++i) {
    TFile stream;
    TMemoryBuffer decoded;
    if (container.OpenMember(stream, L"m.png#o#-01#00000#", i)) ReadMemberData(stream, decoded);
    TMemoryFile file;
    container.LoadMember(file, L"m.bin", i);
  }
  return 0;
}
