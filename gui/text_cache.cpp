// The registry of live text caches, and a cache's draw.
#include "gui/text_cache.h"

#include <unordered_set>

namespace {

/// Keyed by address; made on first use and kept to the end of the run, so that caches of
/// static widgets can unregister at exit.
std::unordered_set<const TextCache*>& Registry() {
  static auto* registry = new std::unordered_set<const TextCache*>(4096);
  return *registry;
}

}  // namespace

TextCache::TextCache() { Registry().insert(this); }

TextCache::~TextCache() { Registry().erase(this); }

void TextCache::Draw(TFreetypeFont* font, const char* begin, const char* end, float x, float y) {
  if (!font || !font->loaded || begin == end) return;
  if (!IsValid()) ++builds_;
  font->DrawTextRange(begin, end, nullptr, 0, &vertices, true, nullptr, x, y, 1.0f);
}

void InvalidateAllTextCaches() {
  for (const TextCache* cache : Registry()) const_cast<TextCache*>(cache)->Invalidate();
}

size_t RegisteredTextCacheCount() { return Registry().size(); }
