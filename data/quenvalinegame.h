// The database of one game: the 44 game tables and the game object over the database root.
#pragma once

#include "base/stringarray.h"
#include "data/quenvaline.h"

class TQuenvalineGame : public TQuenvaline {
public:
  /// Builds the schema for the current version and an empty game. When the game's XML names
  /// cannot be registered it logs at level 0, registers no tables and IsValid() is false.
  TQuenvalineGame();
  ~TQuenvalineGame() override = default;

  bool IsValid() const { return valid_; }

  /// Defines every table's fields for a data version (a file's, or the current one).
  void SetDataVersion(int32_t version);
  void PrepareVersion(int32_t version) override { SetDataVersion(version); }

private:
  bool valid_ = false;
};

/// The console's listings of the database's conditions and values.
void ListConditions(TQuenvaline& database, wxArrayString& out);
void ListAllValues(TQuenvaline& database, wxArrayString& out);
