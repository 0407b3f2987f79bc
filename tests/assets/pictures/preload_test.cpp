// Preloading on threads: priorities, hand-over, cancelling at every stage, orphans.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "assets/pictures/preloadqueue.h"
#include "base/clock.h"
#include "base/profile_sections.h"
#include "tests/assets/pictures/picturefixture.h"

namespace picturetest {
namespace {

// Pixels of a picture decoded on the main thread, for comparison.
std::vector<uint8_t> PixelsOf(const TPictureIO& picture) {
  // A picture without pixels gives an empty vector, so that no range is built from a null pointer.
  if (!picture.GetPixels()) return {};
  return {picture.GetPixels(), picture.GetPixels() + picture.GetPixelBytes()};
}

// Only the path is set; nothing is read until a thread or EnsureLoaded does it.
std::unique_ptr<TPictureIO> PictureOf(const std::string& path) {
  auto picture = std::make_unique<TPictureIO>();
  picture->GetPath() = TCharString(path.c_str());
  return picture;
}

class PreloadTest : public PictureFixture {
protected:
  // The eight pictures all differ in size, from 20x9 for p0 to 69x16 for p7, so a mix-up shows in
  // the byte count alone. The big ones decode to 400 x 400 x 4 = 640000 bytes, which the tests
  // about block space depend on.
  void SetUp() override {
    for (int i = 0; i < 8; ++i)
      Make("convert -size " + std::to_string(20 + i * 7) + "x" + std::to_string(9 + i) +
           " gradient:red-blue -alpha set -channel A -fx 'i/w' +channel png32:p" +
           std::to_string(i) + ".png");
    Make("convert p0.png -resize 400x400! big0.png && cp big0.png big1.png");
    for (int i = 0; i < 8; ++i) {
      // The references are decoded on the main thread without a queue, with the same default
      // settings as the preloaded pictures, so the bytes must agree.
      auto reference = PictureOf(File("p" + std::to_string(i) + ".png"));
      ASSERT_TRUE(reference->EnsureLoaded(eLoadDecodeOnly));
      expected_.push_back(PixelsOf(*reference));
    }
  }
  std::vector<std::vector<uint8_t>> expected_;
};

TEST_F(PreloadTest, TheNextJobHonoursPriorities) {
  struct Case {
    std::vector<int32_t> priorities;
    // In these cases the lower number goes first: -2 before -1, and 999 last. Equal priorities
    // keep the order in which they were queued.
    std::vector<int> order;  // indices in the order they are taken
  } cases[] = {{{-1, 999, -1}, {0, 2, 1}}, {{999, -1, -2}, {2, 1, 0}}};
  for (const Case& c : cases) {
    // Declared before the pictures, so the queue outlives them and is still there when one is
    // destroyed.
    TPicturePreloadQueue queue;
    std::vector<std::unique_ptr<TPictureIO>> pictures;
    for (int32_t priority : c.priorities) {
      pictures.push_back(PictureOf(File("p0.png")));
      pictures.back()->SetPreloadPriority(priority);
      queue.Enqueue(pictures.back().get());
    }
    EXPECT_EQ(queue.TakeNext(), nullptr) << "a new queue is stopped";
    queue.Resume();
    for (int index : c.order) {
      EXPECT_EQ(queue.TakeNext(), pictures[size_t(index)].get());
      EXPECT_EQ(pictures[size_t(index)]->GetPreloadState(), ePreloadLoading);
      // No thread runs here, so the test plays its part and takes back the loading state that
      // TakeNext has set.
      pictures[size_t(index)]->SetPreloadState(ePreloadNone);
    }
  }
}

TEST_F(PreloadTest, WithoutThreadsAWaitedPictureLeavesThePendingQueueAndLoadsAtOnce) {
  TPicturePreloadQueue queue;
  queue.Resume();
  auto picture = PictureOf(File("p3.png"));
  queue.Enqueue(picture.get());
  EXPECT_EQ(picture->GetPreloadState(), ePreloadQueued);
  // The main thread cannot wait for a thread that does not exist. EnsureLoaded has to pull the
  // picture out of the pending queue and decode it itself, and afterwards TakeNext finds nothing.
  ASSERT_TRUE(picture->EnsureLoaded(eLoadDecodeOnly));
  EXPECT_EQ(picture->GetPreloadState(), ePreloadNone);
  EXPECT_EQ(PixelsOf(*picture), expected_[3]);
  EXPECT_EQ(queue.TakeNext(), nullptr);
}

TEST_F(PreloadTest, TwoThreadsLoadTwoHundredPicturesWhileTheMainThreadTakesAndReleasesThem) {
  TPicturePreloadQueue queue;
  queue.StartThreads(2, 100000);
  queue.Resume();
  std::vector<std::unique_ptr<TPictureIO>> pictures;
  for (int i = 0; i < 200; ++i) {
    pictures.push_back(PictureOf(File("p" + std::to_string(i % 8) + ".png")));
    queue.Enqueue(pictures.back().get());
    // Taking finished pictures over between the additions makes hand-over, decoding and queueing
    // overlap.
    queue.TakeDone();
    // Every seventh picture is released a little later, at whatever stage it has reached.
    if (i % 7 == 3) pictures[size_t(i - 2)].reset();
  }
  // Waiting for the last one takes over every other finished picture meanwhile.
  ASSERT_TRUE(pictures.back()->EnsureLoaded(eLoadDecodeOnly));
  // At most 2000 rounds of 2 ms, so a picture that never finishes fails the checks below instead
  // of hanging the test. Released pictures are null and count as done.
  for (int rounds = 0; rounds < 2000; ++rounds) {
    bool all = true;
    for (auto& picture : pictures)
      all = all && (!picture || picture->GetPreloadState() == ePreloadFinished ||
                    picture->GetPreloadState() == ePreloadNone);
    if (all) break;
    queue.TakeDone();
    SleepMs(2);
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (!pictures[i]) continue;
    ASSERT_TRUE(pictures[i]->EnsureLoaded(eLoadDecodeOnly)) << i;
    // Picture i was made from file i % 8, so its pixels must match that reference whichever thread
    // decoded it.
    EXPECT_EQ(PixelsOf(*pictures[i]), expected_[i % 8]) << i;
  }
}

TEST_F(PreloadTest, APictureReleasedWhileItWaitsForBlockSpaceIsAbandoned) {
  TPicturePreloadQueue queue;
  queue.StartThreads(1, 1000);
  queue.Resume();
  // The first fills most of the grown block and stays untaken; the second cannot fit.
  auto first = PictureOf(File("big0.png"));
  auto second = PictureOf(File("big1.png"));
  queue.Enqueue(first.get());
  queue.Enqueue(second.get());
  // Both states are needed: the first is decoded but not taken over, so its pixels still occupy
  // the block, and the thread has begun the second. Together they would need 1280000 bytes, more
  // than 1 MiB.
  while (first->GetPreloadState() != ePreloadLoaded || second->GetPreloadState() != ePreloadLoading)
    SleepMs(1);
  // The loading state is set before the thread gets to its wait for space, and this pause gives it
  // time to arrive there.
  SleepMs(20);
  second.reset();
  // The released picture must not turn up in the list, as its pointer is no longer valid.
  std::vector<TPictureIO*> done = queue.CollectDone();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0], first.get());
  // Without a renderer the upload keeps the pixels in a buffer of the picture's own.
  EXPECT_FALSE(first->Upload(false));
  EXPECT_EQ(first->GetPreloadState(), ePreloadFinished);
  EXPECT_EQ(first->GetBufferWidth(), 400);
  EXPECT_NE(first->GetPixels(), nullptr);
}

