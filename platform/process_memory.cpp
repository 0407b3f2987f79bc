// The resident set from the process's statm (proc(5)): its second field, in pages.
#include "platform/process_memory.h"

#include <cstdio>
#include <unistd.h>

uint64_t GetProcessResidentBytes() {
  FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return 0;
  unsigned long long size = 0, resident = 0;
  const int read = std::fscanf(file, "%llu %llu", &size, &resident);
  std::fclose(file);
  const long page = sysconf(_SC_PAGESIZE);
  if (read != 2 || page <= 0) return 0;
  return resident * static_cast<uint64_t>(page);
}
