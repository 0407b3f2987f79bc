// Catches what is logged, to check it: the log file sent to a fresh file for the life of a
// test, or the lines given to the system log writer.
#pragma once

#include "base/log_file.h"
#include "base/system_log.h"
#include "tests/support/support.h"

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

class TLogCapture {
public:
  TLogCapture() {
    holder_.file = fopen(dir_.File("messages.log").c_str(), "w+");
    previous_ = SetLogFile(&holder_);
  }
  ~TLogCapture() {
    SetLogFile(previous_);
    if (holder_.file) fclose(holder_.file);
  }
  TLogCapture(const TLogCapture&) = delete;
  TLogCapture& operator=(const TLogCapture&) = delete;

  FILE* File() const { return holder_.file; }
  TLogFileHolder& Holder() { return holder_; }
  std::string Bytes() const { return ReadFileBytes(dir_.File("messages.log")); }
  std::vector<std::string> Lines() const {
    std::istringstream in(Bytes());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

private:
  TempDir dir_;
  TLogFileHolder holder_;
  TLogFileHolder* previous_ = nullptr;
};

/// Keeps every line the system log writer is given, of any level, while installed there.
class TSystemLogLines : public TSystemLogWriter {
public:
  void Write(const char* line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace testsupport
