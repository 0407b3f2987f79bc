// Timing lines: how long something took, through the log.
#include "base/clock.h"

#include "base/log.h"
#include "base/tstring.h"

#include <SDL.h>

#include <cstdio>

namespace {

void LogTimingText(const char* text) {
  if (gLogLevel >= kLogMax) LogWithUTF8(kLogMax, L"%s", text);
}

}  // namespace

uint32_t StampTicks(uint32_t& stamp) {
  stamp = SDL_GetTicks();
  return stamp;
}

void LogTimeSince(uint32_t& stamp, const char* format) {
  uint32_t now = SDL_GetTicks();
  char text[50];
  // The format must take exactly one int, and text beyond 49 characters is cut. The unsigned
  // difference survives a wrap of the tick counter: from 4294967290 to 10 is 16 ms.
  snprintf(text, sizeof text, format, static_cast<int>(now - stamp));
  LogTimingText(text);
  stamp = now;
}

uint32_t LogTimeSinceIfChanged(uint32_t& stamp, const char* format, int argument) {
  uint32_t now = SDL_GetTicks();
  uint32_t elapsed = now - stamp;
  if (elapsed != 0) {
    char text[50];
    // The caller's argument comes first in the format and the elapsed time second.
    snprintf(text, sizeof text, format, argument, static_cast<int>(elapsed));
    LogTimingText(text);
  }
  stamp = now;
  return elapsed;
}
