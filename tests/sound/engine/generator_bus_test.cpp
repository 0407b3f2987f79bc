// The generator bus: a native class's samples at the engine's rate and under pitch, one object
// per copy, and classes that are unknown, lack their method or fail.
#include "sound/engine/generatorbus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "sound/engine/busfactory.h"
#include "tests/sound/engine/render.h"
#include "tests/sound/engine/test_buses.h"

namespace {

using soundengine::GeneratorBus;

// Plays small test classes through the generator bus and checks the samples, the frames an object
// has produced and the number of live objects. A description names the class in 'src', the bus
// makes an object of it, and Render pulls the sound from that object. The object's own frame count
// tells a bus that generated from one that only handed out silence.
class GeneratorBusTest : public testing::Test {
protected:
  // The members go in right after the volume, so they must begin with a comma; an empty string
  // gives a description without a source.
  static std::unique_ptr<GeneratorBus> Generator(const std::string& members) {
    auto bus = soundengine::CreateBusFromDescription("[{'type':'gen','volume':0" + members + "}]", TQelObjList(),
                                                     nullptr);
    return std::unique_ptr<GeneratorBus>(dynamic_cast<GeneratorBus*>(bus.release()));
  }
  // The cast is unchecked: use this only on a bus whose source is TestSine and whose generator is
  // not null.
  static int64_t Generated(const GeneratorBus& bus) {
    return static_cast<const enginetest::SineObject*>(bus.GetGenerator())->frames;
  }

  enginetest::GeneratorClasses classes;
};

TEST_F(GeneratorBusTest, TheClassPlaysAtTheEngineRateAndUnderPitch) {
  auto bus = Generator(",'src':'TestSine'");
  ASSERT_NE(bus->GetGenerator(), nullptr);
  EXPECT_TRUE(bus->IsEndless());
  const std::vector<float> out = enginetest::RenderAll(*bus, 2 * 44100);
  ASSERT_GE(out.size(), 2u * 44100);
  // At 441 Hz a period is 100 frames. A step of 97 shares no factor with it, so the 455 checks
  // meet every phase of the sine.
  for (size_t frame = 0; frame < 44100; frame += 97) {
    const double expected = std::sin(2 * M_PI * 441.0 * static_cast<double>(frame) / 44100.0);
    ASSERT_NEAR(out[2 * frame], expected, 1e-5) << frame;
    ASSERT_EQ(out[2 * frame + 1], out[2 * frame]);
  }

  auto octave = Generator(",'src':'TestSine','pitch':12");
  // A pitch of 12 semitones is an octave, so 20480 frames of output use up about 40960 generated
  // ones. The tolerance of 0.01 leaves room for some 200 frames read ahead.
  const int frames = 20 * 1024;
  enginetest::RenderAll(*octave, 2 * frames);
  EXPECT_NEAR(static_cast<double>(Generated(*octave)) / frames, 2.0, 0.01);
}

TEST_F(GeneratorBusTest, ACloneOwnsAnObjectOfItsOwn) {
  // Counts are compared with this start value, so objects alive before the test do not matter: two
  // more with the clone, one more after it is gone.
  const int live = enginetest::gLiveGenerators;
  auto bus = Generator(",'src':'TestSine'");
  enginetest::RenderAll(*bus, 4096);
  auto clone = bus->Clone();
  auto& copy = dynamic_cast<GeneratorBus&>(*clone);
  EXPECT_NE(copy.GetGenerator(), bus->GetGenerator());
  // The copy starts from the beginning even though the original has already played.
  EXPECT_EQ(Generated(copy), 0);
  EXPECT_EQ(enginetest::gLiveGenerators, live + 2);
  clone.reset();
  EXPECT_EQ(enginetest::gLiveGenerators, live + 1);
  EXPECT_GT(Generated(*bus), 0) << "the original keeps its object";
  std::vector<TObjectKey> keys;
  EXPECT_EQ(soundengine::SaveDescription(*bus, keys),
            "[{'type':'gen','src':'TestSine','volume':0,'pitch':0,'hpf':0,'lpf':0,'loops':0,'looping':false}]");
}

TEST_F(GeneratorBusTest, BrokenClassesStaySilentAndFinite) {
  std::vector<TObjectKey> keys;
  auto none = Generator("");
  EXPECT_EQ(soundengine::SaveDescription(*none, keys),
            "[{'type':'gen','src':'','volume':0,'pitch':0,'hpf':0,'lpf':0,'loops':0,'looping':false}]");
  std::vector<float> block(2048, 7.0f);
  // These sources give no object at all, and Render ends at once with 0. The classes in the next
  // loop do give one but no usable sound, and there the bus goes on returning full blocks of
  // silence.
  for (const char* src : {"", ",'src':'NoSuchClass'", ",'src':'TestNoConstructor'"}) {
    auto bus = Generator(src);
    EXPECT_EQ(bus->GetGenerator(), nullptr) << src;
    EXPECT_EQ(bus->Render(block.data(), 2048), 0) << src;
  }
  for (const char* src : {",'src':'TestNoMethod'", ",'src':'TestBroken'"}) {
    // A filter carries its history from block to block, so a non-finite sample let in once would
    // also show in the later passes.
    auto bus = Generator(std::string(src) + ",'lpf':40");
    for (int i = 0; i < 3; ++i) {
      std::fill(block.begin(), block.end(), 0.0f);
      ASSERT_EQ(bus->Render(block.data(), 2048), 2048) << src;
      for (float sample : block) ASSERT_EQ(sample, 0.0f) << src;
    }
  }
}

TEST_F(GeneratorBusTest, ScriptCodeRunsOnlyOnTheThreadThatMadeItsObject) {
  auto bus = Generator(",'src':'TestSine'");
  std::vector<float> block(2048, 0.0f);
  // The join comes before the count is read, so the two threads never touch it at once. The same
  // call from the creating thread below does generate.
  std::thread([&] { bus->Render(block.data(), 2048); }).join();
  EXPECT_EQ(Generated(*bus), 0);
  for (float sample : block) ASSERT_EQ(sample, 0.0f);
  bus->Render(block.data(), 2048);
  EXPECT_GT(Generated(*bus), 0);
}

}  // namespace
