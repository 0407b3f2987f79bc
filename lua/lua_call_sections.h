// What the profiler learns of each protected Lua call the engine makes; the start-up hands the
// debugger's to the game's state (HandToState), and without a profiling mode each call costs it
// a flag test.
#pragma once

#include "base/tstring.h"

class TLuaCallSections {
public:
  /// Before the call; name is the hook's or chunk's, empty where it has none.
  virtual void BeginLuaCall(const TString& name) = 0;
  /// Right after the call returned.
  virtual void EndLuaCall() = 0;

protected:
  ~TLuaCallSections() = default;
};
