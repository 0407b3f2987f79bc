// libFuzzer target: arbitrary bytes as a command line (arguments split at NUL bytes), parsed
// with the player's options and applied to the start-up settings.
#include <cstdint>
#include <string>
#include <vector>

#include "app/startup/command_line.h"
#include "app/startup/start_settings.h"
#include "app/startup/startup_values.h"
#include "base/log.h"
#include "base/remotefile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"player"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      word.push_back(static_cast<char>(data[i]));
      continue;
    }
    words.push_back(word);
    word.clear();
  }
  if (!word.empty()) words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  TCmdLineParser parser(static_cast<int>(argv.size()), argv.data());
  parser.SetDesc(kPlayerOptions);
  parser.Parse();
  TStartSettings settings;
  TStartupValues values;
  ApplyCommandLine(parser, settings, values);
  // What one command line changes for the whole process is put back for the next.
  gNetworkFiles = false;
  return 0;
}
