// Opening any game file, plain or packed, and the set of containers a game has open.
#pragma once

#include <vector>

#include "base/tstring.h"
#include "files/memberpath.h"

class TComposedFile;
class TContainerWatcher;
struct TComposedFileEntry;
class TFile;
class TMemoryFile;

/// A stream over a member path or a plain path; logs and returns false on failure.
bool OpenFileStream(TFile& stream, const TString& path);
/// The whole file in memory: a member's stored bytes or a plain file's; false on a short read.
bool OpenFileData(TMemoryFile& file, const TString& path);

TComposedFile* FindComposedFile(const MemberAddress& address);
/// Null when the path names no member, no container serves it or the index is out of range.
const TComposedFileEntry* GetMemberEntry(const TString& path);
bool ExtractFileFromContainer(const TString& memberPath, const TString& namingPath, TString* outPath);

bool IsPackedGame();
/// Packed game: the path has a member suffix ('#'); else: the file exists.
bool IsPathInContainer(const TString& path);
/// The part file of a movie member (kind 3) or of a container-list movie (kind 8).
bool MakeMovieMemberName(const TString& path, TString* outPath);
/// Toggles the encipherment of a packed movie's part file head (kind 3 only).
bool TogglePackedMovieHead(const TString& path, TString* outPath, const TString& key);
bool TogglePackedMovieHead(const TString& path, const TString& key);

/// Counts and base paths of a game's container kinds, from the game's fields.
struct TComposedFileGroup {
  long count = 0;
  TString path;
};
struct TGameComposedFiles {
  TComposedFileGroup gameFiles, scenes, characters, interfaces, movies;
};

/// Sets the packed-game flag from the file's magic and opens it as the main container.
bool OpenPackedGame(const TString& gamePath, const TString& password);
void OpenComposedFiles(const TGameComposedFiles& files, const TString& password);
/// One container per entry, addressed as parts 1 to n, read at first use.
void OpenGameContainers(const TString& password, const std::vector<TString>& list);
/// Drops the scene, character and interface containers.
void CloseComposedFiles();
TComposedFile& GetMainComposedFile();
bool OpenSavegameComposedFile(const TString& path, const TString& password);

/// The game control hands itself over when it is made, to hear of missing containers; not
/// owned, null when it ends.
void SetContainerWatcher(TContainerWatcher* watcher);
TContainerWatcher* GetContainerWatcher();
