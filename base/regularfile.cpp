// Opening local files only when they are regular ones.
#include "base/regularfile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/log.h"
#include "base/tstring.h"

FILE* OpenRegularFile(const char* utf8Path, const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  int flags = update ? O_RDWR : O_RDONLY;
  if (mode[0] == 'w') flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
  else if (mode[0] == 'a') flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
  // Not blocking: a FIFO without a writer must not hold the open itself.
  const int fd = open(utf8Path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
  struct stat status;
  // A FIFO without a reader refuses a writer (ENXIO), a folder any writer (EISDIR).
  // A writer may still fill a device (/dev/null, /dev/full); a reader of one might never end.
  const bool regular = fd >= 0 && fstat(fd, &status) == 0 &&
                       (S_ISREG(status.st_mode) || ((flags & O_ACCMODE) == O_WRONLY && S_ISCHR(status.st_mode)));
  if (!regular) {
    const bool other = fd >= 0 || errno == ENXIO || errno == EISDIR;
    if (fd >= 0) close(fd);
    if (!other) return nullptr;
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"'%s' is not a regular file; it is not opened", FromUTF8(utf8Path).c_str());
    errno = EINVAL;
    return nullptr;
  }
  FILE* file = fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 ? fdopen(fd, mode) : nullptr;
  if (!file) close(fd);
  return file;
}
