// The running game as the frame pump's client: input, main loop, draw and quit go to the game
// control.
#pragma once

#include "app/frame_client.h"

class TGameControl;

class TGameFrameClient final : public TFrameClient {
public:
  explicit TGameFrameClient(TGameControl& control) : control_(control) {}

  void KeyEvent(int kind, const TString& text, int key, int modifiers, bool repeat) override;
  void MouseEvent(int kind, TPoint position, float a, float b, int value) override;
  void MouseMove(int kind, TPoint cursor) override;
  void EngineEvent(const TString& name, const TString& data) override;
  void ControllerAxis(int axis, int value, int controller) override;
  void ControllerButton(bool down, int controller, int button) override;
  bool FilterMovieEvent(const SDL_Event& event) override;
  bool FilterConsoleWindowEvent(SDL_Event& event) override;
  /// The fonts' atlases take their new glyphs first, then the game's frame runs.
  void MainLoop() override;
  void Draw(bool present) override;
  void UpdateSound() override;
  void PauseSound(bool paused) override;
  void WindowResized() override;
  bool IsQuitRequested() override;
  bool TakeDropNextClick() override;
  bool IsMoviePlaying() override;
  bool IsCutsceneRunning() override;
  void StopMovie() override;
  TGameController* GetGameController() override;
  void WalkByController(TPoint direction) override;

private:
  TGameControl& control_;
};
