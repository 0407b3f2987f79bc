// The game's database: its 44 tables, their layouts for a data version, and a new game.
#pragma once

#include <cstdint>

#include "base/stringarray.h"
#include "data/quenvaline.h"

class TAudioBusDescriber;

class TQuenvalineGame : public TQuenvaline {
public:
  /// Registers the tables in their registration order, lays them out for version 200 and
  /// resets, which makes an empty game object. When the game's XML names cannot be registered
  /// it logs at level 0, registers no tables and IsValid() is false.
  TQuenvalineGame();
  ~TQuenvalineGame() override = default;

  bool IsValid() const { return valid_; }

  /// The sound engine's describer that the upgrade rewrites audio-bus descriptions with; not
  /// owned. Without one the upgrade leaves the descriptions as read.
  void SetAudioBusDescriber(TAudioBusDescriber* describer) { audioBusDescriber_ = describer; }
  TAudioBusDescriber* GetAudioBusDescriber() const { return audioBusDescriber_; }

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

  /// The texts table in the order the game's structure reaches its texts (the texts that the
  /// game object's scene list holds when the game is named "##TEXTS"); any other table as
  /// GetTableObjects gives it.
  bool GetTextsInStoryOrder(int32_t tableId, TQelObjList& result, bool sortByOrder);

  // Loading with the upgrade of older data, and the checks of every load.
  using TQuenvaline::Load;
  /// Reads a game's project file (any pass) and upgrades it to version 200. With
  /// changeDirectory the file's directory becomes the working directory first (false when the
  /// file is missing); the file read is path's name and extension under the working directory.
  /// Ends on the version-200 layout and unmodified, also when the upgrade fails.
  bool LoadAndUpgrade(const wxFileName& path, const TString& key, TLoadPart pass, bool changeDirectory,
                      TSignalSlot* progressReceiver, EventHandler* progressHandler);
  /// Reads a savegame's game state; false when the file is not read. Ends on the version-200
  /// layout.
  bool Load(const wxFileName& path, const TString& key);
  /// The upgrade after a read: false for data older than 99, or when a game with scenes has no
  /// first character (not checked with skipChecks, the whole-load pass).
  bool UpgradeGameData(int32_t version, bool skipChecks);
  /// The upgrade of savegame data; always true.
  bool UpgradeSavegameData(int32_t version);

private:
  /// Repairs that every load gets; false when the first-character check fails.
  bool CheckLoadedData(bool skipChecks);
  /// The busses "eMusicVolume", "eSoundVolume" and "eSpeechVolume" that the player's volumes
  /// address, created when missing.
  void AddStandardAudioBusses();
  /// Frees the values of fields that version 200 no longer has and lays the tables out for it.
  void ReturnToCurrentLayout();

  bool valid_ = false;
  TAudioBusDescriber* audioBusDescriber_ = nullptr;
};

/// The console's listings of the database's conditions and values.
void ListConditions(TQuenvaline& database, wxArrayString& out);
void ListAllValues(TQuenvaline& database, wxArrayString& out);
