// TGameControl: the one game control of a running game. It owns what lives as long as the game
// runs and is not a database object, and answers what the running actions ask of it.
#pragma once

#include "actions/action_game_control.h"
#include "actions/object_tweens.h"
#include "app/dialog_box.h"
#include "app/engine_events.h"
#include "app/services/game_object_movies.h"
#include "app/services/game_scene_host.h"
#include "app/services/game_scene_services.h"
#include "app/key_input.h"
#include "app/main_loop.h"
#include "app/master_control.h"
#include "app/scene_control.h"
#include "app/scene_scroll.h"
#include "base/filename.h"
#include "ecs/entity_id.h"
#include "files/composedfile.h"

#include <memory>
#include <vector>

class TConsoleInput;
class THCharacter;
class TMovie;
class TMSavegame;
class TQuenvalineGame;

/// Behaviour owners a script may attach to.
enum TBehaviourOwner { kOwnerGame, kOwnerObject, kOwnerScene, kOwnerCharacter, kOwnerButton, kOwnerInterface };

class TGameControl : public TMasterControl, public TActionGameControl, public TContainerWatcher {
public:
  explicit TGameControl(TEngine& engine);
  ~TGameControl() override;

  void MainLoop() override;
  bool DrawDialog() override;
  /// True when the current text was drawn.
  bool DrawTexts() override;
  void DrawConsole() override;
  void DrawConsoleOverlay() override;
  void OnMouseMove(TPoint position) override;
  void OnMouseButton(TPoint position, int clickKind) override;
  void OnMouseHolding(TPoint position) override;

  TQuenvaline* GetGameDb() override;
  void AddObjectTween(const TObjectTween& tween) override { objectTweens_.Add(tween); }
  TQelObjRef GetCurrentCharacterData() override;
  TQelObjRef GetCurrentSceneData() override { return sceneControl_.GetCurrentSceneData(); }
  void FinishCharacterWalks() override;
  void ApplyScrollTarget() override { scroller_.ApplyScrollTarget(); }
  /// No target, used item or saved object stays, nor anything under the cursor.
  void CancelInteraction() override;
  /// Fades into the character's scene when it is not the one shown.
  void ChangeCharacter(const TQelObjRef& character, const TQelObjRef& scene) override {
    ChangeCharacter(character, 1, scene);
  }
  void SetStoredPoint(const TPoint& point) override { sceneControl_.SetStoredPoint(point); }
  bool IsSceneChanging() override { return sceneControl_.IsInTransition(); }
  void ChangeScene(const TQelObjRef& scene, bool fade) override { sceneControl_.ChangeScene(scene, fade, false); }
  void BeamCharacterToObject(const TQelObjRef& character, const TQelObjRef& object, bool fade,
                             int32_t direction) override {
    sceneControl_.BeamCharacterToObject(character, object, fade, direction);
  }
  void PlaceCharacterAtObject(const TQelObjRef& character, const TQelObjRef& object, int32_t direction) override;
  TSize GetSceneViewSize() override;
  void SetLightMapFade(int32_t durationMs) override;
  void ShowObjectHints(bool show, int32_t durationMs) override;
  TQelObjRef GetCharacterData(const TQelObjRef& character) override;
  void SetUnloadOnOutfitChange(const TQelObjRef& character, bool on) override;
  bool StartActionAnimation(const TQelObjRef& animation, bool reverse) override;
  void StopActionAnimation(const TQelObjRef& animation) override;
  bool AnimationRuns(const TQelObjRef& animation) override;
  bool IsPlayingCharacterAnimation(const TQelObjRef& character) override;
  void StopCharacterAnimation(const TQelObjRef& character) override;
  TSoundInterface* GetSound() override { return GetSoundInterface(); }
  bool IsMovieRunning() override { return IsMoviePlaying(); }
  void StartMovie(const wxFileName& path, bool fullScreen, int32_t soundHandling) override {
    PlayAVI(path, fullScreen, soundHandling);
  }
  void QuitGame() override { RequestQuit(); }
  void ScrollSavegames(bool back) override;
  void DropUsedItem() override;
  void DropUsedItemIfEqual(const TQelObjRef& item) override;
  void PreloadAnimationFrames(const TQelObjRef& animation) override;
  void UnloadAnimationFrames(const TQelObjRef& animation) override;
  int32_t GetCharacterWalkState(const TQelObjRef& character) override;
  void StopCharacterWalking(const TQelObjRef& character) override;
  void SetCharacterPosition(const TQelObjRef& character, const TQelObjRef& scene, const TPoint& position,
                            int32_t direction) override;
  void ShowCharacterText(const TQelObjRef& text, const TQelObjRef& character, int32_t alignment,
                         const TQelObjRef& font, const TPoint& position) override;
  void ShowBackgroundText(const TQelObjRef& text, const TQelObjRef& character, int32_t alignment,
                          const TQelObjRef& font, const TPoint& position) override;
  bool IsTextActive(const TQelObjRef& text) override { return GetSession().texts.IsCurrentText(text); }
  void RemoveText(const TQelObjRef& text) override { GetSession().texts.StopText(text); }
  void ShowText(const TQelObjRef& text, const TQelObjRef& owner, int32_t alignment, const TQelObjRef& font,
                const TPoint& position, bool scaled) override;
  void RemoveObjectText(const TQelObjRef& owner) override { GetSession().texts.RemoveObjectText(owner); }
  bool IsCharacterTalking(const TQelObjRef& character) override;
  void SkipCurrentText() override { GetSession().texts.SkipCurrentText(); }
  bool IsTextIdle() override;
  void SwitchCharacter(const TQelObjRef& character, bool fade) override {
    ChangeCharacter(character, fade ? 1 : 0, TQelObjRef());
  }
  void StartDialog(const TQelObjRef& dialog) override { OpenDialog(dialog); }
  void GetRunningInterfaces(TQelObjList& interfaces) override;
  void SetButtonSprite(const TQelObjRef& button, bool active) override;
  void SetCursorByState(const TQelObjRef& object) override;
  TQelObjRef GetHoverObject() override;
  void SaveCurrentObject() override;
  void RestoreSavedObject() override;
  void SetUsedItem(const TQelObjRef& item, bool picked) override;

