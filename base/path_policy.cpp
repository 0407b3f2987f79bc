// The path policy: a path is judged by the real file it reaches, found the way the system
// follows it, against the game's folder and the player's folders.
#include "base/path_policy.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/log.h"
#include "base/tstring.h"

namespace {

// The engine's own files take '\' for a separator too, so a path is judged as they read it.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path + '/') {
    if (c != '/' && c != '\\') {
      part += c;
      continue;
    }
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts, size_t count) {
  std::string path;
  for (size_t n = 0; n < count; ++n) path += "/" + parts[n];
  return path.empty() ? "/" : path;
}

bool RealPath(const std::string& path, std::string& real) {
  char buffer[PATH_MAX];
  if (!realpath(path.c_str(), buffer)) return false;
  real = buffer;
  return true;
}

bool IsLink(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return path;
  char cwd[PATH_MAX];
  return std::string(getcwd(cwd, sizeof cwd) ? cwd : "/") + "/" + path;
}

// The real path the system reaches: the longest part that exists with its links resolved, then
// the rest by its words. False for a link that points nowhere, which opening for writing would
// follow to wherever it points.
bool Reached(const std::string& path, std::string& reached) {
  const std::vector<std::string> parts = Components(Absolute(path));
  size_t existing = parts.size();
  std::string real;
  while (!RealPath(Joined(parts, existing), real)) {
    if (existing == 0) return false;
    if (IsLink(Joined(parts, existing))) return false;
    --existing;
  }
  std::vector<std::string> resolved = Components(real);
  for (size_t n = existing; n < parts.size(); ++n) {
    if (parts[n] != "..") resolved.push_back(parts[n]);
    else if (!resolved.empty()) resolved.pop_back();
  }
  reached = Joined(resolved, resolved.size());
  return true;
}

std::string RealFolder(const std::string& folder) {
  if (folder.empty()) return {};
  std::string real;
  if (RealPath(folder, real)) return real;
  const std::vector<std::string> parts = Components(Absolute(folder));
  return Joined(parts, parts.size());
}

bool IsInside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  if (folder == "/") return true;
  return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

void TPathPolicy::SetGameFolder(const std::string& folder) { game_ = RealFolder(folder); }

void TPathPolicy::SetPlayerFolders(const std::string& data, const std::string& savegames, const std::string& cache) {
  data_ = RealFolder(data);
  savegames_ = RealFolder(savegames);
  cache_ = RealFolder(cache);
}

std::string TPathPolicy::Refusal(const std::string& path, TPathAccess access) const {
  if (path.empty()) return "the path is empty";
  std::string reached;
  if (!Reached(path, reached)) return "it is a link to nothing";
  if (IsInside(reached, data_) || IsInside(reached, savegames_) || IsInside(reached, cache_)) return {};
  if (IsInside(reached, game_))
    return access == TPathAccess::kRead ? std::string() : "the game's own files are read-only";
  return access == TPathAccess::kRead ? "it is outside the game's folder and the player's folders"
                                      : "it is outside the player's data, savegame and cache folders";
}

bool TPathPolicy::Permits(const char* user, const std::string& path, TPathAccess access) const {
  const std::string refusal = Refusal(path, access);
  if (refusal.empty()) return true;
  if (gLogLevel >= kLogWarning) {
    const std::string line = std::string(user) + ": refused " + (access == TPathAccess::kRead ? "reading" : "writing") +
                             " of '" + path + "': " + refusal;
    LogWithUTF8(kLogWarning, L"%s", line);
  }
  return false;
}

bool StaysInsideFolder(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return false;
  int depth = 0;
  for (const std::string& part : Components(path)) {
    depth += part == ".." ? -1 : 1;
    if (depth < 0) return false;
  }
  return true;
}
