// Where a game's scripts and data may reach on the machine: the game's own folder to read, the
// player's data, savegame and cache folders to read and write, nothing else. A game is
// downloaded code, and this platform has no sandbox that would confine it.
#pragma once

#include <string>

enum class TPathAccess { kRead, kWrite };

/// The folders of one game; the game's context owns it and hands it to each user.
class TPathPolicy {
public:
  /// UTF-8 folders, absolute; an empty one is no folder. Symbolic links in them are resolved
  /// here, so a folder that is a link is its target.
  void SetGameFolder(const std::string& folder);
  void SetPlayerFolders(const std::string& data, const std::string& savegames, const std::string& cache);
  const std::string& GetCacheFolder() const { return cache_; }

  /// Empty when the game may touch path that way; else why not. A relative path is taken from
  /// the working directory; "..", "." and symbolic links are followed as the system does, so a
  /// path is judged by the file it reaches.
  std::string Refusal(const std::string& path, TPathAccess access) const;
  /// Refusal, with the log line "<user>: refused <access> of '<path>': <why>" when refused.
  bool Permits(const char* user, const std::string& path, TPathAccess access) const;

private:
  std::string game_, data_, savegames_, cache_;
};

/// Whether a relative path stays below the folder it is taken from by its words alone ("a/../b"
/// stays, "../b" and "a/../../b" leave); an absolute path never does. For paths served by a
/// peer, where no local file tells where a link goes.
bool StaysInsideFolder(const std::string& path);
