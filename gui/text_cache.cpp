// The registry of live text caches.
#include "gui/text_cache.h"

#include <unordered_set>

namespace {

std::unordered_set<TextCache*>& Registry() {
  static std::unordered_set<TextCache*> caches(4096);
  return caches;
}

}  // namespace

TextCache::TextCache() { Registry().insert(this); }

TextCache::~TextCache() { Registry().erase(this); }

void InvalidateTextCaches() {
  for (TextCache* cache : Registry()) cache->Clear();
}