  void Missing(TComposedFile& container, const TString& reason) override;
  void Found() override {}

  TSceneControl* GetSceneControl() { return &sceneControl_; }
  TQuenvalineGame& GetGame() { return *game_; }
  TObjectTweens& GetObjectTweens() { return objectTweens_; }
  /// The entity that stands for a data object in the running game, looked for in the scene,
  /// then among the visible interfaces and their buttons; kNoEntity when none does.
  EntityId GetObjectEntity(const TQelObjRef& object) override;
  /// The first visible interface of that data object, or null.
  TGInterface* FindInterface(const TQelObjRef& interface);
  /// The scene's entity under the point for the active command, which leaves out the current
  /// character unless the command may be used on it; kNoEntity for none.
  EntityId FindSceneEntityAt(TPoint position);
  /// Always, or in a menu scene when the game says so: the interfaces are neither seen nor hit.
  bool AreInterfacesHidden();
  /// The first visible interface under the cursor; null while the game hides interfaces.
  TGInterface* GetInterfaceAtCursor() override;
  /// The game's resolution, or the window's while the aspect ratio is unlocked.
  void ApplyGameResolution();
  /// The loading screen that an object of the game's loadings table describes.
  static void ReadLoadingScreen(TLoadingScreen& screen, const TQelObjRef& loading);

  TSceneScroller& GetScroller() { return scroller_; }
  TMainLoop& GetMainLoop() { return mainLoop_; }
  /// What any thread queues for the main loop to hand to the Lua engine-event handlers.
  TEngineEventQueue& GetEngineEvents() { return engineEvents_; }
  /// Hands one engine event to every Lua engine-event handler.
  void EngineEventHandler(const TString& name, const TString& data);
  /// A character entered or left an action area: every action-area handler hears of it.
  void ActionAreaEvent(bool enter, const TQelObjRef& area, const TQelObjRef& character);
  /// Slot -3 any savegame, -2 the slot under the cursor, -1 the selected slot, else a bookmark.
  bool SavegameExists(int32_t slot);
  /// Slot -1 the selected slot, which also leaves the scene's list; else a bookmark.
  void DeleteSavegame(int32_t slot);
  /// Only the movies paused here resume.
  void PauseEntityMovies();
  void ResumeEntityMovies();
  TPoint GetCursorPosition() const { return cursor_; }
  /// (-1, -1) while unknown.
  TPoint GetLastCursorPosition() const { return lastCursor_; }
  void SetLastCursorPosition(TPoint point) { lastCursor_ = point; }
  // Savegames.
  /// Slot -1 is the savegame selected in the current scene's list (a new one past its end),
  /// any other a bookmark.
  void SaveGame(int32_t slot) override;
  void LoadSavegameBySlot(int32_t slot) override;
  /// False when nothing was loaded.
  bool LoadSavegameSlot(int32_t slot);
  bool LoadSavegameNumber(bool bookmark, int32_t number);
  /// False when the file was not written.
  bool WriteSavegame(bool bookmark, int32_t number);
  /// Raises "LoadingSavegameSuccess" or "LoadingSavegameFailed" with the file's path; a file
  /// that does not read whole, or is another game's, leaves the running game as it was.
  bool LoadSavegame(TMSavegame& savegame);
  /// Turns what runs into fields and objects of the game database.
  void PrepareSaveData();
  /// Rebuilds what runs from the game database just read.
  void RestoreAfterLoad();
  /// Set while a savegame loads and while the control goes: data changes then cause nothing.
  bool IsLoadingSavegame() const { return loadingSavegame_; }

