// The sound-file bus: loops, the seam of a loop, channel layouts, its description members and
// files it cannot read.
#include "sound/engine/audiosourcebus.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "data/qelobjlist.h"
#include "sound/audiodatasource.h"
#include "sound/engine/audiofilecache.h"
#include "sound/engine/busfactory.h"
#include "tests/sound/engine/render.h"
#include "tests/support/support.h"

namespace {

using enginetest::SampleToFloat;
using enginetest::SoundBus;

// The file cache is one object for the whole process, so it is emptied after each test; otherwise
// entries and use counts would carry over into the next. TearDown runs before dir is destroyed.
class SourceBusTest : public testing::Test {
protected:
  void TearDown() override { soundengine::AudioFileCache::Get().Clear(); }

  /// A mono ramp (1, 2, 3, ...) of the given length.
  std::string Ramp(int frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    // Each sample tells its own frame, and none is 0, so a dropped, repeated or silent frame shows
    // up as a wrong value. Lengths must stay within 32767 for the cast to keep this true.
    for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = static_cast<int16_t>(i + 1);
    // The name depends on the length alone: a second call with the same length rewrites the same
    // file with the same samples.
    const std::string path = dir.File("ramp" + std::to_string(frames) + ".wav");
    enginetest::WriteWave16(path, samples, 1, 44100);
    return path;
  }

