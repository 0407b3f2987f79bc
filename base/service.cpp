// The log line of a service used before it is installed.
#include "base/service.h"

#include "base/log.h"

void LogServiceMissing(const wchar_t* name) {
  if (gLogLevel >= 0) LogMessage(0, L"%s is used before it is installed", name);
}
