// TMasterControl: the platform-facing half of the one game control. It owns the services that
// live as long as the player runs, the Lua event-handler lists, the full-screen movie and the
// request flags that the frame callback polls.
#pragma once

#include "app/behaviours.h"
#include "app/control_slots.h"
#include "app/loading_control.h"
#include "app/lua_handlers.h"
#include "app/movie_playback.h"
#include "app/paint_control.h"
#include "app/session/game_session.h"
#include "base/geometry.h"
#include "base/tstring.h"
#include "data/qelobjref.h"
#include "data/signalslot.h"
#include "scene/characters/character_host.h"
#include "scene/component_context.h"
#include "scene/interaction_state.h"
#include "scene/interface_services.h"
#include "scene/texts/text_host.h"

#include <memory>
#include <string>
#include <vector>

class TCursorControl;
class TEntityRegistry;
struct TEngine;
class TFontManager;
class TGameClientSDK;
class TGameController;
class TGInterface;
class TQuenvaline;
class TQuenvalineGame;
class TSceneControl;
struct TBehaviourMouseEvent;
class TSoundInterface;
class TextScrollPane;
class wxFileName;

/// Signal ids the master control answers.
enum : int32_t {
  kSignalLoadingProgress = 256,  // value1 units done, value2 units in total
  kSignalMainLoop = 4113,
};

class TMasterControl : public TSignalSlot, public TPaintControl {
public:
  /// What the session's actions act on: the derived control and two of its members, made after
  /// this base and only kept while it is made.
  TMasterControl(TEngine& engine, TActionGameControl& control, TSceneGameControl& scene, TObjectMovieHost& movies);
  ~TMasterControl() override;

  void HandleSignal(const TSignalMessage& signal, TSignalMessage& result) override;

  virtual void MainLoop() = 0;
  virtual bool DrawDialog() = 0;
  virtual bool DrawTexts() = 0;
  virtual void DrawConsole() = 0;
  virtual void DrawConsoleOverlay() = 0;
  virtual void OnMouseMove(TPoint position) = 0;
  virtual void OnMouseButton(TPoint position, int clickKind) = 0;
  virtual void OnMouseHolding(TPoint position) = 0;
  virtual void KeyEventHandler(int kind, const TString& text, int keyCode, int modifiers, bool value) = 0;

  /// The engine that runs the game: its pause switches, window and paths.
  TEngine& GetEngine() { return engine_; }
  TGameSession& GetSession() { return session_; }
  const TGameSession& GetSession() const { return session_; }
  TControlSlots& GetSlots() { return slots_; }
  TCursorControl& GetCursorControl() { return *cursorControl_; }
  TFontManager& GetFontManager() { return *fontManager_; }
  TGameController& GetGameController() { return *gameController_; }
  /// The store clients; the player's services hand them to the commands and the Lua tables.
  TGameClientSDK& GetGameClientSDK() { return *gameClients_; }
  /// What lies under the cursor.
  TInteractionState& GetInteraction() { return interaction_; }
  /// What each running character is handed when it is made.
  TCharacterContext& GetCharacterContext() { return characterContext_; }
  /// What each running interface is handed when it is made.
  TInterfaceContext& GetInterfaceContext() { return interfaceContext_; }
  /// What scenes, interfaces and what they own make their components with.
  TComponentContext& GetComponentContext() { return componentContext_; }
  /// The running game's entities.
  TEntityRegistry& GetEntityRegistry() { return componentContext_.registry; }
  /// What each running text is handed when it is made.
  TTextContext& GetTextContext() { return textContext_; }
  /// The sound back end the constructor starts; tests may put another in its place.
  TSoundInterface* GetSoundInterface() { return sound_.get(); }
  void SetSoundInterface(std::unique_ptr<TSoundInterface> sound);
  /// Null once loading is over.
  TLoadingControl* GetLoadingControl() { return loadingControl_.get(); }
  void DeleteLoadingControl() { loadingControl_.reset(); }
  TBehaviourList& GetGameBehaviours() { return gameBehaviours_; }
  /// The running interfaces; the game control deletes them when it goes.
  std::vector<std::unique_ptr<TGInterface>>& GetInterfaces() { return interfaces_; }
  /// The same, not owned.
  std::vector<TGInterface*> ListInterfaces() const;
  /// Not owned: the ones shown, in the order of the layout, the hit tests and the draw.
  std::vector<TGInterface*>& GetVisibleInterfaces() { return visibleInterfaces_; }
  TQuenvaline* GetGameDatabase() const;
  /// Not owned: the Lua text panels shown, each once, in the order they were shown.
  std::vector<TextScrollPane*>& GetTextPanes() { return textPanes_; }
  /// True when a Lua text panel took the event.
  bool OfferToTextPanes(int kind, TPoint position);
  /// The first visible interface under the cursor, or null.
  virtual TGInterface* GetInterfaceAtCursor() = 0;
  /// The entity that stands for a data object in the running game; kNoEntity when none does.
  virtual EntityId GetObjectEntity(const TQelObjRef& object) = 0;