TEST_F(PreloadTest, PicturesOfADetachedOwnerAreDeletedWhenTheThreadHandsThemOver) {
  TPicturePreloadQueue queue;
  queue.StartThreads(1, 1000);
  queue.Resume();
  std::vector<std::unique_ptr<TPictureIO>> owned;
  owned.push_back(PictureOf(File("big0.png")));
  owned.push_back(PictureOf(File("big1.png")));
  owned.push_back(PictureOf(File("p1.png")));
  for (auto& picture : owned) queue.Enqueue(picture.get());
  // The first is handed over and untaken, so the second waits for block space in state 2.
  while (owned[1]->GetPreloadState() != ePreloadLoading) SleepMs(1);
  // Kept only to compare addresses. The queue takes this picture over and deletes it later, so the
  // pointer must not be followed.
  TPictureIO* reading = owned[1].get();
  // The vector is changed in place: the picture a thread is working on moves to the queue, while
  // the one already decoded and the one still pending stay with the caller.
  queue.DetachPictures(owned);
  ASSERT_EQ(owned.size(), 2u) << "the picture being read went to the orphans";
  EXPECT_NE(owned[0].get(), reading);
  EXPECT_EQ(owned[1]->GetPreloadState(), ePreloadFinished) << "a pending one is cancelled";
  // Taking the first picture over frees its block space, which lets the thread go on with the
  // orphan. The rounds after this give it time to be handed over as well.
  for (int i = 0; i < 2000 && queue.TakeDone() == 0; ++i) SleepMs(1);
  for (int i = 0; i < 200; ++i) {
    queue.TakeDone();
    SleepMs(1);
  }
  EXPECT_EQ(owned[0]->GetPreloadState(), ePreloadFinished);
  owned.clear();
}

