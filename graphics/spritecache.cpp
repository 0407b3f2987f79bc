/*
 * Keeps uploaded sprites alive with one reference each and frees those that only the cache still
 * holds once they pass a size limit. A map that ignores letter case holds the sprites, and
 * useOrder_ lists iterators into that map, newest first, so an entry has to enter and leave both
 * together. totalSize_ follows the inserts and removals, while the used and unused sizes are
 * summed afresh from the reference counts. Limits set by SetCacheSize take effect at the next
 * Trim.
 */
#include "graphics/spritecache.h"

#include "base/log.h"
#include "graphics/atlas.h"

#include <algorithm>

namespace {

constexpr int64_t kMiB = 1 << 20;

bool Unused(const TAtlasSprite* sprite) { return sprite && sprite->GetRefCount() == 1; }

}  // namespace

// The map lookup ignores case, so the exact comparison turns a near match into a miss: with "Logo"
// stored, "logo" reaches the entry and still gets null.
TAtlasSprite* TSpriteCache::Find(const TString& key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end() || it->first.Cmp(key) != 0) return nullptr;
  return it->second;
}

void TSpriteCache::Insert(const TString& key, TAtlasSprite* sprite) {
  if (!sprite) return;
  const auto [it, added] = entries_.emplace(key, sprite);
  if (!added) return;
  sprite->AddRef();
  // Map iterators stay valid while other entries come and go, which lets the queue hold them.
  useOrder_.push_front(it);
  totalSize_ += sprite->GetMemorySize();
}

bool TSpriteCache::Remove(const TString& key) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  RemoveEntry(it);
  return true;
}

void TSpriteCache::RemoveEntry(TEntries::iterator entry) {
  TAtlasSprite* sprite = entry->second;
  if (sprite) {
    totalSize_ -= sprite->GetMemorySize();
    sprite->Release();
    if (sprite->GetRefCount() == 0) host_.FreeAtlasSprite(sprite);
  }
  Forget(entry);
}

void TSpriteCache::Forget(TEntries::iterator entry) {
  // The iterator has to leave useOrder_ before the map entry is erased, because erasing
  // invalidates it. The search is linear in the number of entries.
  const auto it = std::find(useOrder_.begin(), useOrder_.end(), entry);
  if (it != useOrder_.end()) useOrder_.erase(it);
  entries_.erase(entry);
}

// True means the upper limit was passed, even if the only unused sprite is the newest one and
// nothing is freed.
bool TSpriteCache::Trim() {
  int32_t unused = GetUnusedSize();
  if (upperLimit_ >= unused || useOrder_.empty()) return false;
  size_t i = 1;
  // i counts back from the oldest entry and grows only past sprites in use. Dropping an entry
  // shortens the queue, so the same i then names the next newer one: with A (oldest, in use), B
  // and C, i becomes 2 and picks B.
  while (lowerLimit_ < unused) {
    const TEntries::iterator entry = useOrder_[useOrder_.size() - i];
    TAtlasSprite* sprite = entry->second;
    if (!sprite) {
      if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"Cache contains empty entry!");
      Forget(entry);
    } else if (sprite->GetRefCount() != 1) {
      ++i;
    } else {
      // The count of 1 is the cache's own reference.
      const int32_t size = sprite->GetMemorySize();
      totalSize_ -= size;
      host_.FreeAtlasSprite(sprite);
      Forget(entry);
      unused -= size;
    }
    // The newest entry is looked at only when it is the only one.
    if (i >= entries_.size()) break;
  }
  return true;
}

int32_t TSpriteCache::GetUsedSize() const {
  int32_t size = 0;
  for (const auto& [key, sprite] : entries_)
    if (sprite && sprite->GetRefCount() > 1) size += sprite->GetMemorySize();
  return size;
}

int32_t TSpriteCache::GetUnusedSize() const {
  int32_t size = 0;
  for (const auto& [key, sprite] : entries_)
    if (Unused(sprite)) size += sprite->GetMemorySize();
  return size;
}

void TSpriteCache::SetCacheSize(int megabytes) {
  if (megabytes < 20 && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"Invalid cache size. Cache size set to minimum size of 20 MB.");
  if (megabytes > 500 && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"Invalid cache size. Cache size set to maximum size of 500 MB.");
  // A request of 600 becomes 500, which gives limits of 500 and 306 MB.
  const int64_t size = std::clamp(megabytes, 20, 500);
  upperLimit_ = size * kMiB;
  // Keeps 40 over 30 and 20 over 18 and scales in between and beyond.
  lowerLimit_ = size * 3 * kMiB / 5 + 6 * kMiB;
}

void TSpriteCache::GetReport(std::vector<TString>& lines) const {
  const int32_t unused = GetUnusedSize();
  const auto entryLine = [](const TEntries::iterator& entry) {
    return entry->first + TString::Format(L" (%d KB)", entry->second->GetMemorySize() >> 10);
  };
  lines.push_back(TString::Format(L"Total number of sprites in cache: %d", GetCount()));
  lines.push_back(TString());
  lines.push_back(L"Sprites which are not used anymore but still in cache:");
  // Free turns negative while the unused sprites exceed the upper limit, until a Trim.
  lines.push_back(TString::Format(L"Used: %d KB, Free: %lld KB", unused >> 10,
                                  static_cast<long long>((upperLimit_ - unused) >> 10)));
  for (const auto& entry : useOrder_)
    if (Unused(entry->second)) lines.push_back(entryLine(entry));
  lines.push_back(TString());
  lines.push_back(L"Sprites which are currently used:");
  // Sizes are rounded down to whole KB before adding, so two sprites of 1536 bytes count as 2 KB.
  int32_t usedKB = 0;
  for (const auto& entry : useOrder_)
    if (entry->second && !Unused(entry->second)) usedKB += entry->second->GetMemorySize() >> 10;
  lines.push_back(TString::Format(L"Used: %d KB", usedKB));
  for (const auto& entry : useOrder_)
    if (entry->second && !Unused(entry->second)) lines.push_back(entryLine(entry));
}

// Also runs from the destructor, so the host must outlive the cache.
void TSpriteCache::Clear() {
  if (!entries_.empty()) host_.ResetPagePackers();
  for (auto& [key, sprite] : entries_)
    if (sprite) host_.FreeAtlasSprite(sprite);
  entries_.clear();
  useOrder_.clear();
  totalSize_ = 0;
}
