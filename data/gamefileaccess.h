// The game-file queries the data side needs, answered by the file layer, which the game
// database is handed.
#pragma once

#include <cstdint>
#include <string>

#include "base/tstring.h"

class TGameFileAccess {
public:
  virtual bool IsPackedGame() = 0;
  /// Whether a game file exists: packed, the path names a member; else the file exists.
  virtual bool IsPathInContainer(const TString& path) = 0;
  /// The flags of the container member the path names; -1 when it names none.
  virtual int64_t GetContainerEntryFlags(const TString& path) = 0;
  /// The whole file; false (logged by the file layer) when it cannot be loaded.
  virtual bool LoadFile(const TString& path, std::string& out) = 0;

protected:
  ~TGameFileAccess() = default;
};

/// A container member whose data ends with a text after its last NUL byte.
constexpr int64_t kEntryHasTrailingText = 0x40;
