// The 33 easing curves. t runs over 0 .. 1 and is not clamped; "Out" mirrors "In" and "InOut"
// joins the two halves unless a family says otherwise.
#include "base/easing.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

double BackIn(double t) { return t * t * (2.70158 * t - 1.70158); }
double BackOut(double t) {
  const double u = 1 - t;
  return 1 + u * u * (1.70158 - 2.70158 * u);
}
double BackInOut(double t) {
  if (t < 0.5) return t * t * 2 * (5.40316 * t - 1.70158);
  const double u = 2 - 2 * t;
  return 1 - 0.5 * u * u * (2.70158 * u - 1.70158);
}

double BounceOut(double t) {
  if (t < 0.36363636363636365) return 7.5625 * t * t;
  if (t < 0.7272727272727273) {
    const double a = t - 0.5454545454545454;
    return 7.5625 * a * a + 0.75;
  }
  if (t < 0.9090909090909091) {
    const double a = t - 0.8181818181818182;
    return 7.5625 * a * a + 0.9375;
  }
  const double a = t - 0.9545454545454546;
  return 7.5625 * a * a + 0.984375;
}
double BounceIn(double t) {
  const double u = 1 - t;
  if (u < 0.36363636363636365) return 1 - 7.5625 * u * u;
  if (u < 0.7272727272727273) {
    const double a = 0.4545454545454546 - t;
    return (1 - 0.75) - 7.5625 * a * a;
  }
  if (u < 0.9090909090909091) {
    const double a = 0.18181818181818177 - t;
    return (1 - 0.9375) - 7.5625 * a * a;
  }
  const double a = 0.045454545454545414 - t;
  return (1 - 0.984375) - 7.5625 * a * a;
}
double BounceInOut(double t) { return t < 0.5 ? BounceIn(2 * t) / 2 : 0.5 + BounceOut(2 * t - 1) / 2; }

double CircIn(double t) { return 1 - std::sqrt(1 - t * t); }
double CircOut(double t) { return std::sqrt(1 - (1 - t) * (1 - t)); }
double CircInOut(double t) {
  if (t < 0.5) return 0.5 - 0.5 * std::sqrt(1 - (2 * t) * (2 * t));
  return 0.5 + 0.5 * std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t));
}

double CubicIn(double t) { return t * t * t; }
double CubicOut(double t) {
  const double u = 1 - t;
  return 1 - u * u * u;
}
double CubicInOut(double t) {
  if (t < 0.5) return 4 * (t * t) * t;
  const double u = 2 - 2 * t;
  return 1 - u * u * u / 2;
}

constexpr double kElasticPeriod = 20.943951023931955;
constexpr double kElasticShift = 22.51474735072685;
double ElasticIn(double t) { return std::pow(2.0, 10 * t - 10) * std::sin(kElasticShift - kElasticPeriod * t); }
double ElasticOut(double t) {
  const double u = 1 - t;
  return 1 + std::pow(2.0, 10 * u - 10) * std::sin(kElasticPeriod * u - kElasticShift);
}
double ElasticInOut(double t) {
  if (t < 0.5) return -0.5 * std::pow(2.0, 20 * t - 10) * std::sin(41.88790204786391 * t - kElasticShift);
  const double u = 2 - 2 * t;
  return 1 + 0.5 * std::pow(2.0, 10 * u - 10) * std::sin(kElasticPeriod * u - kElasticShift);
}

// Jumps at the very end.
double None(double t) { return t == 1.0 ? 1.0 : 0.0; }

double QuadIn(double t) { return t * t; }
double QuadOut(double t) { return 1 - (1 - t) * (1 - t); }

double QuartIn(double t) {
  const double s = t * t;
  return s * s;
}
double QuartOut(double t) {
  const double s = (1 - t) * (1 - t);
  return 1 - s * s;
}
double QuartInOut(double t) {
  if (t < 0.5) {
    const double s = (2 * t) * (2 * t);
    return s * s / 2;
  }
  const double s = (2 - 2 * t) * (2 - 2 * t);
  return 1 - s * s / 2;
}

double QuintIn(double t) {
  const double s = t * t;
  return s * s * t;
}
double QuintOut(double t) {
  const double u = 1 - t;
  const double s = u * u;
  return 1 - s * s * u;
}
double QuintInOut(double t) {
  if (t < 0.5) {
    const double s = (2 * t) * (2 * t);
    return s * s * t;
  }
  const double u = 2 - 2 * t;
  const double s = u * u;
  return 1 - s * s * u / 2;
}

double SineIn(double t) { return 1 - std::cos(t * kHalfPi); }
double SineOut(double t) { return std::cos(kHalfPi - t * kHalfPi); }
double SineInOut(double t) {
  if (t < 0.5) return 0.5 - 0.5 * std::cos(t * kPi);
  return 0.5 + 0.5 * std::cos(kPi - t * kPi);
}

struct TEaseEntry {
  const char* name;
  TEaseFunction function;
};

constexpr TEaseEntry kEases[kEaseCount] = {
    {"BackIn", BackIn},         {"BackOut", BackOut},         {"BackInOut", BackInOut},
    {"BounceIn", BounceIn},     {"BounceOut", BounceOut},     {"BounceInOut", BounceInOut},
    {"CircIn", CircIn},         {"CircOut", CircOut},         {"CircInOut", CircInOut},
    {"CubicIn", CubicIn},       {"CubicOut", CubicOut},       {"CubicInOut", CubicInOut},
    {"ElasticIn", ElasticIn},   {"ElasticOut", ElasticOut},   {"ElasticInOut", ElasticInOut},
    {"LinearIn", EaseLinearIn}, {"LinearOut", EaseLinearIn},  {"LinearInOut", EaseLinearIn},
    {"NoneIn", None},           {"NoneOut", None},            {"NoneInOut", None},
    {"QuadIn", QuadIn},         {"QuadOut", QuadOut},         {"QuadInOut", EaseQuadInOut},
    {"QuartIn", QuartIn},       {"QuartOut", QuartOut},       {"QuartInOut", QuartInOut},
    {"QuintIn", QuintIn},       {"QuintOut", QuintOut},       {"QuintInOut", QuintInOut},
    {"SineIn", SineIn},         {"SineOut", SineOut},         {"SineInOut", SineInOut},
};

}  // namespace

double EaseLinearIn(double t) { return t; }

double EaseQuadInOut(double t) {
  if (t < 0.5) return 2 * t * t;
  const double rest = 2 - 2 * t;
  return 1 - rest * rest / 2;
}

TEaseFunction GetEaseFunction(int32_t index) {
  return index >= 0 && index < kEaseCount ? kEases[index].function : nullptr;
}

TEaseFunction GetEaseOrDefault(int64_t index) {
  return GetEaseFunction(index >= 0 && index < kEaseCount ? static_cast<int32_t>(index) : kDefaultEase);
}

const char* GetEaseName(int32_t index) { return index >= 0 && index < kEaseCount ? kEases[index].name : nullptr; }

int32_t FindEaseIndex(const char* name) {
  for (int32_t i = 0; name && i < kEaseCount; ++i)
    if (std::strcmp(kEases[i].name, name) == 0) return i;
  return -1;
}
