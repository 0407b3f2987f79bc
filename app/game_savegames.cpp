// Saving the running game into a slot and bringing a slot's game state back to life.
#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "actions/savegame_slot_codes.h"
#include "app/game_control.h"
#include "app/game_queries.h"
#include "app/saved_handlers.h"
#include "base/log.h"
#include "base/membuffer.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/projectio.h"
#include "ecs/render_components.h"
#include "files/gamefiles.h"
#include "files/savegame.h"
#include "lua/saved_state.h"
#include "lua/script_registries.h"
#include "scene/characters/character.h"
#include "scene/interface.h"
#include "scene/savegame_slots.h"
#include "scene/scene.h"
#include "scene/texts/text.h"

#include <memory>

namespace {

// The game state as a binary project-file image in savegame mode; false when it is not made.
bool WriteGameState(TQuenvalineGame& game, TMemoryBuffer& image) {
  // A missing service gives a null writer, so it ends in the same false as a writer that cannot be
  // made.
  TProjectFileService* service = gProjectFileService.Get();
  std::unique_ptr<TProjectWriter> writer = service ? service->CreateXmlStringWriter() : nullptr;
  // The order matters: the writer's buffer is asked for only once the game was saved into it, and
  // image stays untouched on every failure.
  if (!writer || !game.SaveToWriter(*writer) || !writer->GetBuffer()) return false;
  image = std::move(*writer->GetBuffer());
  return true;
}

}  // namespace

// Any slot but kSelectedSavegame is a bookmark's number, while the selected entry of a savegame
// list is written as a savegame under its own number. Slot 3 thus becomes WriteSavegame(true, 3),
// and a selected entry with number 7 becomes WriteSavegame(false, 7).
void TGameControl::SaveGame(int32_t slot) {
  TSavegameSlot* listed = nullptr;
  if (slot == kSelectedSavegame) {
    listed = sceneControl_.GetCurrentScene()->GetSelectedSavegame(true);
    if (!listed) return;
  }
  if (WriteSavegame(listed == nullptr, listed ? listed->GetNumber() : slot) && listed) {
    // Cleared before it is set, so that an entry already marked as loaded also goes from false to
    // true after its file was overwritten.
    listed->SetLoaded(false);
    listed->SetLoaded(true);
  }
}

bool TGameControl::WriteSavegame(bool bookmark, int32_t number) {
  TMSavegame savegame(bookmark, number);
  // The image is made from the game's data alone, so the running state has to be copied into it
  // first.
  PrepareSaveData();
  TMemoryBuffer image;
  const bool written = WriteGameState(*game_, image) && savegame.WriteFile(image);
  // The data is put back for the running game whether or not the file was written: the script
  // variables leave their table, and the current scene link, which PrepareSaveData may have
  // pointed at another scene, names the shown one again.
  game_->ClearSavegameTable(eScriptVariables);
  game_->GetGameObjectRef().SetLink(fGameCurrentScene, sceneControl_.GetCurrentSceneData(), false);
  return written;
}

// Copies what lives only in running objects into the fields and tables that RestoreAfterLoad reads
// back. A new piece of running state needs a step in both methods.
void TGameControl::PrepareSaveData() {
  TQelObjRef game = game_->GetGameObjectRef();
  game.SetString(fGameSaveGameName, MakeSavegameCaption(GetCurrentCharacterData().GetLink(fCharacterScene)),
                 smChangedSilent);
  TQelObjRef scene;
  TPoint scroll;
  sceneControl_.GetSaveState(scene, scroll);
  game.SetLink(fGameCurrentScene, scene, false);
  game.SetPoint(fGameScrollPosition, scroll, smChangedSilent);
  game.SetLink(fGameDialog, GetCurrentDialog(), false);
  GetSession().texts.PrepareForSave();
  GetSession().actions.PrepareActionsForSave();
  GetSession().animations.PrepareAnimationsForSave();
  for (const std::unique_ptr<THCharacter>& character : GetRoster().GetAll())
    character->SetPoint(fCharacterPosition, character->GetPosition(), smChangedSilent);
  // RestoreAfterLoad calls the counterparts of these two in the same order, handlers and tweens
  // before the Lua state.
  SaveHandlersAndTweens(*game_, GetLuaHandlers(), objectTweens_, GetSession().animations);
  SaveLuaState(*game_);
}

// The result is dropped, so a failed load shows only in the event LoadSavegame sends, and a
// missing selection not even there.
void TGameControl::LoadSavegameBySlot(int32_t slot) { LoadSavegameSlot(slot); }

bool TGameControl::LoadSavegameSlot(int32_t slot) {
  int32_t number = slot;
  if (slot == kSelectedSavegame) {
    const TSavegameSlot* listed = sceneControl_.GetCurrentScene()->GetSelectedSavegame(false);
    if (!listed) return false;
    number = listed->GetNumber();
  }
  return LoadSavegameNumber(slot != kSelectedSavegame, number);
}

