// libFuzzer target: arbitrary bytes as an XML project file, loaded whole into the game
// database as the player loads one.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "base/log.h"
#include "data/game/game_database.h"
#include "data/projectio.h"
#include "files/projectfileservice.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path = "/tmp/quenvaline-xmlproject-fuzz-" + std::to_string(getpid()) + ".qed";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;
  InstallProjectFileService();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* out = std::fopen(ScratchPath().c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  static TQuenvalineGame database;
  int32_t version = -1;
  database.Load(FromUTF8(ScratchPath()), L"", kLoadProject, kLoadWhole, &version, nullptr, nullptr);
  return 0;
}
