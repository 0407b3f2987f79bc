// The master control's services, signals and loading screen.
#include "app/master_control.h"

#include "app/cursor_control.h"
#include "app/game_controllers.h"
#include "assets/fonts/fontmanager.h"
#include "base/tstring.h"
#include "data/game/game_database.h"
#include "ecs/entity_registry.h"
#include "graphics/renderer.h"
#include "platform/store/game_client_sdk.h"
#include "scene/interface.h"
#include "sound/backend/soundffmpeg.h"

// Members are built in the header's order, not this list's, so fontManager_ and game_ must stay
// declared before session_, which dereferences both. The lambda calls a pure virtual method and
// may run only once the derived control is built.
TMasterControl::TMasterControl(TEngine& engine, TActionGameControl& control, TSceneGameControl& scene,
                               TObjectMovieHost& movies)
    : game_(std::make_unique<TQuenvalineGame>()),
      interaction_(TInteractionContext{GetRegistry(), session_.actions}),
      characterContext_{GetRegistry()},
      componentContext_{GetRegistry()},
      textContext_{GetRegistry()},
      fontManager_(std::make_unique<TFontManager>()),
      session_(control, scene, movies, *fontManager_, *game_, textContext_,
               [this](const TQelObjRef& object) { return GetObjectEntity(object); }),
      engine_(engine),
      cursorControl_(std::make_unique<TCursorControl>(componentContext_, session_.animations)),
      gameController_(std::make_unique<TGameController>()),
      loadingControl_(std::make_unique<TLoadingControl>()),
      sound_(std::make_unique<TSoundFFMPEG>()),
      gameClients_(std::make_unique<TGameClientSDK>()) {}

TMasterControl::~TMasterControl() {
  // The movie's threads play into the sound interface and draw the pause picture.
  movie_.Release();
  // These resets run ahead of the members' own destruction, so session_, whose animations the
  // cursor control was made with, is still there.
  cursorControl_.reset();
  gameController_.reset();
  loadingControl_.reset();
  fontManager_.reset();
  sound_.reset();
  gameClients_.reset();
}

TQuenvaline* TMasterControl::GetGameDatabase() const { return game_.get(); }

// Destroys the previous back end, so pointers fetched from GetSoundInterface before this no longer
// hold.
void TMasterControl::SetSoundInterface(std::unique_ptr<TSoundInterface> sound) { sound_ = std::move(sound); }

std::vector<TGInterface*> TMasterControl::ListInterfaces() const {
  std::vector<TGInterface*> interfaces;
  interfaces.reserve(interfaces_.size());
  for (const std::unique_ptr<TGInterface>& interface : interfaces_) interfaces.push_back(interface.get());
  return interfaces;
}

void TMasterControl::HandleSignal(const TSignalMessage& signal, TSignalMessage& result) {
  // Every signal is answered with 0, unknown ones included.
  result.code = 0;
  switch (signal.code) {
    case kSignalLoadingProgress:
      if (!loadingControl_) return;
      // Progress is recorded even without a renderer. For a growing bar 200 pixels wide, 30 of 120
      // units show 50 pixels.
      loadingControl_->SetProgress(signal.value1, signal.value2);
      if (!gRenderer) return;
      gRenderer->BeginFrame(true, 0);
      loadingControl_->Paint();
      gRenderer->EndFrame(true, true);
      return;
    case kSignalMainLoop:
      MainLoop();
      return;
    default:
      return;
  }
}

// Reading clears the flag, so several requests made before one read drop a single click.
bool TMasterControl::TakeDropNextClick() {
  const bool drop = dropNextClick_;
  dropNextClick_ = false;
  return drop;
}

void TMasterControl::StartLoadingScreen() {
  if (!loadingControl_) return;
  // Copied at the start because SetLoadingScreen replaces the whole struct, size included; the
  // screen size must be known by now, since Setup centres the background with it.
  loadingScreen_.screenSize = screenSize_;
  loadingControl_->Setup(loadingScreen_, sound_.get());
}

