// Member paths: a packed file's own path with a suffix naming its container and index.
#pragma once

#include "base/tstring.h"

/// Which of a game's containers a member path points into.
enum ComposedFileKind {
  kComposedMain = 0,        // 'v': the packed game file itself
  kComposedScenes = 1,      // 's'
  kComposedCharacters = 2,  // 'c'
  kComposedMovies = 3,      // 'm': one movie per part file, never opened as a container
  kComposedSavegame = 4,    // 'g'
  kComposedInterfaces = 5,  // 'i'
  kComposedGameFiles = 6,   // 'o'
  kComposedList = 7,        // an entry of the game's container list (parts 1-based)
  kComposedListMovie = 8,   // a movie that is a whole container-list file (no index)
};

struct MemberAddress {
  long index = 0;
  long part = 0;
  int kind = kComposedMain;
};

/// False when the path carries no member suffix (it is then an ordinary path).
bool ParseMemberPath(const TString& path, MemberAddress* address);

/// The kind letter written into suffixes: 'v' for kinds without a letter of their own.
wchar_t ComposedKindLetter(int kind);

/// The suffix that follows a member's own extension, e.g. "png#s#000#00012#".
TString FormatMemberSuffix(int kind, const TString& extension, long part, long index);

/// The path with its extension replaced by the member suffix (the old extension stays in front).
TString MakeMemberPath(const TString& path, int kind, long part, long index);
