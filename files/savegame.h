// Savegame and bookmark slots: their files in the savegame directory, written from a prepared
// game state and read back for what a savegame list shows or for loading.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "base/tstring.h"
#include "data/objectkey.h"

class TGameClientSDK;
class TMemoryBuffer;
class TQelObjRef;
class TQuenvaline;
class TQuenvalineGame;

/// Set once at start-up; a trailing separator is dropped.
void InitSavegameDirectory(const TString& directory);
const TString& GetSavegameDirectory();
/// The numbers of the "savegame*.*" files, ascending; false when there are none. Listing and
/// writing remove the temporaries that writers killed in mid-save left (their process is gone
/// and they are a minute old).
bool ListSavegameNumbers(std::vector<int32_t>& numbers);
bool HasSavegames();
/// The scene's name in the current language, then the local time as "3.7.2021, 14:05h"; the
/// time is left out when local is null.
TString MakeSavegameCaption(const TQelObjRef& scene, const std::tm* local);
TString MakeSavegameCaption(const TQelObjRef& scene);

/// The number as "%g" writes it when that reads back as the same double, else with as many
/// more digits as it takes: saved numbers come back exactly.
std::string FormatSavedNumber(double value);

/// The object a saved "(table id,object id)" text names in the database; empty when the text
/// does not read or names no object.
TQelObjRef FindSavedObject(TQuenvaline& game, const TString& text);

/// Reads the game state of the savegame file into the database in savegame mode; false
/// (logged by the container or the reader) when the file is not a savegame or does not read.
bool ReadSavegameState(TQuenvalineGame& database, const TString& file, int32_t number);

/// One slot's file and the values read from it.
class TMSavegame {
public:
  TMSavegame(bool bookmark, int32_t number) : bookmark_(bookmark), number_(number) {}

  int32_t GetNumber() const { return number_; }
  bool IsBookmark() const { return bookmark_; }
  /// The directory, "/savegame" or "/bookmark", "0" for numbers up to 9, the number, ".dat".
  TString GetFileName() const;
  bool Exists() const;
  /// Read by ReadInfo: the saved name, the game's container file (name and extension only)
  /// and the key of the scene saved in ((-1, -1) until read).
  const TString& GetName() const { return name_; }
  const TString& GetGameFileName() const { return gameFile_; }
  const TObjectKey& GetScene() const { return scene_; }

  /// Writes the game-state image as the one member of the slot's container, beside the old
  /// file, and renames it into place: a failed write logs "SaveGame: Write to disk failed",
  /// returns false and leaves the old file as it was.
  bool WriteFile(TMemoryBuffer& image);
  /// Name, game file, scene and the scene's saved name; false, with them empty, when the file
  /// is missing or does not read whole, or when accept (if given) refuses the state read.
  bool ReadInfo(bool (*accept)(TQuenvaline&) = nullptr);
  const TString& GetSceneName() const { return sceneName_; }
  /// The picture the game's author gave the saved scene, else the game's savegame picture;
  /// empty when neither names one.
  TString GetPicturePath(TQuenvaline& game) const;
  /// The store's cloud copy first while the clients' Steam is connected, then the file; null
  /// clients: the file only.
  bool Delete(TGameClientSDK* clients);

private:
  bool bookmark_;
  int32_t number_;
  TString name_;
  TString gameFile_;
  TObjectKey scene_{-1, -1};
  TString sceneName_;
};
