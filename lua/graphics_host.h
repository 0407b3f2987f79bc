// What the graphics module asks of the running game: its timed Lua callbacks. The game hands
// its main loop to its state (TLuaHosts); without it the calls start nothing.
#pragma once

#include <cstdint>
#include <string>

class TLuaGraphicsHost {
public:
  /// A tween from 0 to 1 over durationMs that calls the function under reference (owned from
  /// now on) each frame with its value.
  virtual void AddCallbackTween(int32_t ease, bool loop, bool pingPong, double durationMs, int reference) = 0;
  /// Both false, nothing kept, when the list of delayed calls is full.
  virtual bool AddDelayedString(const std::string& code, double delayMs) = 0;
  /// The reference is owned from now on; a refused one stays the caller's.
  virtual bool AddDelayedFunction(int reference, double delayMs) = 0;

protected:
  ~TLuaGraphicsHost() = default;
};
