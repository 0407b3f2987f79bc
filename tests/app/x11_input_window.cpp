#include "tests/app/x11_input_window.h"

#include "app/engine.h"
#include "app/frame_pump.h"
#include "base/clock.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <thread>

TX11InputWindow::~TX11InputWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

bool TX11InputWindow::HaveX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string(driver) == "x11";
}

bool TX11InputWindow::Open(const char* title) {
  window_ = SDL_CreateWindow(title, 0, 0, 400, 300, SDL_WINDOW_SHOWN);
  if (!window_) return false;
  engine_.startup.viewport = TRect(0, 0, 400, 300);
  engine_.startup.gameSize = TSize(400, 300);
  PumpFor(300);  // the window is mapped
  SDL_GetWindowPosition(window_, &left_, &top_);
  return true;
}

void TX11InputWindow::PumpFor(int ms) {
  TStopWatch watch;
  while (watch.Time() < ms) {
    FrameCallback(&engine_);
    SleepMs(2);
  }
}

int TX11InputWindow::Send(const std::string& arguments, int ms) {
  const std::string command = "xdotool " + arguments;
  std::atomic<int> status = -1;
  std::atomic<bool> done = false;
  std::thread sender([&] {
    status = std::system(command.c_str());
    done = true;
  });
  // A loaded machine runs xdotool late: the frames go on until it has sent everything, and a
  // little longer for the X server to hand the last events on.
  PumpFor(ms);
  while (!done) PumpFor(10);
  PumpFor(200);
  sender.join();
  return status;
}

std::string TX11InputWindow::MoveTo(int x, int y) const {
  return "mousemove " + std::to_string(left_ + x) + " " + std::to_string(top_ + y);
}
