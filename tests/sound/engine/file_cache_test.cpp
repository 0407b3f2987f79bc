// The sound file cache: shared images and their use counts, trimming idle files, files that
// cannot be loaded, and two threads acquiring and releasing at once.
#include "sound/engine/audiofilecache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/membuffer.h"
#include "sound/engine/audiosourcebus.h"
#include "tests/sound/engine/render.h"
#include "tests/support/support.h"

namespace {

using soundengine::AudioFileCache;

// Drives the shared file cache with real files in a temporary folder and reads its state back
// through UseCount and FileCount. Acquire loads a file or adds a user to the image already in
// memory, Release takes a user away, and an image without users stays until trimming drops it.
// Trimming goes by the total size of the idle images, so the tests steer it with file sizes and
// the order of releases. UseCount gives -1 for a path the cache does not know and 0 for an idle
// file.
constexpr int64_t kMiB = 1 << 20;

class FileCacheTest : public testing::Test {
protected:
  // The cache is one object for the whole process. Idle files left by another test would count
  // towards the trimming totals, so it is emptied before and after each test.
  FileCacheTest() { cache.Clear(); }
  ~FileCacheTest() override { cache.Clear(); }

  // Fills the file with the first character of its name, so that the contents tell which file was
  // loaded; the thread test relies on this.
  std::string File(const std::string& name, int64_t size) {
    const std::string path = dir.File(name);
    testsupport::WriteFileBytes(path, std::string(static_cast<size_t>(size), name[0]));
    return path;
  }

  AudioFileCache& cache = AudioFileCache::Get();
  testsupport::TempDir dir;
};

TEST_F(FileCacheTest, IdleFilesAreTrimmedOldestFirst) {
  // Reaching 5 MiB idle drops the oldest idle file, and more follow while over 10 MiB remain. With
  // 1/3/6 the last release makes 10 idle: the 1 goes, 9 remain and trimming stops. With 2/2/20 it
  // makes 24, then 22, then 20, so the 20 goes as well.
  const struct {
    const char* name;
    std::vector<int64_t> sizesMiB;    // acquired in this order
    std::vector<int> releaseOrder;    // positions released, one after the other
    std::vector<bool> stays;          // cached afterwards, by position
  } cases[] = {
      {"3/2/1: 6 idle falls to 3", {3, 2, 1}, {2, 1, 0}, {false, true, true}},
      {"6/6/1: each 6 goes as it is let go", {6, 6, 1}, {2, 0, 1}, {false, false, true}},
      {"under 5 idle nothing goes", {1, 2, 1}, {0, 1, 2}, {true, true, true}},
      {"1/3/6: 10 idle is few enough", {1, 3, 6}, {0, 1, 2}, {false, true, true}},
      {"2/2/20: more go while over 10 stay", {2, 2, 20}, {0, 1, 2}, {false, false, false}},
      {"one file of 5 is let go at once", {5}, {0}, {false}},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cache.Clear();
    ++number;
    std::vector<std::string> paths;
    std::vector<TMemoryFile*> files;
    for (size_t i = 0; i < c.sizesMiB.size(); ++i) {
      paths.push_back(File("f" + std::to_string(number) + "_" + std::to_string(i), c.sizesMiB[i] * kMiB));
      files.push_back(cache.Acquire(paths.back()));
      ASSERT_NE(files.back(), nullptr);
    }
    // All files were acquired before the first release, so age follows the position: in the first
    // case file 0 is let go last and still is the one dropped.
    for (int position : c.releaseOrder) cache.Release(files[static_cast<size_t>(position)]);
    int cached = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
      EXPECT_EQ(cache.UseCount(paths[i]), c.stays[i] ? 0 : -1) << "file " << i;
      cached += c.stays[i];
    }
    EXPECT_EQ(cache.FileCount(), cached);
  }
}

