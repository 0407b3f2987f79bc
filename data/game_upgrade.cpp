// Loading a game or a savegame into the game database and bringing older data up to version 200.
#include <vector>

#include "base/log.h"
#include "data/game_database.h"
#include "data/game_tables.h"
#include "data/projectio.h"

namespace {

constexpr int32_t kCurrentVersion = 200;
constexpr int32_t kOldestVersion = 99;

/// One upgrade step: changes the data of the versions it is for and leaves other data alone.
using TUpgradeStep = void (*)(TQuenvalineGame& game, int32_t version);

// The upgrade steps in the order they run: those for data versions 99 to 172 before the checks
// of every load, those for 179 to 198 after them.
const std::vector<TUpgradeStep> kStepsBeforeChecks = {};
const std::vector<TUpgradeStep> kStepsAfterChecks = {};

void RunSteps(const std::vector<TUpgradeStep>& steps, TQuenvalineGame& game, int32_t version) {
  for (TUpgradeStep step : steps) step(game, version);
}

void QueueProgress(EventHandler* handler, const wchar_t* text) {
  if (!handler) return;
  LoadSaveProgressEvent event;
  event.text = text;
  event.tableId = 0;
  QueueEvent(handler, event);
}

enum : int32_t {
  // Savegame fields that older savegames lack.
  kAnimationOppositeDirection = 185,
  kPlayOppositeDirection = 541,
  kFrameCount = 542,
  kCharacterInterfaceAlpha = 551,
  kCharacterInventoryAlpha = 552,
  kCharacterAlpha = 553,
  kCharacterDestAlpha = 554,
  kCharacterTimeToDestAlpha = 555,
  kGameSceneBrightness = 556,
  kGameScrollCenterCharacter = 561,
  kGameTextOutput = 583,
  kTextSpeaker = 528,
  kTextOwner = 684,
  kAnimationStartedByUser = 691,
  kTextAlignment = 744,
};

template <class F> void ForEachObject(TQuenvalineGame& game, int32_t tableId, F&& change) {
  TQelObjList objects;
  game.GetTableObjects(tableId, objects, false);
  for (TQuenvalineObject* object : objects) change(*object);
}

}  // namespace

bool TQuenvalineGame::LoadAndUpgrade(const wxFileName& path, const TString& key, int32_t pass, bool changeDirectory,
                                     TSignalSlot* progressReceiver, EventHandler* progressHandler) {
  if (!IsValid()) return false;
  if (changeDirectory) {
    if (!path.FileExists()) return false;
    path.SetCwd();
  }
  QueueProgress(progressHandler, L"ProgressLoad");
  // Pass 1 continues a preload, which laid the tables out for the file's version already.
  int32_t version = GetPreparedVersion();
  if (!TQuenvaline::Load(wxFileName(path.GetFullName()), key, 0, pass, &version, progressReceiver,
                         progressHandler)) {
    ReturnToCurrentLayout();
    return false;
  }
  QueueProgress(progressHandler, L"ProgressUpdateVersion");
  const bool result = UpgradeGameData(version, pass == 2);
  QueueProgress(progressHandler, L"ProgressLoadFinalizing");
  ReturnToCurrentLayout();
  SetModified(false);
  return result;
}

bool TQuenvalineGame::Load(const wxFileName& path, const TString& key) {
  if (!IsValid()) return false;
  int32_t version = GetPreparedVersion();
  const bool read = TQuenvaline::Load(path, key, 1, 2, &version, nullptr, nullptr);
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
  RunSteps(kStepsBeforeChecks, *this, version);
  if (!CheckLoadedData(skipChecks)) return false;
  RunSteps(kStepsAfterChecks, *this, version);
  AddStandardAudioBusses();
  return true;
}

bool TQuenvalineGame::UpgradeSavegameData(int32_t version) {
  if (version <= 41)
    ForEachObject(*this, eAnimations, [](TQuenvalineObject& animation) {
      animation.SetBool(kPlayOppositeDirection, animation.GetBool(kAnimationOppositeDirection), smChangedSilent);
      animation.SetInt(kFrameCount, 0, smChangedSilent);
    });
  if (version <= 46) {
    ForEachObject(*this, eCharacters, [](TQuenvalineObject& character) {
      for (int32_t field : {kCharacterInterfaceAlpha, kCharacterInventoryAlpha, kCharacterAlpha, kCharacterDestAlpha})
        character.SetInt(field, 100, smChangedSilent);
      character.SetInt(kCharacterTimeToDestAlpha, 0, smChangedSilent);
    });
    GetGameObject()->SetInt(kGameSceneBrightness, 100, smChanged);
  }
  if (version <= 49) GetGameObject()->SetBool(kGameScrollCenterCharacter, true, smChangedSilent);
  if (version <= 58) GetGameObject()->SetInt(kGameTextOutput, 0, smChangedSilent);
  if (version <= 124)
    ForEachObject(*this, eActiveTexts, [](TQuenvalineObject& text) {
      TQuenvalineObject* speaker = text.GetLink(kTextSpeaker);
      text.SetLink(kTextOwner, speaker ? speaker->GetKey() : TObjectKey(), true);
    });
  if (version <= 132)
    ForEachObject(*this, eActiveAnimations, [](TQuenvalineObject& animation) {
      animation.SetBool(kAnimationStartedByUser, true, smChangedSilent);
    });
  if (version <= 154)
    ForEachObject(*this, eActiveTexts,
                  [](TQuenvalineObject& text) { text.SetInt(kTextAlignment, 0, smChangedSilent); });
  return true;
}

void TQuenvalineGame::ReturnToCurrentLayout() {
  if (GetPreparedVersion() == kCurrentVersion) return;
  // The values go while the loaded layout still says where they are and what they hold.
  FreeAllHeapFields();
  SetDataVersion(kCurrentVersion);
}
