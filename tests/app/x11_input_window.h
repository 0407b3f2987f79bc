// A window of ours that xdotool sends real X11 input into: only under an X server (ctest runs
// these cases under xvfb-run).
#pragma once

#include <string>

struct SDL_Window;
struct TEngine;

class TX11InputWindow {
public:
  /// The frames it runs are the engine's.
  explicit TX11InputWindow(TEngine& engine) : engine_(engine) {}
  TX11InputWindow(const TX11InputWindow&) = delete;
  TX11InputWindow& operator=(const TX11InputWindow&) = delete;
  ~TX11InputWindow();

  /// True when SDL runs on X11, so xdotool can reach the window.
  static bool HaveX11();
  /// Opens a 400 x 300 window as the game's whole view and waits until it is mapped; false
  /// (SDL's error is set) when it can't be made.
  bool Open(const char* title);
  /// Runs the frame callback for ms milliseconds.
  void PumpFor(int ms);
  /// Runs xdotool with the arguments while the frames run for at least ms and until it ends;
  /// its exit status.
  int Send(const std::string& arguments, int ms);
  /// "mousemove x y" to the point of the window.
  std::string MoveTo(int x, int y) const;
  SDL_Window* Get() const { return window_; }

private:
  TEngine& engine_;
  SDL_Window* window_ = nullptr;
  int left_ = 0, top_ = 0;
};
