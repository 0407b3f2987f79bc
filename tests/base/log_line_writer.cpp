// Writes one log line to a file: lets a test run the log under a faked wall clock.
#include "base/log.h"
#include "base/log_file.h"
#include "base/tstring.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  TLogFileHolder holder{fopen(argv[1], "w+")};
  if (!holder.file) return 1;
  SetLogFile(&holder);
  LogWithUTF8(kLogError, L"%s", argv[2]);
  SetLogFile(nullptr);
  fclose(holder.file);
  return 0;
}
