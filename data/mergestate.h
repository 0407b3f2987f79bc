// What a stepwise merge of two databases hands its caller between the steps.
#pragma once

#include <cstdint>
#include <vector>

#include "base/tstring.h"

class TQuenvalineObject;

/// One field in which the two objects of a conflict differ; field id -1 is the name.
struct TFieldDifference {
  int32_t fieldId = -1;
  TString mine;    // this database's value as text
  TString theirs;  // the other database's value as text
};

/// Kept by the caller from the first MergeStep (table index -1) to the one that sets the table
/// index back to -1. Mine and theirs stay valid while both databases are left alone.
struct TMergeState {
  int32_t tableIndex = -1;
  int32_t objectIndex = -1;  // position in the other's table; -1 for the game object
  TQuenvalineObject* mine = nullptr;
  TQuenvalineObject* theirs = nullptr;
  std::vector<TFieldDifference> differences;
  bool theirsNewer = false;  // the other's stamp is at least this one's
};
