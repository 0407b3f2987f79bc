// The process-wide store that gives every animation of one skeleton file, or of one outfit,
// the same bones system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "base/tstring.h"

class BonesSystem;

/// A new system when the bytes are a skeleton ("\"skeleton\"" in the first 20 bytes, or a
/// top-level "skeleton" member); null otherwise. Nothing is loaded yet.
BonesSystem* CreateBonesSystem(const char* bytes, size_t size);

class BonesSystemStore {
public:
  static BonesSystemStore& Instance();

  /// Shared by path; null when the file cannot be read or is no skeleton.
  BonesSystem* LoadByPath(const TString& path);
  /// Shared by an outfit's id while its file list stays the same; a changed list gets a new
  /// system, and the old one goes with its last user.
  BonesSystem* LoadById(int32_t id, const std::vector<TString>& names);
  /// One user fewer; the last one deletes the system.
  void Release(BonesSystem* system);
  /// The system is alive: stored, or replaced and still used.
  bool Holds(const BonesSystem* system) const;
  /// Deletes every system, for the end of a run.
  void Clear();

private:
  BonesSystemStore() = default;
  ~BonesSystemStore();
  std::map<int32_t, BonesSystem*> byId_;
  std::map<TString, BonesSystem*> byPath_;
  /// Outfit systems replaced after their file list changed, until their users let them go.
  std::vector<BonesSystem*> detached_;
};
