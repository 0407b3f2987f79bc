// libFuzzer target: arbitrary bytes as "config.ini", read into the start settings and then
// rewritten with the volumes, which must keep every other line as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/startup/config_ini.h"
#include "app/startup/start_settings.h"
#include "base/log.h"

namespace {

const std::string& ScratchDir() {
  static const std::string dir = "/tmp/quenvaline-configini-fuzz-" + std::to_string(getpid()) + "/";
  return dir;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;
  mkdir(ScratchDir().c_str(), 0700);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string ini = ScratchDir() + "config.ini";
  WriteFile(ini, data, size);
  TStartSettings settings;
  TSize window{1280, 720};
  TString password;
  ReadConfigIni(FromUTF8(ini), MakeConfigIniTargets(settings, window, &password, true));
  TConfigVolumes volumes;
  if (!WriteConfigIniIn(FromUTF8(ScratchDir()), volumes)) std::abort();
  return 0;
}
