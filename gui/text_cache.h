// Laid-out text that widgets keep between frames, and the registry through which a skin reload
// marks all of it stale.
#pragma once

#include "assets/fonts/freetypefont.h"

/// Registered for its whole life; main thread only.
class TextCache : public TTextVertexCache {
public:
  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
};

/// Empties every live TextCache, so that each text is laid out again at its next draw.
void InvalidateTextCaches();
