// libFuzzer target: arbitrary bytes as an XML project file, loaded whole into the game
// database as the player loads one.
#include <cstdint>
#include <string>

#include "base/log.h"
#include "data/game/game_database.h"
#include "data/projectio.h"
#include "files/projectfileservice.h"
#include "tests/files/fuzz/scratch_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;
  InstallProjectFileService();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteScratchFile("xmlproject-fuzz", ".qed", data, size);
  if (path.empty()) return 0;
  static TQuenvalineGame database;
  int32_t version = -1;
  database.Load(FromUTF8(path), L"", kLoadProject, kLoadWhole, &version, nullptr, nullptr);
  return 0;
}
