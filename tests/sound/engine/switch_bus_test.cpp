// The switch bus: the child a value chooses, a new choice that waits for the copy to end, the
// continuous restart within a block, cross-fade envelopes and the gain they start from, and
// its description.
#include "sound/engine/switchbus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "sound/engine/busfactory.h"
#include "tests/sound/engine/test_buses.h"

namespace {

using enginetest::LevelBus;
using soundengine::SwitchBus;

/// A switch bus of the members over children that play level 0.1 × (i + 1) on both channels,
/// tagged i; frames long each (-1: for ever).
std::unique_ptr<SwitchBus> Switch(const std::string& members, int children = 3, int frames = -1) {
  auto bus = soundengine::CreateBusFromDescription("[{'type':'switch','volume':0" + members + "}]", TQelObjList(),
                                                   nullptr);
  std::unique_ptr<SwitchBus> sw(dynamic_cast<SwitchBus*>(bus.release()));
  for (int i = 0; i < children; ++i) {
    const float level = 0.1f * static_cast<float>(i + 1);
    sw->AddChild(std::make_unique<LevelBus>(level, level, frames, i));
  }
  return sw;
}

int PlayingTag(const SwitchBus& bus) {
  return bus.Current() ? dynamic_cast<const LevelBus&>(*bus.Current()).tag : -1;
}

TEST(SwitchBus, TheValueChoosesTheChild) {
  const struct {
    float first, then;
    bool crossFade;
    int tag;  // what plays after then; -1: nothing
  } cases[] = {
      {2.9f, 2.9f, false, 1},  // truncated: the second
      {1, 4, true, 0},         // beyond the children: what plays stays
      {1, -1, true, 0},
      {1, NAN, true, 0},
      {3, 0, true, -1},        // silence, faded to
      {2, 3, false, 1},        // without cross-fade a playing copy is not replaced
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.then << (c.crossFade ? " fading" : ""));
    auto bus = Switch(c.crossFade ? ",'sx':-1,'cont':true,'cfade':true,'cflen':10" : ",'sx':-1,'cont':true");
    bus->value = c.first;
    std::vector<float> block(2048);
    ASSERT_EQ(bus->Render(block.data(), 2048), 2048);
    bus->value = c.then;
    for (int i = 0; i < 3; ++i) {
      std::fill(block.begin(), block.end(), 0.0f);
      bus->Render(block.data(), 2048);
    }
    EXPECT_EQ(PlayingTag(*bus), c.tag);
    EXPECT_FLOAT_EQ(block[1000], c.tag < 0 ? 0.0f : 0.1f * static_cast<float>(c.tag + 1));
    EXPECT_EQ(bus->Current() ? bus->Current()->parent : bus.get(), bus.get());
  }

  auto silent = Switch("");
  std::vector<float> block(2048);
  EXPECT_EQ(silent->Render(block.data(), 2048), 0) << "value 0 on the first block ends a switch that is not continuous";
}

TEST(SwitchBus, ANewChoiceWaitsForTheCopyToEnd) {
  const struct {
    bool continuous;
    float then;
    int tag;  // what plays after child 1 ended; -1: nothing
  } cases[] = {{true, 2, 1}, {true, 5, -1}, {false, 2, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.continuous << " then " << c.then);
    auto bus = Switch(c.continuous ? ",'sx':-1,'cont':true" : "", 2, 1500);
    bus->value = 1;
    std::vector<float> block(2048);
    ASSERT_EQ(bus->Render(block.data(), 2048), 2048);
    bus->value = c.then;
    std::fill(block.begin(), block.end(), 0.0f);
    const int got = bus->Render(block.data(), 2048);
    // Child 1 has 476 frames left; a continuous switch starts the chosen child right after them,
    // and a value beyond the children chooses silence.
    const int m = 2 * (1500 - 1024);
    EXPECT_FLOAT_EQ(block[m - 1], 0.1f);
    if (c.continuous) {
      EXPECT_EQ(got, 2048);
      EXPECT_FLOAT_EQ(block[m], c.tag < 0 ? 0.0f : 0.2f);
      EXPECT_EQ(PlayingTag(*bus), c.tag);
      std::fill(block.begin(), block.end(), 0.0f);
      EXPECT_EQ(bus->Render(block.data(), 2048), 2048) << "a continuous switch keeps sounding";
      EXPECT_FLOAT_EQ(block[1000], c.tag < 0 ? 0.0f : 0.2f);
    } else {
      EXPECT_EQ(got, m) << "it ended with its copy";
      EXPECT_EQ(block[m], 0.0f);
      EXPECT_EQ(bus->Render(block.data(), 2048), 0);
    }
  }
}

