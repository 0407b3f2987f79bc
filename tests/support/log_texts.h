// The texts of captured log lines, read in turns.
#pragma once

#include "tests/support/log_capture.h"

#include <string>
#include <vector>

namespace testsupport {

/// The lines after the first taken ones, each without its time stamp; taken moves past them.
inline std::vector<std::string> TakeLogTexts(const TSystemLogLines& log, size_t& taken) {
  std::vector<std::string> texts;
  for (; taken < log.lines.size(); ++taken) {
    const std::string& line = log.lines[taken];
    const size_t text = line.find(": ");
    texts.push_back(text == std::string::npos ? line : line.substr(text + 2));
  }
  return texts;
}

}  // namespace testsupport