  // Loading a game and bringing it to life.
  /// path may come back as the game-data member path or as the absolute path; password gets the
  /// packed-data password for a packed game, else empty.
  bool PreloadGame(TString& path, TString& password, bool showLoadingScreen);
  /// An empty language means the game's standard language.
  bool LoadGame(const TString& path, const TString& password, TString& language, bool firstLoad);
  bool InitGame();
  bool CreateCharacters();
  void CreateInterfaces();
  void ShowCharacterInterfaces();
  void ApplyInterfaceCommand();
  void StartGameScripts();
  void StartFirstScene();
  void RunStartAction();
  /// Loads another game file, named relative to the current game's directory, in place.
  bool ReplaceGame(const wxFileName& path, bool restart);
  const wxFileName& GetGamePath() const { return gamePath_; }
  /// Makes the character current (a null or unknown one re-applies the current one) and shows
  /// the scene, or its own scene when that is null; option not 0 fades into another scene.
  void ChangeCharacter(const TQelObjRef& character, int32_t option, const TQelObjRef& scene);
  /// Lays out the current character's visible interfaces; target, when given, must be visible.
  void UpdateInterfaces(bool followCursor, TGInterface* target);
  TCharacterRoster& GetRoster() { return GetSession().roster; }
  /// Null before the characters are created.
  THCharacter* GetCurrentCharacter() const { return GetSession().roster.GetCurrent(); }
  /// The running character of a character object, or null.
  THCharacter* FindRunningCharacter(const TQelObjRef& character) const { return GetSession().roster.Find(character); }

  /// Offers the last known cursor position again, when there is one.
  void RefreshMousePosition();
  /// Modifiers carry the key's modifier bits or the controller's instance id; value is the
  /// key's repeat flag.
  void KeyEventHandler(int kind, const TString& text, int keyCode, int modifiers, bool value) override;
  void OnControllerButtonDown(int controller, int button);
  void OnControllerButtonUp(int controller, int button);
  void OnControllerAxis(int controller, int axis, int value);
  /// Steers the current character straight toward its position plus a step of its speed in
  /// the direction (about 100 long).
  void WalkByController(TPoint direction);
  /// Not owned; the text console that sees every key first and draws over the frame, null for none.
  void SetConsole(TConsoleInput* console) { console_ = console; }
  /// True when the console window takes the event.
  bool FilterConsoleWindowEvent(SDL_Event& event);
  /// The data objects of the visible interfaces under the cursor, in display order.
  const TQelObjList& GetObjectsUnderCursor() const { return objectsUnderCursor_; }

  /// Opens the dialog's choice box; ignored while one is open.
  void OpenDialog(const TQelObjRef& dialog);
  /// Ignored while none is open.
  void CloseDialog() override;
  /// Null while no dialog is open.
  const TQelObjRef& GetCurrentDialog() const { return dialogBox_.GetDialog(); }
  TDialogChoiceBox& GetDialogBox() { return dialogBox_; }
  TTextPresenter& GetTexts() { return GetSession().texts; }
  /// The control as the running scenes, characters and components see it.
  TGameSceneServices& GetSceneServices() { return sceneServices_; }
  TGameObjectMovies& GetObjectMovies() { return objectMovies_; }
  TKeyInput& GetKeys() { return keys_; }


  /// The behaviour hooks of the script language's AttachBehaviour and RemoveBehaviour.
  void AttachBehaviour(TBehaviourOwner owner, const TQelObjRef& object, TCountedBehaviour& behaviour);
  void RemoveBehaviour(TBehaviourOwner owner, const TQelObjRef& object, TCountedBehaviour& behaviour);

private:
  /// The behaviour list of the owner that stands for the object; null when none runs.
  TBehaviourList* FindBehaviours(TBehaviourOwner owner, const TQelObjRef& object);
  /// Every game behaviour's ControllerEvent, each under its own guard.
  void TellControllerEvent(const TScriptControllerEvent& event);
  /// The active cursor form while something under it can be used.
  void ShowCursorForm();
  /// The saved current scene is one of this game's, by key and by its saved name.
  bool IsSavegameOfThisGame(const TMSavegame& savegame);

  // First: the base's session acts on them.
  TGameSceneServices sceneServices_{*this};
  TGameObjectMovies objectMovies_{*this};
  TGameSceneHost sceneHost_{*this};
  TSceneControl sceneControl_{sceneHost_, GetComponentContext()};
  TMainLoop mainLoop_;
  TEngineEventQueue engineEvents_;
  std::vector<TMovie*> moviesPausedHere_;  // compared with, never followed
  TObjectTweens objectTweens_;
  TDialogChoiceBox dialogBox_{*this};
  TPoint cursor_;
  TPoint lastCursor_;
  TQelObjList objectsUnderCursor_;
  wxFileName gamePath_;
  TConsoleInput* console_ = nullptr;
  TSceneScroller scroller_{*game_, sceneControl_, *this};
  TKeyInput keys_{*game_, sceneControl_, *this, dialogBox_, GetSession().actions};
  bool loadingSavegame_ = false;
};
