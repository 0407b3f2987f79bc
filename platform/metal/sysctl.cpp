// The OS release as Darwin's sysctl reports it.
#include "platform/metal/sysctl.h"

#include "platform/metal/recording.h"

#include <cstring>
#include <fstream>
#include <string>

namespace mtl {

// Copies the release with its terminating zero; *oldLength is the buffer's capacity on entry and
// the bytes written on success, so a five-character release needs 6.
int SysctlByName(const char* name, void* oldValue, size_t* oldLength) {
  if (!name || std::strcmp(name, "kern.osrelease") != 0 || !oldValue || !oldLength) return -1;
  std::string release = StandInSettings().osRelease;
  if (release.empty()) std::getline(std::ifstream("/proc/sys/kernel/osrelease"), release);
  // Nothing is written on this failure, and *oldLength keeps the capacity.
  if (release.size() + 1 > *oldLength) return -1;
  std::memcpy(oldValue, release.c_str(), release.size() + 1);
  *oldLength = release.size() + 1;
  return 0;
}

}  // namespace mtl
