// The game's database: its 44 tables, their layouts for a data version, and a new game.
#pragma once

#include <cstdint>

#include "base/stringarray.h"
#include "data/quenvaline.h"

class TQuenvalineGame : public TQuenvaline {
public:
  /// Registers the tables in their registration order, lays them out for version 200 and
  /// resets, which makes an empty game object. When the game's XML names cannot be registered
  /// it logs at level 0, registers no tables and IsValid() is false.
  TQuenvalineGame();
  ~TQuenvalineGame() override = default;

  bool IsValid() const { return valid_; }

  /// Lays out the game object and every table for the loaded version beside the current one.
  void SetDataVersion(int32_t version);
  void PrepareVersion(int32_t version) override { SetDataVersion(version); }
  /// Empties the database and gives the game object a new game's settings and children.
  bool NewGame();

  /// Orders each outfit's animation lists by direction, then by their old order, as 0, 1, 2...,
  /// and gives every item's animation the item's name. Always true; every save runs it.
  bool NormalizeData();
  bool PrepareSave() override { return NormalizeData(); }

  /// Puts the objects, each with what it owns, on the system clipboard as project-file text;
  /// false when the text could not be written or put there.
  static bool CopyObjectsToClipboard(const TQelObjList& objects);
  /// Inserts the objects on the system clipboard into target under parent's field; result gets
  /// them. False, with target unchanged, for an empty or unreadable clipboard or objects of
  /// another table than the field links to.
  static bool PasteObjectsFromClipboard(TQuenvaline& target, const TQelObjRef& parent, int32_t parentField,
                                        TQelObjList& result);

private:
  bool valid_ = false;
};

/// The console's listings of the database's conditions and values.
void ListConditions(TQuenvaline& database, wxArrayString& out);
void ListAllValues(TQuenvaline& database, wxArrayString& out);
