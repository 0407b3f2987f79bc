// Texts in a pool: they act as strings of their own, and a chunk lives exactly as long as the
// pool and the last string in it (ASan reports an early free, its leak check a chunk never freed).
#include "data/textpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Bytes(const TCharString& s) { return s.ToStdString(); }

void Put(TTextPool& pool, TCharString& out, const std::string& text) {
  pool.Assign(out, text.data(), text.data() + text.size());
}

TCharString Pooled(TTextPool& pool, const std::string& text) {
  TCharString s;
  Put(pool, s, text);
  return s;
}

// Distinct texts, so that a string showing another one's bytes is caught.
std::string TextNo(size_t i) { return "text number " + std::to_string(i); }

TEST(TextPool, TextsKeepTheStringRulesAndCompareByContent) {
  struct Case {
    const char* what;
    std::string in, bytes;
  } cases[] = {
      {"plain", "abc", std::string("abc", 4)},
      {"ending with NUL", std::string("ab", 3), std::string("ab", 3)},
      {"starting with NUL", std::string("\0x", 2), std::string("\0x", 3)},
      {"lone NUL", std::string(1, '\0'), std::string(1, '\0')},
      {"empty", "", ""},
      {"short of long", std::string(4095, 's'), std::string(4095, 's') + '\0'},
      {"long", std::string(70000, 'l'), std::string(70000, 'l') + '\0'},
  };
  TTextPool pool;
  TCharString filler = Pooled(pool, "moves later texts further into the chunk");
  for (const Case& c : cases) {
    TCharString s("old value");
    Put(pool, s, c.in);
    const TCharString own(c.in.data(), c.in.data() + c.in.size());
    EXPECT_EQ(Bytes(s), c.bytes) << c.what;
    EXPECT_EQ(s.Size(), static_cast<int64_t>(c.bytes.size())) << c.what;
    EXPECT_EQ(s.IsSet(), !c.bytes.empty()) << c.what;
    EXPECT_TRUE(s == own) << c.what;
    EXPECT_EQ(s.Compare(own), 0) << c.what;
    EXPECT_EQ(s.CStr()[c.bytes.empty() ? 0 : c.bytes.size() - 1], '\0') << c.what;
    EXPECT_EQ(Bytes(TCharString(s)), Bytes(TCharString(own))) << c.what;
  }
  EXPECT_TRUE(Pooled(pool, "abc").Equals("abc"));
  EXPECT_TRUE(Pooled(pool, "abc").EqualsWide(L"abc"));
  EXPECT_EQ(Pooled(pool, "b").Compare(Pooled(pool, "a")), 1);
}

TEST(TextPool, StringsOutliveThePoolThroughMovesCopiesAndOverwrites) {
  const size_t kTexts = 20000;  // some dozens of chunks
  std::vector<TCharString> kept;
  std::vector<size_t> keptNo;
  TCharString copied, swappedIn("own bytes"), overwritten, reallocated;
  {
    TTextPool pool;
    std::vector<TCharString> all;  // its growth moves the strings
    for (size_t i = 0; i < kTexts; ++i) all.push_back(Pooled(pool, TextNo(i)));
    for (size_t i = 0; i < kTexts; i += 997) {
      kept.push_back(std::move(all[i]));
      keptNo.push_back(i);
    }
    copied = all[1];
    std::swap(swappedIn, all[2]);
    overwritten = std::move(all[3]);
    overwritten.Assign("overwritten");
    std::memcpy(all[4].Allocate(5), "room", 5);
    reallocated = std::move(all[4]);
    all[5] = all[6];
    all[7].Clear();
    Put(pool, all[8], TextNo(kTexts));
    all[9].MoveFrom(all[10]);
    EXPECT_EQ(Bytes(all[5]), Bytes(all[6]));
    EXPECT_EQ(Bytes(all[8]), Bytes(TCharString(TextNo(kTexts).c_str())));
    EXPECT_EQ(Bytes(all[9]), Bytes(TCharString(TextNo(10).c_str())));
    EXPECT_FALSE(all[10].IsSet());
  }  // the pool and all other strings in its chunks are gone
  for (size_t k = 0; k < kept.size(); ++k) EXPECT_STREQ(kept[k].CStr(), TextNo(keptNo[k]).c_str());
  EXPECT_STREQ(copied.CStr(), TextNo(1).c_str());
  EXPECT_STREQ(swappedIn.CStr(), TextNo(2).c_str());
  EXPECT_STREQ(overwritten.CStr(), "overwritten");
  EXPECT_STREQ(reallocated.CStr(), "room");
}

TEST(TextPool, ChunkStaysWhileThePoolStillFillsIt) {
  // The chunk's only text released before the next one is handed out from it.
  TTextPool pool;
  TCharString first = Pooled(pool, "first");
  first.Clear();
  TCharString second = Pooled(pool, "second");
  EXPECT_STREQ(second.CStr(), "second");
  TTextPool unused;  // a pool that handed nothing out owns nothing
}

TEST(TextPool, StringsReleasedOnSeveralThreadsFreeTheirChunksOnce) {
  const size_t kTexts = 40000, kThreads = 4;
  std::vector<TCharString> texts(kTexts);
  auto pool = std::make_unique<TTextPool>();
  // Each worker checks and releases a shuffled share of [first, last).
  auto release = [&texts](size_t first, size_t last, std::vector<std::thread>& workers) {
    std::vector<size_t> order(last - first);
    for (size_t i = 0; i < order.size(); ++i) order[i] = first + i;
    std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(first)));
    for (size_t t = 0; t < kThreads; ++t)
      workers.emplace_back([&texts, order, t] {
        for (size_t k = t; k < order.size(); k += kThreads) {
          if (texts[order[k]].Equals(TextNo(order[k]).c_str())) texts[order[k]].Clear();
        }
      });
  };
  for (size_t i = 0; i < kTexts / 2; ++i) Put(*pool, texts[i], TextNo(i));
  std::vector<std::thread> workers;
  release(0, kTexts / 2, workers);  // while the pool goes on filling the chunk of the last ones
  for (size_t i = kTexts / 2; i < kTexts; ++i) Put(*pool, texts[i], TextNo(i));
  release(kTexts / 2, kTexts, workers);
  pool.reset();
  for (std::thread& worker : workers) worker.join();
  // A text that read wrong was left in place.
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const TCharString& s) { return s.IsSet(); }), 0);
}

}  // namespace