  testsupport::TempDir dir;
};

TEST_F(SourceBusTest, LoopsPlayTheFileOnceMoreEachWithoutSeam) {
  // Lengths at, before and after the reads' boundaries: 1025 source frames make the first chunk.
  for (int frames : {1024, 1025, 2048, 2049, 3000, 1}) {
    SCOPED_TRACE(frames);
    const std::string path = Ramp(frames);
    auto bus = SoundBus(",'src':'" + path + "','looping':true,'loops':2");
    ASSERT_NE(bus, nullptr);
    const std::vector<float> out = enginetest::RenderAll(*bus, 1 << 22);
    // Two loops mean three passes, each frame giving two floats: 1025 frames make 6150.
    ASSERT_EQ(out.size(), static_cast<size_t>(frames) * 3 * 2);
    for (size_t i = 0; i < out.size(); i += 2) {
      // The expected value wraps straight from the last frame to the first: with 1025 frames,
      // output frame 1024 is 1025 and frame 1025 is 1 again. Exact equality rules out any blending
      // or gap at the seam.
      const float expected = SampleToFloat(static_cast<int16_t>((i / 2) % frames + 1));
      ASSERT_EQ(out[i], expected) << "frame " << i / 2;
      ASSERT_EQ(out[i + 1], expected) << "a mono file fills both channels";
    }
    // Counts the restarts, not the passes, and stays at the limit once the bus has ended.
    EXPECT_EQ(bus->loopsDone, 2);
  }
}

TEST_F(SourceBusTest, LoopingWithoutLimitGoesOn) {
  auto bus = SoundBus(",'src':'" + Ramp(700) + "','looping':true,'loops':0");
  ASSERT_NE(bus, nullptr);
  // RenderAll works in whole blocks and stops at the first one that reaches the limit: 98 blocks
  // of 2048 floats are 200704.
  EXPECT_EQ(enginetest::RenderAll(*bus, 200000).size(), 200704u);
  // Without looping the loop count has no effect: 700 frames are played once, as 1400 floats.
  auto plain = SoundBus(",'src':'" + Ramp(700) + "','looping':false,'loops':3");
  EXPECT_EQ(enginetest::RenderAll(*plain, 200000).size(), 1400u);
}

TEST_F(SourceBusTest, MonoOutputAndSourcesOfMoreChannels) {
  auto mono = std::make_unique<soundengine::AudioSourceBus>();
  mono->SetSource(Ramp(600));
  mono->monoOutput = true;
  const std::vector<float> one = enginetest::RenderAll(*mono, 1 << 20);
  // Mono output gives one float per frame, so 600 frames are 600 floats rather than 1200.
  ASSERT_EQ(one.size(), 600u);
  EXPECT_EQ(one[599], SampleToFloat(600));

  // Four channels: the first two are played, the others left out.
  std::vector<int16_t> quad;
  // Channel c holds 1000 x (c + 1) + f, so the channels' ranges never overlap: 1000 to 1499, 2000
  // to 2499 and so on. A sample from the wrong channel, or a mix of two, cannot pass for the right
  // one.
  for (int f = 0; f < 500; ++f)
    for (int c = 0; c < 4; ++c) quad.push_back(static_cast<int16_t>(1000 * (c + 1) + f));
  const std::string path = dir.File("quad.wav");
  enginetest::WriteWave16(path, quad, 4, 44100);
  auto bus = SoundBus(",'src':'" + path + "'");
  const std::vector<float> out = enginetest::RenderAll(*bus, 1 << 20);
  ASSERT_EQ(out.size(), 1000u);
  for (int f = 0; f < 500; ++f) {
    ASSERT_EQ(out[2 * f], SampleToFloat(static_cast<int16_t>(1000 + f)));
    ASSERT_EQ(out[2 * f + 1], SampleToFloat(static_cast<int16_t>(2000 + f)));
  }
}

TEST_F(SourceBusTest, SrcPrefixAndSavedMembers) {
  const std::string path = Ramp(10);
  // The prefix is taken off when it opens the path and put in front again on saving, so paths with
  // and without it save alike. Inside a path it is ordinary text. The last path need not exist,
  // since nothing is rendered here.
  const struct {
    std::string src;
    std::string loaded, saved;
  } cases[] = {
      {"qelpath:" + path, path, "qelpath:" + path},
      {path, path, "qelpath:" + path},
      {"x/qelpath:y", "x/qelpath:y", "qelpath:x/qelpath:y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.src);
    auto bus = SoundBus(",'src':'" + c.src + "'");
    auto& sound = static_cast<soundengine::AudioSourceBus&>(*bus);
    EXPECT_EQ(sound.GetPath(), c.loaded);
    std::vector<TObjectKey> keys;
    EXPECT_NE(soundengine::SaveDescription(*bus, keys).find("'src':'" + c.saved + "'"), std::string::npos);
  }
}

TEST_F(SourceBusTest, WithoutSrcTheBusIsSilentAndSavesAnEmptyOne) {
  auto bus = SoundBus("");
  ASSERT_NE(bus, nullptr);
  std::vector<float> block(16, 1.0f);
  EXPECT_EQ(bus->Render(block.data(), 16), 0);
  EXPECT_EQ(bus->Describe(), "");
  std::vector<TObjectKey> keys;
  // The whole text is compared, so the order of the members and their default values are part of
  // what is checked.
  EXPECT_EQ(soundengine::SaveDescription(*bus, keys),
            "[{'type':'sound','src':'','volume':0,'pitch':0,'hpf':0,'lpf':0,'loops':0,'looping':false}]");
}

TEST_F(SourceBusTest, TruncatedAndBrokenFilesLeaveTheBusSilentOrShort) {
  std::vector<int16_t> samples(3000, 1234);
  // 3000 samples in two channels are 1500 frames of four bytes, behind a 44-byte header.
  const std::string whole = enginetest::WaveBytes(samples.data(), samples.size() * 2, 2, 44100, false);
  const struct {
    const char* name;
    std::string bytes;
    // The first case keeps 1001 whole frames and three bytes of the next; the partial frame is
    // dropped, which leaves 2002 floats.
    size_t floats;  // what the bus renders
  } cases[] = {
      {"cut inside the data", whole.substr(0, 44 + 1001 * 4 + 3), 2002},
      {"cut inside the header", whole.substr(0, 30), 0},
      {"no data chunk", whole.substr(0, 36), 0},
      {"not a sound", std::string(500, 'x'), 0},
      {"empty", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(std::string(c.name) + ".wav");
    testsupport::WriteFileBytes(path, c.bytes);
    auto bus = SoundBus(",'src':'" + path + "'");
    // An unreadable file still builds a bus; the failure shows as a render of 0 floats.
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(enginetest::RenderAll(*bus, 1 << 16).size(), c.floats);
    auto looping = SoundBus(",'src':'" + path + "','looping':true");
    // A shortened file loops up to the limit, exactly 32 blocks of 2048. A file without frames has
    // to end even when looping, or the bus would restart it for ever.
    EXPECT_EQ(enginetest::RenderAll(*looping, 1 << 16).size(), c.floats ? 1u << 16 : 0u);
  }
  auto missing = SoundBus(",'src':'" + dir.File("none.wav") + "'");
  std::vector<float> block(8);
  EXPECT_EQ(missing->Render(block.data(), 8), 0);
}

TEST_F(SourceBusTest, SeekCloneAndDescribe) {
  std::vector<int16_t> samples(44100 * 2);
  // The value rises by one every 441 frames, that is every 10 ms, so a sample tells the time it
  // came from.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i / 441);
  const std::string path = dir.File("steps.wav");
  enginetest::WriteWave16(path, samples, 1, 44100);
  auto bus = SoundBus(",'src':'" + path + "','pitch':2,'looping':true,'loops':4");
  auto& sound = static_cast<soundengine::AudioSourceBus&>(*bus);
  bus->Seek(1.5);
  // The position is in milliseconds, while Seek takes seconds.
  EXPECT_EQ(sound.GetSource()->GetPosition(), 1500);
  std::vector<float> block(2);
  bus->Render(block.data(), 2);
  // 1.5 s is frame 66150, and 66150 / 441 = 150. The next frame holds 150 too, so interpolating
  // between them would not change the result.
  EXPECT_EQ(block[0], SampleToFloat(150));
  EXPECT_EQ(bus->Describe(), sound.GetSource()->Describe());

  auto clone = bus->Clone();
  auto& copy = static_cast<soundengine::AudioSourceBus&>(*clone);
  EXPECT_EQ(copy.GetPath(), path);
  EXPECT_EQ(copy.pitch, 2);
  EXPECT_EQ(copy.loops, 4);
  EXPECT_TRUE(copy.looping);
  EXPECT_EQ(copy.GetSource()->GetPosition(), 0) << "a clone starts at the beginning";
  // The clone has its own position but shares the cache entry for the path: two users while both
  // buses live, and one after the clone is destroyed.
  EXPECT_EQ(soundengine::AudioFileCache::Get().UseCount(path), 2);
  clone.reset();
  EXPECT_EQ(soundengine::AudioFileCache::Get().UseCount(path), 1);
}

}  // namespace
