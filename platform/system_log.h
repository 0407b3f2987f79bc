// The platform's system log, one of the log's outputs.
#pragma once

/// Hands one UTF-8 line to the system log as one entry; failures are not reported.
void WriteSystemLog(const char* text);