  void GetScreenSize(int& width, int& height) const {
    width = screenSize_.width;
    height = screenSize_.height;
  }
  void SetScreenSize(TSize size) { screenSize_ = size; }
  TPoint* GetMousePosition() { return &cursorPosition_; }
  void RequestQuit() { quitRequested_ = true; }
  bool IsQuitRequested() const { return quitRequested_; }
  void DropNextClick() { dropNextClick_ = true; }
  bool TakeDropNextClick();
  void SetIntroWait(bool on) { introWait_ = on; }
  bool IsIntroWait() const { return introWait_; }
  void SetMoviesEnabled(bool on) { movie_.SetEnabled(on); }
  /// Plays a movie over the whole screen, in front of the current scene.
  bool PlayAVI(const wxFileName& path, bool fullScreen, int32_t soundHandling) {
    return movie_.Play(path, fullScreen, soundHandling, scene_);
  }
  TMoviePlayback& GetMovie() { return movie_; }
  bool IsMoviePlaying() const { return movie_.IsPlaying(); }

  void SetLoadingScreen(const TLoadingScreen& screen) { loadingScreen_ = screen; }
  const TLoadingScreen& GetLoadingScreen() const { return loadingScreen_; }
  void StartLoadingScreen();

  /// The Lua functions the game registered for its events.
  TLuaHandlers& GetLuaHandlers() { return luaHandlers_; }

  /// Routes a pointer event of kind 1 to 13 to the game's behaviours, the Lua mouse handlers
  /// and the game control.
  void MouseMoveHandler(int kind, TPoint position);
  /// Touches and gestures (kinds 14 to 18) reach only the Lua mouse handlers.
  void MouseEventHandler(int kind, TPoint position, int value, float a, float b);
  /// The script behaviours of the entity's scene object, button and character, in that order,
  /// each hook guarded.
  void NotifyEntityBehaviours(EntityId entity, const TBehaviourMouseEvent& event);

  /// One frame of the game; with frame it holds the render mutex, begins and presents the
  /// frame, without it draws into the frame that is open.
  void Draw(bool frame);
  /// The visible interfaces, last first.
  void DrawInterfaces();
  /// Null while no game is loaded.
  TQelObjRef GetGameObject() const;

protected:
  /// True when it was drawn, with the cursor.
  bool DrawActionText();

  // First, so that it goes last.
  std::unique_ptr<TQuenvalineGame> game_;
  TSceneControl* scene_ = nullptr;  // not owned; the game control's own
  TSize screenSize_;
  TPoint cursorPosition_;

private:
  /// Each Lua mouse handler of the kind once, the registry read again after each call.
  template <class TCall>
  void CallMouseHandlers(int kind, TCall&& call);
  /// The behaviours of the scene, the interface and the entity under the cursor.
  void NotifyBehavioursUnderCursor(int kind);

  TBehaviourList gameBehaviours_;
  TInteractionState interaction_;
  TCharacterContext characterContext_;
  TComponentContext componentContext_;
  TTextContext textContext_;
  TInterfaceContext interfaceContext_{componentContext_};
  // Before the session, whose actions measure with it.
  std::unique_ptr<TFontManager> fontManager_;
  // Before everything that holds its animations, characters or texts, which let go of them first.
  TGameSession session_;
  TLuaHandlers luaHandlers_;
  std::vector<std::unique_ptr<TGInterface>> interfaces_;
  std::vector<TGInterface*> visibleInterfaces_;
  std::vector<TextScrollPane*> textPanes_;
  TEngine& engine_;
  TControlSlots slots_;
  std::unique_ptr<TCursorControl> cursorControl_;
  std::unique_ptr<TGameController> gameController_;
  std::unique_ptr<TLoadingControl> loadingControl_;
  std::unique_ptr<TSoundInterface> sound_;
  std::unique_ptr<TGameClientSDK> gameClients_;
  TMoviePlayback movie_{*this};
  TLoadingScreen loadingScreen_;
  bool introWait_ = false;
  bool quitRequested_ = false;
  bool dropNextClick_ = false;
};
