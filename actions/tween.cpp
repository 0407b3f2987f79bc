#include "actions/tween.h"

#include <cmath>
#include <utility>

TTween::TTween(TEaseFunction easeFunction, bool loops, bool swaps, double start, double end, double length)
    : duration(length > 0 ? length : 1.0), from(start), to(end), loop(loops), pingPong(swaps), ease(easeFunction) {}

void TTween::Update(float dt) {
  elapsed += std::fmin(duration - elapsed, static_cast<double>(dt));
  value = std::fma(to - from, ease(elapsed / duration), from);
  if (elapsed >= duration && loop) {
    if (pingPong) std::swap(from, to);
    elapsed = 0;
  }
}