bool TGameControl::LoadSavegameNumber(bool bookmark, int32_t number) {
  TMSavegame savegame(bookmark, number);
  // Raised for the whole load. RestoreAfterLoad lowers it early on success, and the reset below
  // covers the loads that fail before that.
  loadingSavegame_ = true;
  const bool loaded = LoadSavegame(savegame);
  loadingSavegame_ = false;
  return loaded;
}

bool TGameControl::IsSavegameOfThisGame(const TMSavegame& savegame) {
  const TObjectKey& key = savegame.GetScene();
  TQelObjRef scene;
  // The table is checked first, so a key of another table is never looked up as a scene.
  if (key.tableId != eScenes || !game_->GetObject(key, scene, false) || scene.IsNull()) return false;
  // A savegame without a scene name passes on the key alone. With one, the same key must also lead
  // to the same name: a key that finds "Cellar" here fails when the file says "Attic".
  return savegame.GetSceneName().empty() || savegame.GetSceneName() == scene.GetName().ToWide();
}

bool TGameControl::LoadSavegame(TMSavegame& savegame) {
  const TString path = savegame.GetFileName();
  // The file is read whole apart first: a broken one, or saved Lua globals that cannot go back,
  // leave the running game as it was.
  bool loaded = savegame.ReadInfo(CanRestoreLuaState);
  // From here each step runs only while loaded holds, and a failure falls through to the event at
  // the end instead of returning early.
  const TString currentFile = game_->GetGameObjectRef().GetPath(fGameComposedFile).GetFullName();
  if (loaded && !savegame.GetGameFileName().empty() && IsPackedGame() && savegame.GetGameFileName() != currentFile)
    loaded = ReplaceGame(wxFileName(savegame.GetGameFileName()), false);
  // Checked after a possible ReplaceGame, so the scene is looked up in the game that is going to
  // receive the state.
  if (loaded && !IsSavegameOfThisGame(savegame)) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"Savegame '%s' does not belong to this game", path.c_str());
    loaded = false;
  }
  loaded = loaded && ReadSavegameState(*game_, path, savegame.GetNumber());
  if (loaded) {
    // Cleared before the restore, so that registrations from before the load do not mix with those
    // the savegame brings back.
    ClearScriptRegistries();
    RestoreAfterLoad();
  }
  EngineEventHandler(loaded ? L"LoadingSavegameSuccess" : L"LoadingSavegameFailed", path);
  return loaded;
}

void TGameControl::RestoreAfterLoad() {
  TQelObjRef game = game_->GetGameObjectRef();
  // The data holds thousandths: 1500 becomes a speed of 1.5.
  scroller_.SetScrollSpeed(static_cast<float>(game.GetInt(fGameScrollSpeed) * 0.001));
  // Read before all texts are removed, as the removal may change the link that RestoreTexts needs.
  const TQelObjRef savedCurrentText = game.GetLink(fGameCurrentText);
  GetSession().texts.RemoveAllTexts();
  if (THCharacter* current = FindRunningCharacter(game.GetLink(fGameCurrentCharacter))) GetRoster().SetCurrent(current);
  const TQelObjRef scene = game.GetLink(fGameCurrentScene);
  dialogBox_.Fill(game.GetLink(fGameDialog));
  GetSession().texts.RestoreTexts(savedCurrentText);
  GetSession().actions.LoadActionsFromSavegame();
  GetSession().animations.LoadAnimationsFromSavegame();
  for (const std::unique_ptr<THCharacter>& character : GetRoster().GetAll()) character->LoadFromData();
  for (std::unique_ptr<TGInterface>& interface : GetInterfaces()) interface->Restore();
  GetInteraction().ResolveSavedObject();
  ShowCharacterInterfaces();
  RestoreHandlersAndTweens(*game_, GetLuaHandlers(), objectTweens_, GetSession().animations);
  RestoreLuaState(*game_);
  // Lowered before the scene change below, which therefore no longer runs as part of a load.
  loadingSavegame_ = false;
  // The characters outlive the scene left, also when the saved scene is the one shown.
  sceneControl_.DetachCharacters();
  // The scroll position has to be waiting before ChangeScene starts.
  sceneControl_.SetPendingScroll(game.GetPoint(fGameScrollPosition));
  sceneControl_.ChangeScene(scene, true, true);
  if (game.GetBool(fGameScrollTo))
    if (RSceneScroll* scroll = scroller_.GetSceneScroll()) scroll->scrollOnEdges = false;
  THCharacter* followed = FindRunningCharacter(game.GetLink(fGameScrollCharacter));
  GetRoster().SetFollowed(followed ? followed : GetCurrentCharacter());
  const TQelObjRef language = game.GetLink(fGameStandardLanguage);
  // Emptied first, so that linking the saved language again is a real change even when it is the
  // language already set.
  game.SetLink(fGameStandardLanguage, TQelObjRef(), false);
  game.SetLink(fGameStandardLanguage, language, true);
  // (-1, -1) means no cursor position is known yet. Otherwise the last one is handled again, since
  // something else may now lie under it.
  if (lastCursor_ != TPoint(-1, -1)) OnMouseMove(lastCursor_);
}