TEST_F(PreloadTest, APictureWhosePreloadFailedLoadsAgainOnceFailuresAreReset) {
  TPicturePreloadQueue queue;
  queue.StartThreads(1, 100000);
  queue.Resume();
  // The file does not exist yet, so the thread's attempt fails. The picture is still handed over
  // as ePreloadLoaded, and the failure shows only when EnsureLoaded takes it.
  auto picture = PictureOf(File("later.png"));
  queue.Enqueue(picture.get());
  while (picture->GetPreloadState() != ePreloadLoaded) SleepMs(1);
  EXPECT_FALSE(picture->EnsureLoaded(eLoadDecodeOnly)) << "the thread found no file";
  EXPECT_EQ(picture->GetPreloadState(), ePreloadFinished);
  Make("cp p5.png later.png");
  EXPECT_FALSE(picture->EnsureLoaded(eLoadDecodeOnly)) << "not tried again until failures are reset";
  TPictureIO::ResetLoadFailures();
  // The reset also turns the finished state back into none, so the next EnsureLoaded starts a
  // fresh load instead of repeating the old result.
  EXPECT_EQ(picture->GetPreloadState(), ePreloadNone);
  ASSERT_TRUE(picture->EnsureLoaded(eLoadDecodeOnly));
  EXPECT_EQ(PixelsOf(*picture), expected_[5]);
}

}  // namespace
}  // namespace picturetest

namespace picturetest {
namespace {

// What the profiler hears: each decoding opens and closes a section of its thread, each taking
// over one of the main thread.
class TSectionLog : public TProfileSections {
public:
  void BeginThreadSection(int category, const char* name, int id) override {
    // Sections are reported from the preload threads and the main thread at once, so both
    // callbacks lock before they touch the shared containers.
    std::lock_guard<std::mutex> lock(mutex);
    entries.push_back("begin " + std::to_string(category) + " " + std::to_string(id) + " " + name);
    open[id] += 1;
  }
  void EndThreadSection(int category, int id) override {
    std::lock_guard<std::mutex> lock(mutex);
    entries.push_back("end " + std::to_string(category) + " " + std::to_string(id));
    open[id] -= 1;
  }
  std::mutex mutex;
  std::vector<std::string> entries;
  // Sections begun minus sections ended for each thread id; 0 once they are all paired.
  std::map<int, int> open;
};

TEST_F(PreloadTest, EachDecodingIsASectionOfItsThread) {
  TSectionLog sections;
  // Installed before the threads start and removed after the inner scope has destroyed the queue.
  // The loop over the entries takes no lock and relies on that order.
  gProfileSections.Install(&sections);
  {
    TPicturePreloadQueue queue;
    queue.StartThreads(2, 100000);
    queue.Resume();
    std::vector<std::unique_ptr<TPictureIO>> pictures;
    for (int i = 0; i < 8; ++i) {
      pictures.push_back(PictureOf(File("p" + std::to_string(i) + ".png")));
      queue.Enqueue(pictures.back().get());
    }
    // The threads decode them all; the main thread only takes them over.
    for (int rounds = 0; rounds < 2000 && pictures.back()->GetPreloadState() != ePreloadFinished; ++rounds) {
      queue.TakeDone();
      SleepMs(2);
    }
    for (auto& picture : pictures) ASSERT_TRUE(picture->EnsureLoaded(eLoadDecodeOnly));
  }
  gProfileSections.Install(nullptr);
  size_t begun = 0;
  size_t created = 0;
  for (const std::string& entry : sections.entries) {
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    if (entry.rfind("begin ", 0) != 0) continue;
    EXPECT_NE(entry.find("/p"), std::string::npos) << entry;
    // The main thread takes each decoded picture over in a section of its own; one that no
    // thread had started yet it loads itself, in another.
    if (entry.rfind("begin 1 -1 ", 0) == 0) {
      // The id -1 is the main thread. Its entries with "create" are take-overs of what a thread
      // decoded; the others are loads it did itself and are not counted.
      if (entry.rfind("begin 1 -1 create ", 0) == 0) ++created;
      continue;
    }
    ++begun;
    // With two threads the ids are 0 and 1.
    EXPECT_TRUE(entry.rfind("begin 1 0 ", 0) == 0 || entry.rfind("begin 1 1 ", 0) == 0) << entry;
  }
  EXPECT_GT(begun, 0u);
  // The split between the threads and the main thread depends on timing, so no fixed count is
  // expected, only that the two numbers agree.
  EXPECT_EQ(created, begun) << "each picture a thread decoded is taken over once";
  for (const auto& [thread, count] : sections.open) EXPECT_EQ(count, 0) << thread;
}

TEST_F(PreloadTest, MakingAPictureDrawableOnTheMainThreadIsASectionOnlyWhenItLoads) {
  TSectionLog sections;
  gProfileSections.Install(&sections);
  auto picture = PictureOf(File("p3.png"));
  ASSERT_TRUE(picture->EnsureLoaded(eLoadDecodeOnly));
  // The second call finds the picture loaded and must add no entry, so the log holds a single
  // pair.
  ASSERT_TRUE(picture->EnsureLoaded(eLoadDecodeOnly));
  gProfileSections.Install(nullptr);
  EXPECT_EQ(sections.entries, (std::vector<std::string>{"begin 1 -1 " + File("p3.png"), "end 1 -1"}));
}

}  // namespace
}  // namespace picturetest
