// The laid-out geometry of one text kept between frames, and the registry of every live one,
// which a skin reload marks stale.
#pragma once

#include <cstddef>
#include <string>

#include "assets/fonts/freetypefont.h"

class TextCache {
public:
  /// Registers itself.
  TextCache();
  /// Unregisters itself.
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The next draw lays the text out again.
  void Invalidate() { vertices.Clear(); }
  bool IsValid() const { return vertices.count != 0; }
  /// The bytes [begin, end) on one line at (x, y) in the font; builds the geometry when stale.
  void Draw(TFreetypeFont* font, const char* begin, const char* end, float x, float y);
  void Draw(TFreetypeFont* font, const std::string& text, float x, float y) {
    Draw(font, text.data(), text.data() + text.size(), x, y);
  }
  /// How often a draw found the cache stale and built the geometry.
  int GetBuildCount() const { return builds_; }

  TTextVertexCache vertices;

private:
  int builds_ = 0;
};

/// Marks every registered cache stale; a skin reload calls it.
void InvalidateAllTextCaches();
/// The caches alive now.
size_t RegisteredTextCacheCount();
