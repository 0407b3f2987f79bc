// TDirectory: one directory's entries filtered by a '*' wildcard; whole-tree listings.
#pragma once

#include <dirent.h>

#include "base/stringarray.h"
#include "base/tstring.h"

class TDirectory {
public:
  enum { kFiles = 1, kDirs = 2 };  // any other flags value lists every entry

  TDirectory() = default;
  ~TDirectory();
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;

  /// Closes the directory listed before; false for a missing or unreadable one.
  bool Open(const TString& dir);
  /// Doesn't rewind: open the directory again to list it again.
  bool GetFirst(TString& name, const TString& pattern, int flags);
  /// Never yields "." or "..".
  bool GetNext(TString& name);

private:
  void CloseStream();

  DIR* stream_ = nullptr;
  TString pattern_;
  TString dir_;
  int flags_ = 0;
};

/// One forward pass without backtracking: "*.png" matches a.png but not a.b.png.
bool MatchWildcard(const TString& name, const TString& pattern);
/// Appends the tree's files, subdirectories' files first, each without the prefix (or, when
/// prefix is empty, without dir as given).
void GetAllFiles(const TString& dir, wxArrayString& files, const TString& prefix);
/// Appends the names of dir's immediate subdirectories.
void GetAllDirs(const TString& dir, wxArrayString& dirs);
