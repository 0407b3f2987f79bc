// TGameControl: the one game control of a running game. It owns what lives as long as the game
// runs and is not a database object, and answers what the running actions ask of it.
#pragma once

#include "actions/action_game_control.h"
#include "actions/object_tweens.h"
#include "app/game_scene_host.h"
#include "app/main_loop.h"
#include "app/master_control.h"
#include "app/scene_control.h"
#include "app/scene_scroll.h"
#include "ecs/entity_id.h"
#include "files/composedfile.h"

#include <memory>
#include <string>
#include <vector>

class TMovie;
class TQuenvalineGame;
struct RSceneScroll;

/// One key of the game's key bindings.
struct TKeyBinding {
  int keyCode = 0;
  bool skipsText = false;
  int eventKind = 0;
  TQelObjRef action;
};

/// Behaviour owners a script may attach to.
enum TBehaviourOwner { kOwnerGame, kOwnerObject, kOwnerScene, kOwnerCharacter, kOwnerButton, kOwnerInterface };

class TGameControl : public TMasterControl, public TActionGameControl, public TContainerWatcher {
public:
  TGameControl();
  ~TGameControl() override;

  void MainLoop() override;
  bool DrawDialog() override { return false; }
  bool DrawTexts() override { return false; }
  void DrawConsole() override {}
  void DrawConsoleOverlay() override {}
  void OnMouseMove(TPoint position) override;
  void OnMouseButton(TPoint, int) override {}
  void OnMouseHolding(TPoint) override {}

  TQuenvaline* GetGameDb() override;
  void AddObjectTween(const TObjectTween& tween) override { objectTweens_.Add(tween); }
  TQelObjRef GetCurrentCharacterData() override { return TQelObjRef(); }
  TQelObjRef GetCurrentSceneData() override { return sceneControl_.GetCurrentSceneData(); }
  void FinishCharacterWalks() override {}
  void ApplyScrollTarget() override;
  void CancelInteraction() override {}
  void ChangeCharacter(const TQelObjRef&, const TQelObjRef&) override {}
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

  void Missing(TComposedFile& container, const TString& reason) override;
  void Found() override {}

  TSceneControl* GetSceneControl() { return &sceneControl_; }
  TQuenvalineGame& GetGame() { return *game_; }
  TObjectTweens& GetObjectTweens() { return objectTweens_; }
  /// The entity that stands for a data object in the running game, looked for in the scene,
  /// then among the visible interfaces and their buttons; kNoEntity when none does.
  EntityId GetObjectEntity(const TQelObjRef& object);
  /// The first visible interface of that data object, or null.
  TGInterface* FindInterface(const TQelObjRef& interface);
  /// The first visible interface under the cursor; null while the game hides interfaces.
  TGInterface* GetInterfaceAtCursor();
  /// The game's resolution, or the window's while the aspect ratio is unlocked.
  void ApplyGameResolution();
  /// The loading screen that an object of the game's loadings table describes.
  static void ReadLoadingScreen(TLoadingScreen& screen, const TQelObjRef& loading);

  /// Where the scroll step heads for.
  void SetScrollTarget(float x, float y) {
    scrollTargetX_ = x;
    scrollTargetY_ = y;
  }
  TFloatPoint GetScrollTarget() const { return {scrollTargetX_, scrollTargetY_}; }
  TScrollMotion& GetScrollMotion() { return scrollMotion_; }
  /// Moves the view toward its target; always 0.
  int UpdateScroll(int frameMs);
  void CenterScrollOnCharacter();
  void JumpToScrollPoint();
  /// Unclamped.
  void SetScrollPosition(float x, float y);
  /// The view stops where it is, to aim anew at that character if it is the one followed.
  void RetargetScroll(const TQelObjRef& character);
  TMainLoop& GetMainLoop() { return mainLoop_; }
  /// Hands one engine event to every Lua engine-event handler.
  void EngineEventHandler(const TString& name, const TString& data);
  // Lua handler names (UTF-8), each once, in the order they came.
  void AddMainLoopHandler(const std::string& name);
  void AddActionAreaHandler(const std::string& name);
  /// False when the name was not listed.
  bool RemoveMainLoopHandler(const std::string& name);
  bool RemoveActionAreaHandler(const std::string& name);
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
  std::vector<TKeyBinding>& GetKeyBindings() { return keyBindings_; }
  std::vector<std::string>& GetMainLoopHandlers() { return mainLoopHandlers_; }
  std::vector<std::string>& GetActionAreaHandlers() { return actionAreaHandlers_; }
  const TString& GetGameFilePath() const { return gameFilePath_; }
  void SetGameFilePath(const TString& path) { gameFilePath_ = path; }
  /// Set while a savegame loads and while the control goes: data changes then cause nothing.
  bool IsLoadingSavegame() const { return loadingSavegame_; }
  void SetLoadingSavegame(bool on) { loadingSavegame_ = on; }

  /// The behaviour hooks of the script language's AttachBehaviour and RemoveBehaviour.
  void AttachBehaviour(TBehaviourOwner owner, const TQelObjRef& object, TCountedBehaviour& behaviour);
  void RemoveBehaviour(TBehaviourOwner owner, const TQelObjRef& object, TCountedBehaviour& behaviour);

private:
  /// The running instance of a character data object, or null.
  TGCharacter* FindRunningCharacter(const TQelObjRef& character);
  /// The behaviour list of the owner that stands for the object; null when none runs.
  TBehaviourList* FindBehaviours(TBehaviourOwner owner, const TQelObjRef& object);
  RSceneScroll* GetSceneScroll();
  /// The active cursor form while something under it can be used.
  void ShowCursorForm();

  TGameSceneHost sceneHost_{*this};
  TSceneControl sceneControl_{sceneHost_};
  TMainLoop mainLoop_;
  TScrollMotion scrollMotion_;
  std::vector<TMovie*> moviesPausedHere_;  // compared with, never followed
  TObjectTweens objectTweens_;
  float scrollTargetX_ = 0.0f;
  float scrollTargetY_ = 0.0f;
  TPoint cursor_;
  TPoint lastCursor_;
  std::vector<TKeyBinding> keyBindings_;
  std::vector<std::string> mainLoopHandlers_;  // UTF-8 function names
  std::vector<std::string> actionAreaHandlers_;
  TString gameFilePath_;
  std::unique_ptr<TQuenvalineGame> game_;
  bool loadingSavegame_ = false;
};

/// The one game control: set by its constructor, cleared by its destructor.
extern TGameControl* gGameControl;
