// The operating system's directories for the player's files, and handing a URL to the desktop.
#pragma once

#include <string>

enum TSystemDirectoryKind {
  kDirResources,           // the files that ship with the player: the executable's directory
  kDirDocuments,           // settings and savegames: $XDG_CONFIG_HOME/quenvaline
  kDirApplicationSupport,  // the log and the player's scripts: $XDG_DATA_HOME/quenvaline
  kDirCache,               // what a game keeps to make again: $XDG_CACHE_HOME/quenvaline
};

/// UTF-8 path of one platform directory, without a trailing '/'; empty when there is none.
std::string GetSystemDirectory(TSystemDirectoryKind kind);

/// True when path is a directory already or was made now with its missing parents, each new
/// one with mode 0700. A failure goes to the system log (standard error), never to the
/// player's log.
bool CreateAppDir(const std::string& path);

/// Marks a file or directory as not to be backed up; this platform has no such mark.
bool ExcludeFromBackup(const std::string& path);

/// Starts the desktop's URL handler (xdg-open) on url, without a shell; false when it can't start.
/// A URL beginning with '-' is refused: xdg-open would read it as an option.
bool OpenURL(const std::string& url);
