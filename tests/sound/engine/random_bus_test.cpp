// The random bus: choices that avoid the recent ones or go in turn, remembered per bus object;
// random pitch and volume; the timing of its continuous modes in rendered samples; its
// description; and choices made on two threads at once.
#include "sound/engine/randombus.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "sound/engine/busfactory.h"
#include "tests/sound/engine/render.h"
#include "tests/sound/engine/test_buses.h"

namespace {

using enginetest::LevelBus;
using soundengine::RandomBus;

// One block as RenderAll requests it, 2048 floats, counted in stereo frames. It is the tolerance
// for start times below.
constexpr int kBlockFrames = 1024;

// The history and the random generator outlive a single bus, so each test starts with an empty
// history and a fixed generator state. That makes the draws on the test's own thread repeatable,
// whichever test ran before.
class RandomBusTest : public testing::Test {
protected:
  void SetUp() override {
    soundengine::ClearRandomBusHistory();
    soundengine::SoundRandom().SetState(0x1234567887654321ULL);
  }
  void TearDown() override { soundengine::ClearRandomBusHistory(); }

  /// A random bus of children tagged 0, 1, ... that play frames frames of level 0.5 + tag / 10.
  static std::unique_ptr<RandomBus> Random(const std::string& members, int children, int frames = -1,
                                           int objectId = 11) {
    auto bus = soundengine::CreateBusFromDescription("[{'type':'random'" + members + "}]", TQelObjList(), nullptr);
    std::unique_ptr<RandomBus> random(dynamic_cast<RandomBus*>(bus.release()));
    // The history is filed under this number. The bus is built without an object, so the number is
    // set by hand; buses given the same one share their past choices.
    random->objectId = objectId;
    // Child i plays at level 0.5 + 0.1 * i, so its samples are never zero and tell which child is
    // sounding.
    for (int i = 0; i < children; ++i)
      random->AddChild(std::make_unique<LevelBus>(0.5f + 0.1f * i, 0.5f + 0.1f * i, frames, i));
    return random;
  }
  // Call this only after a choice has been made, because Playing() is null until then.
  static int PlayingTag(const RandomBus& bus) { return dynamic_cast<LevelBus&>(*bus.Playing()).tag; }

