// The system log on this platform is syslog.
#include "platform/system_log.h"

#include <syslog.h>

void WriteSystemLog(const char* text) { syslog(LOG_USER | LOG_INFO, "%s", text ? text : ""); }
