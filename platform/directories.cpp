// XDG base directories, one-level directory creation and xdg-open, for the standard paths.
#include "platform/directories.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

const char kAppFolder[] = "/quenvaline";

// An XDG base directory: the variable when it holds an absolute path, else $HOME + fallback.
std::string XdgBase(const char* variable, const char* homeRelative) {
  const char* value = getenv(variable);
  if (value && value[0] == '/') return value;
  const char* home = getenv("HOME");
  if (!home || home[0] != '/') return {};
  return std::string(home) + homeRelative;
}

bool IsDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string ExecutableDir() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string GetSystemDirectory(TSystemDirectoryKind kind) {
  std::string base;
  switch (kind) {
    case kDirResources:
      return ExecutableDir();
    case kDirDocuments:
      base = XdgBase("XDG_CONFIG_HOME", "/.config");
      break;
    case kDirApplicationSupport:
      base = XdgBase("XDG_DATA_HOME", "/.local/share");
      break;
    case kDirCache:
      base = XdgBase("XDG_CACHE_HOME", "/.cache");
      break;
  }
  if (base.empty()) return {};
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + kAppFolder;
}

bool CreateAppDir(const std::string& path) {
  if (IsDirectory(path)) return true;
  std::string dir = path;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // Every missing level from the top, each private to the user as the XDG rules ask.
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string level = dir.substr(0, slash);
    if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) break;
    if (slash == std::string::npos) break;
  }
  if (IsDirectory(dir)) return true;
  fprintf(stderr, "Error creating AppDir: %s: %s\n", path.c_str(), strerror(errno == EEXIST ? ENOTDIR : errno));
  return false;
}

bool ExcludeFromBackup(const std::string&) { return true; }

bool OpenURL(const std::string& url) {
  if (url.empty() || url[0] == '-') return false;
  char program[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  // The handler may run as long as the browser does; reap it without holding up the caller.
  std::thread([pid] {
    int status;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
