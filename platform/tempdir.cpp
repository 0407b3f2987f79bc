// The temporary directory from the environment, as POSIX systems name it.
#include "platform/tempdir.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

bool IsDirectory(const char* path) {
  struct stat st;
  return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string PlatformTempDir() {
  for (const char* name : {"TMPDIR", "TMP", "TEMP"}) {
    const char* value = std::getenv(name);
    if (IsDirectory(value)) return std::string(value) + "/";
  }
  return IsDirectory("/tmp") ? "/tmp/" : "./";
}
