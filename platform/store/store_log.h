// The wrappers' log lines, each written only when the log level reaches it.
#pragma once

#include "base/log.h"

inline void LogStoreLine(int level, const wchar_t* text) {
  if (gLogLevel >= level) LogMessage(level, L"%s", text);
}
