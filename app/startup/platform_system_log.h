// The platform's system log as the writer of the log's most urgent lines.
#pragma once

#include "base/system_log.h"

class TPlatformSystemLog final : public TSystemLogWriter {
public:
  void Write(const char* line) override;
};
