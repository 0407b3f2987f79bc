// A double moving from one value to another over a duration, shaped by an easing curve.
#pragma once

#include "base/easing.h"

class TTween {
public:
  /// A duration that is not above 0 (NaN too) becomes 1.
  TTween(TEaseFunction ease, bool loop, bool pingPong, double from, double to, double duration);

  /// Advances by dt (in the caller's unit) and writes the value; a loop restarts after the
  /// step that reached the end, so that step still shows the end value.
  void Update(float dt);
  bool IsFinished() const { return elapsed >= duration; }

  double elapsed = 0;
  double duration;
  double from;
  double to;
  double value = 0;
  bool loop;
  bool pingPong;
  TEaseFunction ease;
};
