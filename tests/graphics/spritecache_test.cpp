/*
 * Checks which sprites the cache keeps, which it gives up and who owns them, using the counters of
 * a fake host instead of a real graphics device. A new sprite starts with one reference held by
 * its creator, and a successful Insert adds the cache's own. Trim looks at insertion order and
 * skips sprites that somebody else still holds. The fixture's cache_ works on the inherited host_,
 * so it must be emptied before the base class tears down.
 */
#include "graphics/spritecache.h"
#include "tests/graphics/fakeatlashost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An int, so a size of 2048 MiB or more would overflow in the products below.
constexpr int kMiB = 1 << 20;

class SpriteCacheTest : public AtlasTest {
protected:
  void TearDown() override {
    cache_.Clear();
    AtlasTest::TearDown();
  }
  // A sprite of the given memory size that only the cache will hold once inserted.
  TAtlasSprite* Add(const TString& key, int megabytes) {
    auto* sprite = new TAtlasSprite;
    sprite->memorySize = megabytes * kMiB;
    cache_.Insert(key, sprite);
    // Insert raised the count to 2 and this drops it to 1, so the returned pointer lives only as
    // long as the cache entry. The key must be unused, because Insert does not take a second
    // sprite for an occupied place.
    sprite->Release();
    return sprite;
  }
  TSpriteCache cache_{host_};
};

TEST_F(SpriteCacheTest, TrimEvictsUnusedSpritesOldestFirst) {
  struct Case {
    const char* name;
    std::vector<int> sizes;  // oldest first, keys "0", "1", ...
    std::vector<int> held;  // indices that a picture still holds
    std::vector<int> kept;  // indices left after the trim
  };
  // The default limits are 40 and 30 MiB. Ten sprites of 5 make 50, so 0 to 3 go and 30 remains.
  // With 0 held only 45 counts, so 1 to 3 go. In {5, 40} the newest stays although 40 is above the
  // lower limit, and {20, 20} is not over 40, so nothing happens.
  const Case cases[] = {
      {"ten of 5 MiB", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, {}, {4, 5, 6, 7, 8, 9}},
      {"oldest held", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, {0}, {0, 4, 5, 6, 7, 8, 9}},
      {"one big entry", {41}, {}, {}},
      {"newest never looked at", {5, 40}, {}, {1}},
      {"under the upper limit", {20, 20}, {}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSpriteCache cache(host_);
    std::vector<TAtlasSprite*> sprites;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      auto* sprite = new TAtlasSprite;
      sprite->memorySize = c.sizes[i] * kMiB;
      cache.Insert(TString::Format(L"%d", static_cast<int>(i)), sprite);
      sprite->Release();
      sprites.push_back(sprite);
    }
    for (int i : c.held) sprites[static_cast<size_t>(i)]->AddRef();
    EXPECT_EQ(cache.Trim(), c.kept.size() != c.sizes.size());
    // Pointers of evicted sprites may dangle now, so survivors are looked up by key, and only the
    // held ones are touched again.
    std::vector<int> kept;
    for (size_t i = 0; i < c.sizes.size(); ++i)
      if (cache.Find(TString::Format(L"%d", static_cast<int>(i)))) kept.push_back(static_cast<int>(i));
    EXPECT_EQ(kept, c.kept);
    for (int i : c.held) sprites[static_cast<size_t>(i)]->Release();
  }
}

TEST_F(SpriteCacheTest, KeysDifferingInCaseShareOnePlace) {
  TAtlasSprite* s = Add(L"a.png", 1);
  EXPECT_EQ(cache_.Find(L"a.png"), s);
  EXPECT_EQ(cache_.Find(L"A.png"), nullptr);
  auto* t = new TAtlasSprite;
  cache_.Insert(L"A.png", t);
  // A count of 1 shows that Insert declined the sprite, so the test still owns t and must release
  // it itself.
  EXPECT_EQ(t->GetRefCount(), 1);
  EXPECT_EQ(cache_.GetCount(), 1);
  EXPECT_TRUE(cache_.Remove(L"A.png"));
  EXPECT_FALSE(cache_.Remove(L"a.png"));
  EXPECT_EQ(cache_.GetCount(), 0);
  EXPECT_EQ(cache_.GetTotalSize(), 0);
  EXPECT_EQ(host_.freed, 1);
  ReleaseAtlasSprite(host_, t);
}

