// The parameters in force down a bus tree, the common description members, and copies.
#include "sound/engine/audiobus.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <memory>

#include "data/qelobjlist.h"

namespace {

using soundengine::AudioBus;

// A bus of no kind, to drive the base on its own.
class PlainBus : public AudioBus {
public:
  int Render(float*, int) override { return 0; }
  void UpdateValues() override {}
  // Starts from a fresh bus and lets CopyFrom fill it, so whatever CopyFrom leaves out keeps its
  // default in the copy.
  std::unique_ptr<AudioBus> Clone() const override {
    auto copy = std::make_unique<PlainBus>();
    copy->CopyFrom(*this);
    return copy;
  }
};

TEST(BusBase, ParametersInForce) {
  PlainBus root;
  root.pitch = 12;
  root.volume = -6;
  root.UpdateEffective();
  // A semitone is 0.0833295 of an octave here, slightly under 1/12, so 12 semitones give
  // 2^0.999954, about 1.99994, and not 2.
  EXPECT_NEAR(root.pitchFactor, 1.99994, 1e-5);
  EXPECT_NE(root.pitchFactor, 2.0f);
  // Decibels of amplitude: 10^(-6/20) is 0.501187.
  EXPECT_NEAR(root.gain, 0.501187, 1e-6);
  EXPECT_FLOAT_EQ(root.eq.mid1Width, 200);  // no mixer: the defaults stay

  // The parent's values in force are set by hand and UpdateEffective is not called on it, so the
  // child is measured against exactly these numbers.
  PlainBus parent;
  parent.effectiveLpf = 40;
  parent.effectiveHpf = 5;
  parent.pitchFactor = 0.5f;
  parent.eq.lowGain = 3;
  auto child = std::make_unique<PlainBus>();
  child->lpf = 10;
  child->hpf = 20;
  child->pitch = 2;
  // AddChild takes ownership, so the raw pointer is kept to reach the child afterwards.
  PlainBus* attached = child.get();
  parent.AddChild(std::move(child));
  attached->UpdateEffective();
  EXPECT_EQ(attached->parent, &parent);
  // For each filter the larger value wins: 40 of the parent over the child's 10, then the child's
  // 20 over 5. Pitch factors multiply instead.
  EXPECT_EQ(attached->effectiveLpf, 40);
  EXPECT_EQ(attached->effectiveHpf, 20);
  EXPECT_FLOAT_EQ(attached->pitchFactor, 0.5f * std::exp2(2 * 0.0833295f));
  EXPECT_EQ(attached->eq.lowGain, 3);

  soundengine::MixerSnapshot mixer;
  mixer.lpf = 70;
  mixer.hpf = 1;
  mixer.pitch = -12;
  mixer.eq.highGain = 0.25f;
  root.mixer = &mixer;
  root.lpf = 80;
  root.UpdateEffective();
  // The mixer joins by the same rules: 80 beats its 70, its 1 beats the bus's 0, and pitches of 12
  // and -12 cancel to a factor of 1.
  EXPECT_EQ(root.effectiveLpf, 80);
  EXPECT_EQ(root.effectiveHpf, 1);
  EXPECT_FLOAT_EQ(root.pitchFactor, 1.0f);
  EXPECT_EQ(root.eq.highGain, 0.25f);
}

TEST(BusBase, CommonMembersLoad) {
  // Numbers are forced into range: 2.9 loops become 2, 1e30 stops at the largest int and 1e300 at
  // the largest float. A member of the wrong type keeps its default without stopping the others,
  // and looping accepts only a true boolean, not 1.
  const struct {
    const char* json;
    float volume, pitch, hpf, lpf;
    int loops;
    bool looping;
  } cases[] = {
      {R"({"pitch":3})", 0, 0, 0, 0, 0, false},  // without "volume" nothing is read
      {R"({"volume":-6})", -6, 0, 0, 0, 0, false},
      {R"({"volume":1.5,"pitch":-2,"hpf":10,"lpf":20.5,"loops":3,"looping":true})", 1.5f, -2, 10, 20.5f, 3, true},
      {R"({"volume":0,"loops":2.9,"looping":1})", 0, 0, 0, 0, 2, false},
      {R"({"volume":"loud","pitch":null,"loops":1e30})", 0, 0, 0, 0, 2147483647, false},
      {R"({"volume":1e300})", 3.4028235e38f, 0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    rapidjson::Document document;
    document.Parse(c.json);
    PlainBus bus;
    bus.Load(document, TQelObjList(), nullptr);
    EXPECT_EQ(bus.volume, c.volume);
    EXPECT_EQ(bus.pitch, c.pitch);
    EXPECT_EQ(bus.hpf, c.hpf);
    EXPECT_EQ(bus.lpf, c.lpf);
    EXPECT_EQ(bus.loops, c.loops);
    EXPECT_EQ(bus.looping, c.looping);
  }
}

TEST(BusBase, CopiesTakeTheMembersAndCloneTheChildren) {
  PlainBus original;
  original.pitch = 1;
  original.volume = -3;
  original.lpf = 4;
  original.hpf = 5;
  original.loops = 6;
  original.looping = true;
  original.objectId = 7;
  original.name = "bus";
  original.resamplePhase = 99;
  original.loopsDone = 2;
  original.eq.lowGain = 2;
  original.AddChild(std::make_unique<PlainBus>());
  // An empty position is a valid child and must survive the copy, so that the positions after it
  // don't shift.
  original.AddChild(nullptr);
  original.children[0]->pitch = 8;
  auto copy = original.Clone();
  EXPECT_EQ(copy->pitch, 1);
  EXPECT_EQ(copy->volume, -3);
  EXPECT_EQ(copy->lpf, 4);
  EXPECT_EQ(copy->hpf, 5);
  EXPECT_EQ(copy->loops, 6);
  EXPECT_TRUE(copy->looping);
  EXPECT_EQ(copy->objectId, 7);
  EXPECT_EQ(copy->name, "bus");
  // Playing state is not copied: the phase, the loops done and the equalizer values in force start
  // afresh.
  EXPECT_EQ(copy->resamplePhase, 0);
  EXPECT_EQ(copy->loopsDone, 0);
  EXPECT_EQ(copy->eq.lowGain, 1);
  ASSERT_EQ(copy->children.size(), 2u);
  ASSERT_NE(copy->children[0], nullptr);
  EXPECT_NE(copy->children[0].get(), original.children[0].get());
  EXPECT_EQ(copy->children[0]->pitch, 8);
  // The cloned child must point at the copy; the old parent pointer would tie it to the original
  // tree.
  EXPECT_EQ(copy->children[0]->parent, copy.get());
  EXPECT_EQ(copy->children[1], nullptr);
}

}  // namespace
