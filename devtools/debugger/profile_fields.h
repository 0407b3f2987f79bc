// The profiler's clock and the fields of its payloads: each field ends with ';', names carry
// their byte length first so that a reader may take names holding ';'.
#pragma once

#include <string>

/// Nanoseconds of the monotonic clock since its first reading in this process.
double ProfileTimeNs();

void AppendIntField(std::string& out, long long value);
/// Six decimals, as printf's "%f".
void AppendTimeField(std::string& out, double value);
void AppendNameField(std::string& out, const std::string& name);