TEST_F(SpriteCacheTest, RemovingAHeldSpriteKeepsItForItsHolder) {
  TAtlasSprite* s = Add(L"held", 1);
  s->AddRef();
  EXPECT_TRUE(cache_.Remove(L"held"));
  EXPECT_EQ(host_.freed, 0);
  EXPECT_EQ(s->GetRefCount(), 1);
  ReleaseAtlasSprite(host_, s);
}

TEST_F(SpriteCacheTest, LookupsDoNotChangeTheEvictionOrder) {
  Add(L"early", 10);
  for (int i = 0; i < 4; ++i) Add(TString::Format(L"late%d", i), 10);
  for (int frame = 0; frame < 3; ++frame) EXPECT_NE(cache_.Find(L"early"), nullptr);
  // The unused total is 50 MiB, so "early" and "late0" go and trimming stops at 30, which leaves
  // "late1".
  EXPECT_TRUE(cache_.Trim());
  EXPECT_EQ(cache_.Find(L"early"), nullptr);
  EXPECT_NE(cache_.Find(L"late1"), nullptr);
}

TEST_F(SpriteCacheTest, EvictedSpritesGiveTheirPageBack) {
  const std::vector<uint8_t> pixels(64 * 64 * 4, 0xFF);
  auto* sprite = new TAtlasSprite;
  ASSERT_TRUE(UploadToAtlas(host_, 64, 64, 4, *sprite, 0, pixels.data()));
  cache_.SetCacheSize(20);
  cache_.Insert(L"big", sprite);
  sprite->Release();
  // Fill past the upper limit with sprites nobody holds.
  Add(L"filler", 21);
  EXPECT_TRUE(cache_.Trim());
  EXPECT_EQ(cache_.Find(L"big"), nullptr);
  EXPECT_EQ(host_.destroyed, 1);
  // The next upload of the same picture finds its page again.
  auto* again = new TAtlasSprite;
  ASSERT_TRUE(UploadToAtlas(host_, 64, 64, 4, *again, 0, pixels.data()));
  EXPECT_EQ(again->parts[0]->pageIndex, 0);
  ReleaseAtlasSprite(host_, again);
}

TEST_F(SpriteCacheTest, SizeIsClampedAndSetsBothLimits) {
  struct Case {
    int megabytes;
    int64_t upper, lower;
  };
  // The lower limits fit 0.6 * upper + 6, for example 0.6 * 100 + 6 = 66. Requests of 10 and 600
  // are first pulled to 20 and 500.
  for (const Case& c : {Case{10, 20, 18}, Case{600, 500, 306}, Case{100, 100, 66}, Case{40, 40, 30}}) {
    cache_.SetCacheSize(c.megabytes);
    EXPECT_EQ(cache_.GetUpperLimit(), c.upper * kMiB) << c.megabytes;
    EXPECT_EQ(cache_.GetLowerLimit(), c.lower * kMiB) << c.megabytes;
  }
}

TEST_F(SpriteCacheTest, Report) {
  std::vector<TString> lines;
  cache_.GetReport(lines);
  EXPECT_EQ(lines, (std::vector<TString>{L"Total number of sprites in cache: 0", L"",
                                         L"Sprites which are not used anymore but still in cache:",
                                         L"Used: 0 KB, Free: 40960 KB", L"",
                                         L"Sprites which are currently used:", L"Used: 0 KB"}));
  Add(L"old.png", 1);
  Add(L"new.png", 2);
  TAtlasSprite* held = Add(L"held.png", 3);
  held->AddRef();
  lines.clear();
  cache_.GetReport(lines);
  // Free is the upper limit less the unused sprites only: 40960 - 3072 = 37888 KB. The held 3072
  // KB are not deducted, and unused sprites are listed newest first.
  EXPECT_EQ(lines, (std::vector<TString>{L"Total number of sprites in cache: 3", L"",
                                         L"Sprites which are not used anymore but still in cache:",
                                         L"Used: 3072 KB, Free: 37888 KB", L"new.png (2048 KB)",
                                         L"old.png (1024 KB)", L"",
                                         L"Sprites which are currently used:", L"Used: 3072 KB",
                                         L"held.png (3072 KB)"}));
  held->Release();
}

TEST_F(SpriteCacheTest, ClearFreesEverySpriteWhateverItsCount) {
  TAtlasSprite* held = Add(L"held", 1);
  held->AddRef();
  Add(L"free", 1);
  // Clear ignores the extra reference, so held is dangling afterwards and must not be released
  // here.
  cache_.Clear();
  EXPECT_EQ(host_.freed, 2);
  EXPECT_EQ(cache_.GetCount(), 0);
  EXPECT_TRUE(gAtlas.sprites.empty());
}

}  // namespace
