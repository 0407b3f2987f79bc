// The channel's own log lines, all prefixed "Editor channel: ".
#pragma once

#include "base/log.h"

#include <string>

inline void LogChannel(int level, const std::string& text) {
  if (gLogLevel >= level) LogWithUTF8(level, L"Editor channel: %s", text);
}
