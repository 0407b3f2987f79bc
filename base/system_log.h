// The log's way out to the platform's system log, which the start-up installs.
#pragma once

#include "base/service.h"

/// The platform's system log.
class TSystemLogWriter {
public:
  virtual void Write(const char* line) = 0;

protected:
  ~TSystemLogWriter() = default;
};
/// The scripting layer installs it at start-up.
extern TServiceSlot<TSystemLogWriter> gSystemLogWriter;
