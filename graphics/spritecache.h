// Uploaded pictures kept under a text key, so a picture shown again is not decoded and uploaded
// again; sprites nobody else holds are given up, oldest first, past an upper limit.
#pragma once

#include "base/tstring.h"
#include "graphics/atlashost.h"

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

class TSpriteCache {
public:
  explicit TSpriteCache(TSpriteCacheHost& host) : host_(host) {}
  ~TSpriteCache() { Clear(); }
  TSpriteCache(const TSpriteCache&) = delete;
  TSpriteCache& operator=(const TSpriteCache&) = delete;

  /// Only a key equal in every letter hits; takes no reference and keeps the use order.
  TAtlasSprite* Find(const TString& key) const;
  /// Takes a reference, unless a key equal ignoring case is stored, which changes nothing.
  void Insert(const TString& key, TAtlasSprite* sprite);
  /// Unlike Find, matches ignoring case.
  bool Remove(const TString& key);
  /// Evicts unused sprites, oldest first, down to the lower limit once the upper one is passed.
  bool Trim();
  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
  /// Sprites held by someone besides the cache.
  int32_t GetUsedSize() const;
  /// Sprites only the cache holds; the limits apply to this.
  int32_t GetUnusedSize() const;
  void SetCacheSize(int megabytes);
  void GetReport(std::vector<TString>& lines) const;
  /// Frees every cached sprite whatever its count; holders must not use theirs afterwards.
  void Clear();

  int64_t GetTotalSize() const { return totalSize_; }
  int64_t GetUpperLimit() const { return upperLimit_; }
  int64_t GetLowerLimit() const { return lowerLimit_; }

private:
  struct TNoCaseLess {
    bool operator()(const TString& a, const TString& b) const { return a.CmpNoCase(b) < 0; }
  };
  using TEntries = std::map<TString, TAtlasSprite*, TNoCaseLess>;

  void RemoveEntry(TEntries::iterator entry);
  void Forget(TEntries::iterator entry);

  TSpriteCacheHost& host_;
  TEntries entries_;
  /// Newest at the front; lookups do not move entries.
  std::deque<TEntries::iterator> useOrder_;
  int64_t totalSize_ = 0;
  int64_t upperLimit_ = 40 << 20;
  int64_t lowerLimit_ = 30 << 20;
};