  /// Frames at which the rendered left channel turns from silence to sound and back.
  static std::vector<int> Edges(const std::vector<float>& out) {
    // Samples are interleaved, so the loop steps by two floats and i / 2 is the frame. The state
    // starts as silence: even entries are starts and odd ones ends. Sound in frames 100 to 149
    // gives {100, 150}.
    std::vector<int> edges;
    bool sounding = false;
    for (size_t i = 0; i < out.size(); i += 2) {
      if ((out[i] != 0) == sounding) continue;
      sounding = !sounding;
      edges.push_back(static_cast<int>(i / 2));
    }
    return edges;
  }
};

// With three children and the last two barred, one candidate remains from the third draw on, so
// any lapse in the history shows at once.
TEST_F(RandomBusTest, RandomChoicesAvoidTheRecentOnes) {
  auto bus = Random(",'random':1,'dontrp':2", 3);
  std::vector<int> choices;
  for (int i = 0; i < 1000; ++i) {
    bus->ChooseNext();
    choices.push_back(PlayingTag(*bus));
    EXPECT_EQ(bus->Playing()->parent, bus.get());
  }
  for (size_t i = 2; i < choices.size(); ++i)
    ASSERT_TRUE(choices[i] != choices[i - 1] && choices[i] != choices[i - 2]) << "draw " << i;

  // At least one child must stay eligible, so dontrp is cut to the number of children less one: 5
  // becomes 2 here. A negative value ends up at the same limit.
  auto capped = Random(",'random':1,'dontrp':5", 3);
  capped->ChooseNext();
  EXPECT_EQ(capped->dontrp, 2);
  auto negative = Random(",'random':1,'dontrp':-1", 3);
  negative->ChooseNext();
  EXPECT_EQ(negative->dontrp, 2);
}

TEST_F(RandomBusTest, InTurnGoesOnWhereTheLastBusOfTheObjectStopped) {
  auto bus = Random(",'random':0", 3);
  std::vector<int> choices;
  for (int i = 0; i < 4; ++i) {
    bus->ChooseNext();
    choices.push_back(PlayingTag(*bus));
  }
  EXPECT_EQ(choices, (std::vector<int>{0, 1, 2, 0}));
  // Going in turn, the history holds just the last choice, which is enough to find the next one:
  // after 0, 1, 2, 0 it is {0}, so the next bus of this object starts at 1.
  EXPECT_EQ(soundengine::RandomBusHistory(11), std::vector<int>{0});
  auto next = Random(",'random':0", 3);
  next->ChooseNext();
  EXPECT_EQ(PlayingTag(*next), 1) << "a new bus of the same object";
  auto other = Random(",'random':0", 3, -1, 12);
  other->ChooseNext();
  EXPECT_EQ(PlayingTag(*other), 0) << "another object has a history of its own";
}

// A pitchr of 2 draws from -2 up to but not including 2, while a volr of 6 only lowers the volume,
// from 0 down to just above -6. The bus's own pitch of 5 and volume of -1 do not enter into the
// child's values.
TEST_F(RandomBusTest, PitchAndVolumeLandInTheirRanges) {
  auto bus = Random(",'random':1,'pitchr':2,'volr':6,'pitch':5,'volume':-1", 2);
  float lowest = 0, highest = 0, quietest = 0;
  for (int i = 0; i < 2000; ++i) {
    bus->ChooseNext();
    const float pitch = bus->Playing()->pitch, volume = bus->Playing()->volume;
    ASSERT_TRUE(pitch >= -2 && pitch < 2) << pitch;
    ASSERT_TRUE(volume > -6 && volume <= 0) << volume;
    lowest = std::min(lowest, pitch);
    highest = std::max(highest, pitch);
    quietest = std::min(quietest, volume);
  }
  // These bounds show that the whole range is used. With even draws, the last 0.1 of a pitch span
  // of 4 would catch about 50 of the 2000.
  EXPECT_LT(lowest, -1.9f);
  EXPECT_GT(highest, 1.9f);
  EXPECT_LT(quietest, -5.9f);
  auto plain = Random(",'random':1", 1);
  plain->children[0]->pitch = 3;
  plain->ChooseNext();
  EXPECT_EQ(plain->Playing()->pitch, 3) << "no range: the child's own pitch";
}

// Starts that depend on a clock may be off by up to a block, but the length of a child is exact.
TEST_F(RandomBusTest, ContinuousModesStartWhereTheirTimesSay) {
  const int second = 44100;
  {
    SCOPED_TRACE("ctype 1: a delay of 2 s, then a pause of 0.5 s after each child");
    auto bus = Random(",'random':1,'continuous':1,'ctype':1,'delay':2,'cdelay':0.5", 2, second / 2);
    // The limit counts floats, hence the factor 2 for five seconds of stereo. RenderAll stops at
    // the first short block, so the bus has to deliver full blocks during its pauses too. The
    // edges should lie near frames 88200, 110250, 132300 and 154350.
    const std::vector<int> edges = Edges(enginetest::RenderAll(*bus, 2 * 5 * second));
    ASSERT_GE(edges.size(), 4u);
    EXPECT_NEAR(edges[0], 2 * second, kBlockFrames);
    EXPECT_EQ(edges[1] - edges[0], second / 2);
    EXPECT_NEAR(edges[2] - edges[1], second / 2, kBlockFrames);
    EXPECT_EQ(edges[3] - edges[2], second / 2);
  }
  {
    SCOPED_TRACE("ctype 2: back to back, within the block the last one ended in");
    // A length of 1500 frames is no multiple of 1024, so the first change falls inside the second
    // block. A bus that waited for the next block would leave a gap of silence.
    auto bus = Random(",'random':0,'continuous':1,'ctype':2", 2, 1500);
    const std::vector<float> out = enginetest::RenderAll(*bus, 2 * 6000);
    ASSERT_GE(out.size(), 2u * 6000);
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_NE(out[i], 0.0f) << "frame " << i / 2;
    // Frame 1499 is the last of child 0 and frame 1500 the first of child 1; at frame 3000 the
    // turn comes back to child 0.
    EXPECT_FLOAT_EQ(out[2 * 1499], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 1500], 0.6f);
    EXPECT_FLOAT_EQ(out[2 * 3000], 0.5f);
  }
  {
    SCOPED_TRACE("ctype 2: children shorter than a block follow one another within it");
    // A block of 1024 frames holds three whole children of 300 and part of a fourth, so several
    // choices must be made within one Render call.
    auto bus = Random(",'random':1,'continuous':1,'ctype':2", 3, 300);
    const std::vector<float> out = enginetest::RenderAll(*bus, 2 * 6000);
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_NE(out[i], 0.0f) << "frame " << i / 2;
  }
  {
    SCOPED_TRACE("ctype 3: a new child every second, cutting a longer one");
    // Going in turn makes neighbouring children differ in level, 0.5 against 0.6. A random repeat
    // would leave a change that the comparison below cannot see.
    auto bus = Random(",'random':0,'continuous':1,'ctype':3,'cdelay':1", 2, 3 * second);
    const std::vector<float> out = enginetest::RenderAll(*bus, 2 * 4 * second);
    std::vector<int> changes;
    for (size_t i = 2; i < out.size(); i += 2)
      if (out[i] != out[i - 2]) changes.push_back(static_cast<int>(i / 2));
    ASSERT_EQ(changes.size(), 3u);
    // Each gap is measured from the change before it, and the first from frame 0, so rounding to
    // blocks does not add up over the run.
    for (size_t i = 0; i < changes.size(); ++i)
      EXPECT_NEAR(changes[i] - (i ? changes[i - 1] : 0), second, kBlockFrames) << i;
  }
  {
    SCOPED_TRACE("not continuous: one child, then the end");
    auto bus = Random(",'random':1,'continuous':0", 2, 1500);
    // 1500 stereo frames are 3000 floats: one full block of 2048 and a short one of 952, which
    // ends the rendering. Asking again must give 0 and not start another child.
    EXPECT_EQ(enginetest::RenderAll(*bus, 100000).size(), 3000u);
    std::vector<float> block(2048);
    EXPECT_EQ(bus->Render(block.data(), 2048), 0);
  }
}

