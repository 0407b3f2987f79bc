#include "devtools/debugger/profile_fields.h"

#include <cstdio>
#include <ctime>

namespace {

double MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Taken at program start, so that every profiler time counts from about then.
const double gClockBase = MonotonicNs();

}  // namespace

double ProfileTimeNs() { return MonotonicNs() - gClockBase; }

void AppendIntField(std::string& out, long long value) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%lld;", value);
  out.append(text, static_cast<size_t>(length));
}

void AppendTimeField(std::string& out, double value) {
  // Large enough for any double printed with "%f".
  char text[330];
  const int length = std::snprintf(text, sizeof text, "%f;", value);
  out.append(text, static_cast<size_t>(length));
}

void AppendNameField(std::string& out, const std::string& name) {
  AppendIntField(out, static_cast<long long>(name.size()));
  out += name;
  out += ';';
}