TEST_F(FileCacheTest, UsersShareOneImageAndLaterFilesKeepTheirPaths) {
  const std::string a = File("a", 100), b = File("b", 6 * kMiB), c = File("c", 300);
  TMemoryFile* first = cache.Acquire(a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Acquire(a), first);
  EXPECT_EQ(cache.UseCount(a), 2);
  cache.Release(first);
  cache.Release(first);
  EXPECT_EQ(cache.UseCount(a), 0) << "idle but cached";
  EXPECT_EQ(cache.Acquire(a), first) << "handed out again while cached";

  // The first file has a user again, so the second will be the only idle one when it is released.
  // Its removal from between the other two must not upset how the third is found.
  TMemoryFile* big = cache.Acquire(b);
  TMemoryFile* third = cache.Acquire(c);
  cache.Release(big);  // 6 MiB idle: the oldest idle file, the second, goes
  EXPECT_EQ(cache.UseCount(b), -1);
  EXPECT_EQ(cache.Acquire(c), third) << "the third is found under its path";
  EXPECT_EQ(cache.UseCount(c), 2);

  int before = cache.FileCount();
  // An image the cache never handed out is ignored, and no count moves.
  TMemoryFile stranger;
  cache.Release(&stranger);
  EXPECT_EQ(cache.FileCount(), before);
  EXPECT_EQ(cache.UseCount(c), 2);
}

TEST_F(FileCacheTest, FilesThatCannotBeLoadedAreNotCachedAndTriedAgain) {
  const std::string missing = dir.File("later.wav");
  EXPECT_EQ(cache.Acquire(missing), nullptr);
  // An empty file fails like a missing one. Neither may leave an entry, or the path written below
  // would go on failing.
  EXPECT_EQ(cache.Acquire(File("empty", 0)), nullptr);
  EXPECT_EQ(cache.FileCount(), 0);
  testsupport::WriteFileBytes(missing, "now here");
  TMemoryFile* file = cache.Acquire(missing);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetSize(), 8);
}

TEST_F(FileCacheTest, AForgottenNameLoadsAnewAndItsOldFileLeavesTheNewOneFound) {
  const std::string path = File("f", 3 * kMiB), other = File("g", 3 * kMiB);
  TMemoryFile* old = cache.Acquire(path);
  // Only the name is dropped. The old image keeps its user and still has to be released through
  // its pointer, which is why two files are counted further down.
  cache.ForgetName(path);
  EXPECT_EQ(cache.UseCount(path), -1);
  TMemoryFile* fresh = cache.Acquire(path);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(cache.FileCount(), 2);
  cache.Release(cache.Acquire(other));  // 3 MiB idle
  cache.Release(old);                   // 6 MiB idle: the old image goes
  // Both images were loaded from the same path, so dropping the old one must not take away the
  // entry that leads to the new one.
  EXPECT_EQ(cache.UseCount(path), 1);
  EXPECT_EQ(cache.Acquire(path), fresh);
}

// Clones acquire on the audio thread while the main thread releases and trims.
TEST_F(FileCacheTest, TwoThreadsAcquireAndReleaseAtOnce) {
  // Each of the four files has 1.3 MiB: three idle ones make 3.9 MiB, four make 5.2 and pass the
  // mark of 5.
  std::vector<std::string> paths;
  // Four idle files pass the trimming mark: the threads trim and load again now and then.
  for (int i = 0; i < 4; ++i) paths.push_back(File(std::string(1, static_cast<char>('p' + i)), 13 * kMiB / 10));
  std::vector<int16_t> samples(4000, 7);
  const std::string wave = dir.File("w.wav");
  enginetest::WriteWave16(wave, samples, 2, 44100);
  // Both threads add to this count; it is checked on the main thread once the other has been
  // joined.
  std::atomic<int> damaged{0};
  auto work = [&](int seed) {
    soundengine::AudioSourceBus bus;
    bus.SetSource(wave);
    for (int round = 0; round < 200; ++round) {
      // Since 7 leaves 3 when divided by 4, each thread goes round all four files: seed 1 takes 1,
      // 0, 3, 2 and seed 2 takes 2, 1, 0, 3.
      const std::string& path = paths[static_cast<size_t>((round * 7 + seed) % 4)];
      TMemoryFile* file = cache.Acquire(path);
      // The path ends in the one-letter name the file was filled with, so an image that was freed
      // or mixed up while in use is likely to show in its last byte.
      if (!file || file->GetData()[file->GetSize() - 1] != path.back()) ++damaged;
      auto clone = bus.Clone();
      float block[64];
      if (clone->Render(block, 64) != 64) ++damaged;
      cache.Release(file);
    }
  };
  std::thread audio(work, 1);
  work(2);
  audio.join();
  EXPECT_EQ(damaged.load(), 0);
  // Each thread's bus and its clones are gone by now, so every use of the wave file must have been
  // given back.
  EXPECT_EQ(cache.UseCount(wave), 0);
}

}  // namespace