TEST_F(RandomBusTest, DescriptionsKeepTheirSettings) {
  // The pitch of 3 is ignored because "volume" is missing, the same chain as in a mixer's
  // description.
  auto bare = soundengine::CreateBusFromDescription("[{'type':'random','pitch':3}]", TQelObjList(), nullptr);
  auto& defaults = dynamic_cast<RandomBus&>(*bare);
  EXPECT_TRUE(defaults.random);
  EXPECT_FALSE(defaults.continuous);
  EXPECT_EQ(defaults.ctype, 1);
  EXPECT_EQ(defaults.cdelay, 1.0);
  EXPECT_EQ(defaults.pitch, 0) << "without \"volume\" the common members stay";
  std::vector<TObjectKey> keys;
  EXPECT_EQ(soundengine::SaveDescription(defaults, keys),
            "[{'type':'random','volume':0,'pitch':0,'hpf':0,'lpf':0,'loops':0,'looping':false,'random':1,"
            "'continuous':0,'ctype':1,'cdelay':1.0,'delay':1.0,'pitchr':0.0,'volr':0.0,'dontrp':0}]");

  // Each of the random bus's own members differs from its default above, so one lost in loading,
  // saving or cloning changes the text. The members stand in the order in which they are saved.
  const std::string text =
      "[{'type':'random','volume':-2,'pitch':0,'hpf':0,'lpf':0,'loops':0,'looping':false,'random':0,"
      "'continuous':1,'ctype':3,'cdelay':0.25,'delay':2.5,'pitchr':1.5,'volr':3.0,'dontrp':1}]";
  auto loaded = soundengine::CreateBusFromDescription(text, TQelObjList(), nullptr);
  EXPECT_EQ(soundengine::SaveDescription(*loaded, keys), text);
  auto& random = dynamic_cast<RandomBus&>(*loaded);
  random.AddChild(std::make_unique<LevelBus>(0.5f, 0.5f));
  // A clone carries the settings and the children but has no child playing, so it must choose
  // before it can be asked for one.
  auto clone = random.Clone();
  EXPECT_EQ(soundengine::SaveDescription(*clone, keys), text);
  EXPECT_EQ(clone->children.size(), 1u);
  EXPECT_EQ(dynamic_cast<RandomBus&>(*clone).Playing(), nullptr);
  // "continuous" is saved as 0 or 1, but true is accepted on loading as well.
  auto asTrue = soundengine::CreateBusFromDescription("[{'type':'random','random':0,'continuous':true}]",
                                                      TQelObjList(), nullptr);
  EXPECT_TRUE(dynamic_cast<RandomBus&>(*asTrue).continuous);
}

TEST_F(RandomBusTest, TwoThreadsChooseForOneObjectAtOnce) {
  // The audio thread and the main thread (endless voices) each draw from a stream of their own
  // and share the history under its lock.
  auto choose = [] {
    // Each thread has a bus of its own, but both carry object number 11, so they meet in one
    // history.
    auto bus = Random(",'random':1,'dontrp':1,'pitchr':1", 3);
    for (int i = 0; i < 2000; ++i) bus->ChooseNext();
  };
  std::thread other(choose);
  choose();
  // The other thread must be done before the history is read here and cleared in TearDown.
  other.join();
  // After 4000 draws in all, the history is still trimmed to a few entries, however the two
  // threads interleaved.
  EXPECT_LE(soundengine::RandomBusHistory(11).size(), 2u);
}

}  // namespace
