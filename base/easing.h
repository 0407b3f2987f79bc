// The easing curves of tweens: one table whose order is the easing number scripts and commands use.
#pragma once

#include <cstdint>

using TEaseFunction = double (*)(double t);

/// The number of entries of the easing table (0 .. 32).
inline constexpr int32_t kEaseCount = 33;
/// "LinearInOut", what scripts get for an easing number they leave out or give wrong.
inline constexpr int32_t kDefaultEase = 17;

/// The curve of an easing number, or null outside 0 .. 32.
TEaseFunction GetEaseFunction(int32_t index);
/// The curve of an easing number; kDefaultEase's outside 0 .. 32.
TEaseFunction GetEaseOrDefault(int64_t index);
/// Its name ("BackIn" .. "SineInOut"), or null outside 0 .. 32.
const char* GetEaseName(int32_t index);
/// The easing number of a name, or -1.
int32_t FindEaseIndex(const char* name);

double EaseLinearIn(double t);
double EaseQuadInOut(double t);
