// What each frame hands the running game.
#include "app/services/game_frame_client.h"

#include "app/game_control.h"
#include "assets/fonts/fontmanager.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "sound/backend/busvoices.h"
#include "sound/soundinterface.h"

// Turns the frame pump's calls into calls on the game control, or on the movie, sound interface
// and font manager it gives out. Nothing is stored or queued here, so each call takes effect in
// the order the pump makes it. Several handlers on the control take their arguments in another
// order than the pump does, and this is where they are rearranged.
void TGameFrameClient::KeyEvent(int kind, const TString& text, int key, int modifiers, bool repeat) {
  control_.KeyEventHandler(kind, text, key, modifiers, repeat);
}

// The control wants value before a and b. All three are numbers that convert into each other, so
// the compiler would accept a wrong order.
void TGameFrameClient::MouseEvent(int kind, TPoint position, float a, float b, int value) {
  control_.MouseEventHandler(kind, position, value, a, b);
}

void TGameFrameClient::MouseMove(int kind, TPoint cursor) { control_.MouseMoveHandler(kind, cursor); }

void TGameFrameClient::EngineEvent(const TString& name, const TString& data) {
  control_.EngineEventHandler(name, data);
}

// The pump names the controller last and the control names it first. All three are ints, so a
// mix-up would still compile.
void TGameFrameClient::ControllerAxis(int axis, int value, int controller) {
  control_.OnControllerAxis(controller, axis, value);
}

void TGameFrameClient::ControllerButton(bool down, int controller, int button) {
  if (down) control_.OnControllerButtonDown(controller, button);
  else control_.OnControllerButtonUp(controller, button);
}

bool TGameFrameClient::FilterMovieEvent(const SDL_Event& event) { return control_.GetMovie().FilterEvent(event); }

bool TGameFrameClient::FilterConsoleWindowEvent(SDL_Event& event) { return control_.FilterConsoleWindowEvent(event); }

void TGameFrameClient::MainLoop() {
  control_.GetFontManager().UpdateAtlases();
  control_.MainLoop();
}

void TGameFrameClient::Draw(bool present) { control_.Draw(present); }

void TGameFrameClient::UpdateSound() {
  // The sound interface can be null, and the endless voices below are updated even then.
  if (TSoundInterface* sound = control_.GetSoundInterface()) sound->UpdateEngine();
  UpdateEndlessVoices();
}

void TGameFrameClient::PauseSound(bool paused) {
  TSoundInterface* sound = control_.GetSoundInterface();
  // Without a sound interface there is nothing to pause or resume.
  if (!sound) return;
  if (paused) sound->PauseAll();
  else sound->ResumeAll();
}

void TGameFrameClient::WindowResized() { control_.ApplyGameResolution(); }

bool TGameFrameClient::IsQuitRequested() { return control_.IsQuitRequested(); }

bool TGameFrameClient::TakeDropNextClick() { return control_.TakeDropNextClick(); }

bool TGameFrameClient::IsMoviePlaying() { return control_.IsMoviePlaying(); }

bool TGameFrameClient::IsCutsceneRunning() {
  // No flag is kept for this: a cutscene counts as running for as long as the game object links to
  // a cutscene action.
  return !control_.GetGame().GetGameObjectRef().GetLink(fGameCutsceneAction).IsNull();
}

void TGameFrameClient::StopMovie() { control_.GetMovie().Stop(); }

TGameController* TGameFrameClient::GetGameController() { return &control_.GetGameController(); }

void TGameFrameClient::WalkByController(TPoint direction) { control_.WalkByController(direction); }
