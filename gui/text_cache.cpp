// The registry of live text caches.
#include "gui/text_cache.h"

#include <unordered_set>

namespace {

// Never freed, so that caches destroyed at exit still find it.
std::unordered_set<TextCache*>& Registry() {
  static auto* caches = new std::unordered_set<TextCache*>(4096);
  return *caches;
}

}  // namespace

TextCache::TextCache() { Registry().insert(this); }

TextCache::~TextCache() { Registry().erase(this); }

void InvalidateTextCaches() {
  for (TextCache* cache : Registry()) cache->Clear();
}
