// A frame client that records what the pump delivers, for the pump's tests.
#pragma once

#include "app/engine.h"
#include "app/frame_client.h"

#include <string>
#include <vector>

struct TRecordedMouse {
  int kind;
  TPoint cursor;
};

// Connects itself in its constructor and clears the engine's client in its destructor, so the
// engine must outlive it and a test declares the engine first. The queries answer from public
// members a test sets beforehand or with a fixed false; the other calls are stored for comparison
// or ignored.
class TFrameClientRecorder : public TFrameClient {
public:
  /// The engine's frames deliver to this client while it lives.
  explicit TFrameClientRecorder(TEngine& engine) : engine_(engine) { engine.client = this; }
  ~TFrameClientRecorder() { engine_.client = nullptr; }

  void KeyEvent(int kind, const TString&, int key, int modifiers, bool) override {
    keys.push_back({kind, key, modifiers});
  }
  // Touches get a list of their own, so a finger that also yields a mouse kind can be checked on
  // both sides.
  void MouseEvent(int kind, TPoint position, float, float, int) override { touches.push_back({kind, position}); }
  void MouseMove(int kind, TPoint cursor) override {
    // Plain moves are left out, which lets a test compare the whole list of kinds without allowing
    // for cursor motion.
    if (kind != eEvtMouseMove) mouse.push_back({kind, cursor});
  }
  void EngineEvent(const TString& name, const TString&) override { engineEvents.push_back(name); }
  void ControllerAxis(int, int, int) override {}
  void ControllerButton(bool, int, int) override {}
  bool FilterMovieEvent(const SDL_Event&) override { return false; }
  void MainLoop() override {
    ++mainLoops;
    steps += "main ";
  }
  void Draw(bool) override { steps += "draw "; }
  void UpdateSound() override { steps += "sound "; }
  void PauseSound(bool paused) override { steps += paused ? "pause " : "resume "; }
  void WindowResized() override {}
  bool IsQuitRequested() override { return quit; }
  // Reading the flag clears it: one setting drops one click, and the click after that is delivered
  // again.
  bool TakeDropNextClick() override {
    bool drop = dropNextClick;
    dropNextClick = false;
    return drop;
  }
  bool IsMoviePlaying() override { return false; }
  void StopMovie() override {}
  bool IsCutsceneRunning() override { return cutscene; }
  TGameController* GetGameController() override { return controllers; }
  void WalkByController(TPoint direction) override { walks.push_back(direction); }

  /// The kinds delivered besides moves, in order.
  std::vector<int> MouseKinds() const {
    std::vector<int> kinds;
    for (const TRecordedMouse& m : mouse) kinds.push_back(m.kind);
    return kinds;
  }

  struct TKey {
    int kind, key, modifiers;
  };
  std::vector<TKey> keys;
  std::vector<TRecordedMouse> touches;
  std::vector<TRecordedMouse> mouse;
  std::vector<TString> engineEvents;
  std::vector<TPoint> walks;
  TGameController* controllers = nullptr;
  // Counts the same calls that add "main " to the steps.
  int mainLoops = 0;
  /// The frame's work in the order it ran.
  std::string steps;
  bool dropNextClick = false;
  bool cutscene = false;
  bool quit = false;

private:
  TEngine& engine_;
};