TEST(SwitchBus, ACrossFadeFollowsTheSquareRoots) {
  // Child 1 on the left, child 2 on the right: each channel shows one copy's factor.
  auto bus = soundengine::CreateBusFromDescription(
      "[{'type':'switch','volume':0,'sx':-1,'cont':true,'cfade':true,'cflen':500}]", TQelObjList(), nullptr);
  auto& sw = dynamic_cast<SwitchBus&>(*bus);
  sw.AddChild(std::make_unique<LevelBus>(1.0f, 0.0f));
  sw.AddChild(std::make_unique<LevelBus>(0.0f, 1.0f));
  sw.value = 1;
  std::vector<float> block(2048);
  for (int i = 0; i < 3; ++i) sw.Render(block.data(), 2048);
  sw.value = 2;
  constexpr int kWindow = 882;  // 10 ms: one block each
  for (int k = 0; k < 60; ++k) {
    std::vector<float> window(kWindow, 0.0f);
    ASSERT_EQ(sw.Render(window.data(), kWindow), kWindow);
    const double progress = std::min((k + 1) / 50.0, 1.0);
    if (k == 0) {
      EXPECT_FLOAT_EQ(window[0], 1.0f) << "the fade starts from the gain heard, not from silence";
    }
    // RMS of each channel after the 128-float ramp from the previous window's factor.
    double left = 0, right = 0;
    for (int i = 128; i < kWindow; i += 2) {
      left += window[i] * window[i];
      right += window[i + 1] * window[i + 1];
    }
    left = std::sqrt(left / ((kWindow - 128) / 2));
    right = std::sqrt(right / ((kWindow - 128) / 2));
    const bool done = progress >= 1;
    EXPECT_NEAR(left, done ? 0 : 1 - std::sqrt(progress), 0.01) << k;
    EXPECT_NEAR(right, done ? 1 : std::sqrt(progress), 0.01) << k;
  }
  EXPECT_FALSE(sw.Fading());
  EXPECT_EQ(sw.Next(), nullptr);
  EXPECT_EQ(sw.CurrentIndex(), 1);

  // No length counts as 1 ms: done with the next block.
  auto quick = Switch(",'sx':-1,'cont':true,'cfade':true,'cflen':0");
  quick->value = 1;
  quick->Render(block.data(), 2048);
  quick->value = 3;
  quick->Render(block.data(), 2048);
  EXPECT_FALSE(quick->Fading());
  EXPECT_EQ(PlayingTag(*quick), 2);
}

