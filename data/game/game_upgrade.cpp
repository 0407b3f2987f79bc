// Loading a game or a savegame into the game database and bringing older data up to version 200.
#include "base/log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_settings.h"
#include "data/game/game_tables.h"
#include "data/game/game_upgrade_steps.h"
#include "data/projectio.h"

namespace {

// Loads project files and savegames, then applies the changes their data version calls for.
// LoadAndUpgrade handles a project and Load a savegame; both let the base class read the file and
// report its version, run the matching upgrade, and finish with ReturnToCurrentLayout. That order
// matters, because the steps work on the loaded data and the running code expects the current
// layout. Project data below this version is refused: 98 fails, 99 passes.
constexpr int32_t kOldestVersion = 99;

}  // namespace

bool TQuenvalineGame::LoadAndUpgrade(const wxFileName& path, const TString& key, TLoadPart pass, bool changeDirectory,
                                     TSignalSlot* progressReceiver, EventHandler* progressHandler) {
  if (!IsValid()) return false;
  if (changeDirectory) {
    // Checked before the working directory changes, so a missing file leaves the directory as it
    // was.
    if (!path.FileExists()) return false;
    path.SetCwd();
  }
  QueueLoadSaveProgress(progressHandler, L"ProgressLoad", 0, 0);
  // Pass 1 continues a preload, which laid the tables out for the file's version already.
  int32_t version = GetPreparedVersion();
  // Only the bare file name is passed on. Without changeDirectory the caller must already have
  // made the file's folder the working directory.
  if (!TQuenvaline::Load(wxFileName(path.GetFullName()), key, kLoadProject, pass, &version, progressReceiver,
                         progressHandler)) {
    // A failed read may leave the tables laid out for the file's version, so the layout is reset
    // on this path too.
    ReturnToCurrentLayout();
    return false;
  }
  QueueLoadSaveProgress(progressHandler, L"ProgressUpdateVersion", 0, 0);
  const bool result = UpgradeGameData(version, pass == kLoadWhole);
  QueueLoadSaveProgress(progressHandler, L"ProgressLoadFinalizing", 0, 0);
  ReturnToCurrentLayout();
  // Reading and upgrading write to the objects; clearing the flag last keeps a freshly loaded game
  // from counting as changed.
  SetModified(false);
  return result;
}

bool TQuenvalineGame::Load(const wxFileName& path, const TString& key) {
  if (!IsValid()) return false;
  int32_t version = GetPreparedVersion();
  const bool read = TQuenvaline::Load(path, key, kLoadSavegame, kLoadWhole, &version, nullptr, nullptr);
  if (read) UpgradeSavegameData(version);
  // The running game reads and writes this database afterwards: it must be on the layout the
  // code addresses, whatever version the savegame was written with.
  ReturnToCurrentLayout();
  return read;
}

bool TQuenvalineGame::UpgradeGameData(int32_t version, bool skipChecks) {
  if (version < kOldestVersion) {
    if (gLogLevel >= 0)
      LogMessage(0, L"only games in Version >= 99 are supported... (please convert your game from 2.x to 3.0 with "
                    L"the converter tool)");
    return false;
  }
  // The groups run in ascending order, since later steps build on data already raised by earlier
  // ones. A failed check ends the upgrade before the last group and the standard audio busses.
  UpgradeVersions99To110(*this, version);
  UpgradeVersions111To172(*this, version);
  if (!CheckLoadedData(skipChecks)) return false;
  UpgradeVersions179To198(*this, version);
  AddStandardAudioBusses();
  return true;
}

// Each test stands alone, so an old savegame passes through every later step as well. Version 50
// skips the steps for 41, 46 and 49 and gets those for 58, 124, 132 and 154.
bool TQuenvalineGame::UpgradeSavegameData(int32_t version) {
  if (version <= 41)
    ForEachObject(*this, eAnimations, [](TQuenvalineObject& animation) {
      animation.SetBool(fPlayOppositeDirection, animation.GetBool(fAnimationOppositeDirection), smChangedSilent);
      animation.SetInt(fFrameCount, 0, smChangedSilent);
    });
  if (version <= 46) {
    ForEachObject(*this, eCharacters, [](TQuenvalineObject& character) {
      for (int32_t field : {fCharacterInterfaceAlpha, fCharacterInventoryAlpha, fCharacterAlpha, fCharacterDestAlpha})
        character.SetInt(field, 100, smChangedSilent);
      character.SetInt(fCharacterTimeToDestAlpha, 0, smChangedSilent);
    });
    GetGameObject()->SetInt(fGameSceneBrightness, 100, smChanged);
  }
  if (version <= 49) GetGameObject()->SetBool(fGameScrollCenterCharacter, true, smChangedSilent);
  if (version <= 58) GetGameObject()->SetInt(fGameTextOutput, eTextAndSpeechOutput, smChangedSilent);
  if (version <= 124)
    ForEachObject(*this, eActiveTexts, [](TQuenvalineObject& text) {
      TQuenvalineObject* speaker = text.GetLink(fTextSpeaker);
      // A text without a speaker gets an empty key, which leaves it without an owner.
      text.SetLink(fTextOwner, speaker ? speaker->GetKey() : TObjectKey(), true);
    });
  if (version <= 132)
    ForEachObject(*this, eActiveAnimations, [](TQuenvalineObject& animation) {
      animation.SetBool(fAnimationStartedByUser, true, smChangedSilent);
    });
  if (version <= 154)
    ForEachObject(*this, eActiveTexts,
                  [](TQuenvalineObject& text) { text.SetInt(fTextAlignment, eAlignLeft, smChangedSilent); });
  return true;
}

void TQuenvalineGame::ReturnToCurrentLayout() {
  // With equal versions the values stay untouched; past this line they are freed.
  if (GetPreparedVersion() == GetDataVersion()) return;
  // The values go while the loaded layout still says where they are and what they hold.
  FreeAllHeapFields();
  SetDataVersion(GetDataVersion());
}
