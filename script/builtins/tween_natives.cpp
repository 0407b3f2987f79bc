// Tween.Eval: a one-second tween of the engine, advanced to the time asked for.
#include "actions/tween.h"
#include "base/easing.h"
#include "script/builtins/value_natives.h"

#include <algorithm>

float TweenEval(float min, float max, float t, int32_t ease) {
  TTween tween(GetEaseOrDefault(ease), false, false, min, max, 1);
  tween.Update(std::clamp(t, 0.0f, 1.0f));
  return static_cast<float>(tween.value);
}