TEST(SwitchBus, ContinuousChildrenRestartAndSeeksReachTheCopies) {
  // Children of 300 frames: a continuous switch fills every block with copy after copy.
  auto bus = Switch(",'sx':-1,'cont':true", 2, 300);
  bus->value = 2;
  std::vector<float> block(2048);
  for (int i = 0; i < 3; ++i) {
    std::fill(block.begin(), block.end(), 0.0f);
    ASSERT_EQ(bus->Render(block.data(), 2048), 2048);
    for (float sample : block) ASSERT_FLOAT_EQ(sample, 0.2f);
  }
  // Children that give nothing end the filling instead of looping.
  auto empty = Switch(",'sx':-1,'cont':true,'cfade':true,'cflen':100", 2, 0);
  empty->value = 1;
  EXPECT_EQ(empty->Render(block.data(), 2048), 2048);
  empty->value = 2;
  EXPECT_EQ(empty->Render(block.data(), 2048), 2048);

  auto timed = soundengine::CreateBusFromDescription("[{'type':'switch','volume':0,'sx':-1,'cont':false}]",
                                                     TQelObjList(), nullptr);
  auto& sw = dynamic_cast<SwitchBus&>(*timed);
  sw.AddChild(std::make_unique<enginetest::TimeBus>(0));
  sw.value = 1;
  sw.Seek(4);
  std::fill(block.begin(), block.end(), 0.0f);
  sw.Render(block.data(), 2048);
  EXPECT_NEAR(block[0], 4.0, 1e-4) << "a copy made after a seek starts there";
  sw.Seek(1);
  std::fill(block.begin(), block.end(), 0.0f);
  sw.Render(block.data(), 2048);
  EXPECT_NEAR(block[0], 1.0, 1e-4);
}

TEST(SwitchBus, DescriptionsSaveLoadAndClone) {
  TQuenvalineGame db;
  db.NewGame();
  TQelObjRef value = db.CreateObject(eValues, TQelObjRef(), -1, false);
  value.SetFloat(fValueFloat, 2.5f, smAlways);
  TQelObjList linked;
  linked.PushBack(value.Get());

  auto plain = soundengine::CreateBusFromDescription(
      "[{'type':'switch','volume':0,'cont':true,'cfade':true,'cflen':300}]", linked, &db);
  auto& defaults = dynamic_cast<SwitchBus&>(*plain);
  EXPECT_FALSE(defaults.continuous) << "without \"sid\" or \"sx\" the flags stay";
  EXPECT_FALSE(defaults.crossFade);
  EXPECT_EQ(defaults.crossFadeMs, 0);

  const std::string text = "[{'type':'switch','sx':0,'cont':true,'cfade':true,'cflen':300,'volume':-2,'pitch':0,"
                           "'hpf':0,'lpf':0,'loops':0,'looping':false}]";
  auto bus = soundengine::CreateBusFromDescription(text, linked, &db);
  auto& sw = dynamic_cast<SwitchBus&>(*bus);
  EXPECT_EQ(sw.valueObject, value);
  EXPECT_FLOAT_EQ(sw.value, 2.5f);
  std::vector<TObjectKey> keys;
  EXPECT_EQ(soundengine::SaveDescription(sw, keys), text);

  const std::string byId = "[{'type':'switch','sid':" + std::to_string(value.GetKey().objectId) + ",'cont':true}]";
  auto found = soundengine::CreateBusFromDescription(byId, TQelObjList(), &db);
  EXPECT_EQ(dynamic_cast<SwitchBus&>(*found).valueObject, value);
  EXPECT_FALSE(dynamic_cast<SwitchBus&>(*found).crossFade) << "\"cfade\" missing: reading ends";

  value.SetFloat(fValueFloat, 1.0f, smAlways);
  sw.AddChild(std::make_unique<LevelBus>(0.5f, 0.5f, -1, 4));
  sw.UpdateValues();
  std::vector<float> block(2048);
  sw.Render(block.data(), 2048);
  EXPECT_EQ(dynamic_cast<LevelBus&>(*sw.children[0]).valueUpdates, 0) << "the template is left alone";
  sw.UpdateValues();
  EXPECT_EQ(dynamic_cast<LevelBus&>(*sw.Current()).valueUpdates, 1);

  auto clone = sw.Clone();
  auto& copy = dynamic_cast<SwitchBus&>(*clone);
  EXPECT_TRUE(copy.continuous && copy.crossFade);
  EXPECT_EQ(copy.crossFadeMs, 300);
  EXPECT_EQ(copy.valueObject, value);
  EXPECT_EQ(copy.Current(), nullptr) << "a copy starts with nothing playing";
  EXPECT_EQ(dynamic_cast<LevelBus&>(*copy.children[0]).tag, 4);
}

}  // namespace
