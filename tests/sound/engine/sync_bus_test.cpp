// The sync bus on children whose samples tell where in them they came from: transitions on the
// tempo grid, jumps, ends, seeks and loops as one table, value conditions, the split inside a
// block with its fades, silenced instances, broken timelines, and its description.
#include "sound/engine/syncbus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "sound/engine/busfactory.h"
#include "tests/sound/engine/render.h"
#include "tests/sound/engine/test_buses.h"
#include "tests/support/support.h"

namespace {

using enginetest::TimeBus;
using soundengine::SyncBus;

constexpr double kRate = 44100;

/// A sync bus of the members, with children that play their own time plus 0, 100 and 200.
std::unique_ptr<SyncBus> Sync(const std::string& members, const TQelObjList& linked = TQelObjList(),
                              TQuenvaline* database = nullptr) {
  auto bus = soundengine::CreateBusFromDescription("[{'type':'sync','volume':0" + members + "}]", linked, database);
  std::unique_ptr<SyncBus> sync(dynamic_cast<SyncBus*>(bus.release()));
  if (sync)
    for (double base : {0.0, 100.0, 200.0}) sync->AddChild(std::make_unique<TimeBus>(base));
  return sync;
}

/// The left channel of what the bus renders in blocks over seconds.
std::vector<float> Left(SyncBus& bus, double seconds) {
  const std::vector<float> out = enginetest::RenderAll(bus, static_cast<size_t>(seconds * kRate) * 2);
  std::vector<float> left;
  for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
  return left;
}

float At(const std::vector<float>& left, double seconds) { return left.at(static_cast<size_t>(seconds * kRate)); }

/// The first frame after from whose left sample is exactly 0: where the fade-in after a split
/// begins.
long SplitFrame(const std::vector<float>& left, double from) {
  for (size_t f = static_cast<size_t>(from * kRate); f < left.size(); ++f)
    if (left[f] == 0.0f) return static_cast<long>(f);
  return -1;
}

const char* kGrid = "{'typ':3,'p':0,'tem':120,'bar':4,'beat':4},{'typ':0,'p':20,'id':7}";

TEST(SyncBus, TransitionsWaitForTheBeatOrBarTheyAskFor) {
  const struct {
    int beat;
    double jump, childTime;  // where the music cuts, and where in the target's child it goes on
  } cases[] = {
      {2, 4.0, 0},    // the next bar
      {1, 3.5, 0},    // the next beat
      {3, 3.5, 1.5},  // the same beat of the bar after the target: the fourth, 3 × 0.5 s in
      {0, 3.1, 0},    // at once, when the window opens
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beat);
    auto bus = Sync(",'tracks':[{'p':0,'l':10,'i':0},{'p':20,'l':10,'i':1}],'markers':[" + std::string(kGrid) +
                    ",{'typ':4,'p':3.1,'len':1,'beat':" + std::to_string(c.beat) + ",'tar':7}]");
    const std::vector<float> left = Left(*bus, 5);
    // The block holding 3.1 s opens the window: "at once" cuts at its start.
    const double jump = c.beat == 0 ? std::floor(3.1 * kRate / 1024) * 1024 / kRate : c.jump;
    const long split = SplitFrame(left, 1);
    EXPECT_NEAR(split, std::ceil(jump * kRate + 16), 1);
    EXPECT_NEAR(left[static_cast<size_t>(split) - 20], (split - 20) / kRate, 1e-4) << "the old material";
    EXPECT_NEAR(left[static_cast<size_t>(split) + 200], 100 + c.childTime + 200 / kRate, 1e-4);
  }
}

TEST(SyncBus, MarkersShapeTheTimeline) {
  const struct {
    const char* name;
    const char* members;
    double seek;  // -1: from the start
    std::vector<std::pair<double, double>> probes;  // output seconds, expected sample
    double endsAt;  // seconds of output; -1: plays on
  } cases[] = {
      {"two jumps at one time: the earlier in the list wins",
       ",'tracks':[{'p':0,'l':5,'i':0},{'p':5,'l':10,'i':1},{'p':6,'l':10,'i':2}],'markers':[{'typ':0,'p':5,'id':1},"
       "{'typ':0,'p':6,'id':2},{'typ':1,'p':2,'tar':1},{'typ':1,'p':2,'tar':2}]",
       -1, {{1, 1}, {2.5, 100.5}}, -1},
      {"two transitions at one time: the later wins",
       ",'tracks':[{'p':0,'l':5,'i':0},{'p':5,'l':1,'i':1},{'p':6,'l':20,'i':2}],'markers':["
       "{'typ':3,'p':0,'tem':120,'bar':4,'beat':4},{'typ':0,'p':5,'id':1},{'typ':0,'p':6,'id':2},"
       "{'typ':4,'p':1,'len':1,'beat':1,'tar':1},{'typ':4,'p':1,'len':1,'beat':1,'tar':2}]",
       -1, {{0.5, 0.5}, {1.5, 200.5}}, -1},
      {"a jump to a missing marker splits and plays on",
       ",'tracks':[{'p':0,'l':20,'i':0}],'markers':[{'typ':1,'p':2,'tar':99}]", -1, {{2.5, 2.5}, {4, 4}}, -1},
      {"an end returns to the start", ",'tracks':[{'p':0,'l':10,'i':0}],'markers':[{'typ':2,'p':2}]", -1,
       {{1, 1}, {2.5, 0.5}, {4.5, 0.5}}, -1},
      // Its block ends 8 frames after it, before the cut: the end is still to come.
      {"an end just before a block's end returns to the start",
       ",'tracks':[{'p':0,'l':1.021496598639456,'i':0}],'markers':[{'typ':2,'p':1.021496598639456}]", -1,
       {{0.5, 0.5}, {1.5, 1.5 - 45056 / kRate}}, -1},
      {"a seek into a track starts its child at the offset",
       ",'tracks':[{'p':8,'l':12,'s':1,'i':1}],'markers':[]", 10, {{0.5, 103.5}, {9.5, 112.5}}, 10.03},
      {"a track that starts ahead waits for its time",
       ",'tracks':[{'p':1,'l':1,'i':2}],'markers':[]", -1, {{0.5, 0}, {1.5, 200.5}}, 2.03},
      // Each pass ends in the first block after 1 s: 44 blocks of 1024 frames.
      {"loops 2 restarts twice, then ends", ",'tracks':[{'p':0,'l':1,'i':0}],'markers':[],'looping':true,'loops':2",
       -1, {{0.5, 0.5}, {1.5, 1.5 - 44 * 1024 / kRate}}, 3 * 44 * 1024 / kRate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bus = Sync(c.members);
    ASSERT_NE(bus, nullptr);
    if (c.seek >= 0) bus->Seek(c.seek);
    const std::vector<float> left = Left(*bus, 12);
    for (const auto& [time, expected] : c.probes) EXPECT_NEAR(At(left, time), expected, 2e-3) << time;
    if (c.endsAt < 0) EXPECT_GE(left.size(), static_cast<size_t>(12 * kRate)) << "ended";
    else EXPECT_NEAR(left.size() / kRate, c.endsAt, 0.03) << "ended";
  }
}

TEST(SyncBus, JumpsWaitForTheirValueAndOnesPassedAreTakenAtOnce) {
  TQuenvalineGame db;
  db.NewGame();
  TQelObjRef value = db.CreateObject(eValues, TQelObjRef(), -1, false);
  value.SetInt(fValueInt, 1, smAlways);
  TQelObjList linked;
  linked.PushBack(value.Get());
  for (double at : {3.0, 1.0}) {
    SCOPED_TRACE(at);
    value.SetInt(fValueInt, 1, smAlways);
    auto bus = Sync(",'tracks':[{'p':0,'l':5,'i':0},{'p':5,'l':5,'i':1}],'markers':[{'typ':0,'p':5,'id':1},"
                    "{'typ':1,'p':" + std::to_string(at) + ",'tar':1,'sx':0,'o':0,'v':2}]",
                    linked, &db);
    bus->UpdateValues();
    std::vector<float> left = Left(*bus, 2);
    const double rendered = static_cast<double>(left.size());
    EXPECT_NEAR(left.back(), rendered / kRate, 1e-3) << "skipped while the value is 1";
    value.SetInt(fValueInt, 2, smAlways);
    bus->UpdateValues();
    const std::vector<float> rest = Left(*bus, 2);
    left.insert(left.end(), rest.begin(), rest.end());
    // A jump passed before its value held is taken at once, in the next block.
    const double cut = at > 2 ? std::ceil(at * kRate + 16) : rendered + 16;
    const long split = SplitFrame(left, 1);
    EXPECT_NEAR(split, cut, 1);
    EXPECT_NEAR(left[static_cast<size_t>(split) + 200], 100 + 200 / kRate, 1e-4);
  }
}

TEST(SyncBus, ASplitWithoutASeekKeepsTheTimelineWithTheSound) {
  // The split ends a segment early: the timeline moves by what was rendered, not by the block.
  auto bus = Sync(",'tracks':[{'p':0,'l':20,'i':0}],'markers':[{'typ':1,'p':2,'tar':99}]");
  const std::vector<float> left = Left(*bus, 3);
  EXPECT_NEAR(bus->position, left.size() / kRate, 1e-6);
  EXPECT_EQ(bus->instances.size(), 1u);
}

TEST(SyncBus, AJumpInsideABlockFadesBothMaterials) {
  // Old material at 0.5, the target's at 0.25: levels that make every step visible.
  auto bus = soundengine::CreateBusFromDescription(
      "[{'type':'sync','volume':0,'tracks':[{'p':0,'l':5,'i':0},{'p':5,'l':10,'i':1}],'markers':["
      "{'typ':0,'p':5,'id':1},{'typ':1,'p':0.03,'tar':1}]}]",
      TQelObjList(), nullptr);
  bus->AddChild(std::make_unique<enginetest::LevelBus>(0.5f, 0.5f));
  bus->AddChild(std::make_unique<enginetest::LevelBus>(0.25f, 0.25f));
  std::vector<float> first(2048), block(2048);
  ASSERT_EQ(bus->Render(first.data(), 2048), 2048);
  ASSERT_EQ(bus->Render(block.data(), 2048), 2048) << "the block stays full";
  // The jump at 0.03 s falls in the second block; the cut comes 16 frames later.
  const int seg = 2 * static_cast<int>(std::ceil((0.03 - 1024 / kRate) * kRate + 16));
  for (int i = 0; i < seg - 16; ++i) ASSERT_FLOAT_EQ(block[i], 0.5f) << i;
  for (int i = 0; i < 16; ++i) {
    const double f = 1 - i / 16.0;
    EXPECT_NEAR(block[seg - 16 + i], 0.5 * f * f, 1e-6) << i;
  }
  for (int k = 0; k < 2048 - seg; ++k) {
    // A fresh copy also ramps up from silence over 128 floats.
    const double in = k < 16 ? (k / 16.0) * (k / 16.0) : 1;
    EXPECT_NEAR(block[seg + k], 0.25 * in * std::min(k / 128.0, 1.0), 1e-6) << k;
  }
  float step = 0;
  for (int i = 1; i < 2048; ++i) step = std::max(step, std::fabs(block[i] - block[i - 1]));
  EXPECT_LE(step, 0.5f * (1 - std::pow(15 / 16.0f, 2)) + 1e-6f) << "no click beyond the fades";
}

TEST(SyncBus, ASilencedInstanceResumesWhereTheTimelineIs) {
  auto bus = Sync(",'tracks':[{'p':0,'l':10,'i':0,'t':5}],'markers':[],'auto':[{'tid':5,'t':0,'m':2}]");
  bus->automations[0].input = 1;
  std::vector<float> left = Left(*bus, 1);
  bus->automations[0].input = 0;
  const std::vector<float> silent = Left(*bus, 1);
  ASSERT_EQ(bus->instances.size(), 1u);
  const auto& copy = dynamic_cast<const TimeBus&>(*bus->instances[0].bus);
  const double stoppedAt = copy.Time();
  EXPECT_TRUE(bus->instances[0].paused);
  EXPECT_EQ(silent[silent.size() / 2], 0.0f);
  bus->automations[0].input = 1;
  const std::vector<float> back = Left(*bus, 1);
  EXPECT_LT(stoppedAt, 1.1) << "not rendered while silent";
  const size_t mid = back.size() / 2;
  EXPECT_NEAR(back[mid], (left.size() + silent.size() + mid) / kRate, 1e-3) << "rejoins at the timeline's point";
}

/// Renders blocks on a thread of its own; a bus that never returns fails the whole binary
/// after a second (scaled like the player tests), rather than hanging it.
std::vector<float> RenderGuarded(SyncBus& bus, int blocks) {
  std::vector<float> all;
  testsupport::EndsOrExit(
      1.0,
      [&] {
        std::vector<float> block(2048);
        for (int b = 0; b < blocks; ++b) {
          std::fill(block.begin(), block.end(), 0.0f);
          const int got = bus.Render(block.data(), 2048);
          all.insert(all.end(), block.begin(), block.begin() + std::max(got, 0));
          if (got < 2048) break;
        }
      },
      [] { return std::string("the sync bus renders for ever"); });
  return all;
}

TEST(SyncBus, BrokenTimelinesRenderFullBlocksOrEnd) {
  const char* cases[] = {
      // Tempo or note values of 0 and below give no grid: the transitions go at once.
      ",'tracks':[{'p':0,'l':9,'i':0}],'markers':[{'typ':3,'p':0,'tem':0,'bar':4,'beat':4},"
      "{'typ':4,'p':0.5,'len':8,'beat':2,'tar':3},{'typ':0,'p':0.2,'id':3}]",
      ",'tracks':[{'p':0,'l':9,'i':0}],'markers':[{'typ':3,'p':0,'tem':-120,'bar':4,'beat':4},"
      "{'typ':3,'p':1,'tem':120,'bar':-4,'beat':0},{'typ':4,'p':0.5,'len':8,'beat':3,'tar':3},"
      "{'typ':0,'p':0.2,'id':3}]",
      // Tiny beats far along, and a region whose next tempo marker lies before it.
      ",'tracks':[{'p':0,'l':9,'i':0}],'markers':[{'typ':3,'p':5,'tem':2147483647,'bar':2147483647,'beat':-3},"
      "{'typ':3,'p':1,'tem':60,'bar':4,'beat':4},{'typ':4,'p':0,'len':9,'beat':2,'tar':0}]",
      // Out of order, jumping back into their own windows and onto themselves.
      ",'tracks':[{'p':3,'l':2,'i':1},{'p':0,'l':6,'i':0}],'markers':[{'typ':4,'p':4,'len':1,'beat':1,'tar':2,'id':1},"
      "{'typ':1,'p':2,'tar':5,'id':5},{'typ':3,'p':0,'tem':120,'bar':4,'beat':4},{'typ':4,'p':1,'len':3,'tar':1,"
      "'id':2},{'typ':2,'p':0.1}]",
      // A jump far behind once the seek below has gone past it.
      ",'tracks':[{'p':0,'l':20,'i':0}],'markers':[{'typ':0,'p':0,'id':0},{'typ':1,'p':1,'tar':0}]",
      // Markers without tracks, and nothing at all.
      ",'tracks':[],'markers':[{'typ':0,'p':0,'id':4},{'typ':1,'p':1,'tar':4}]",
      ",'tracks':[],'markers':[]",
      ",'tracks':[{'p':0,'l':9,'i':0}],'markers':[{'typ':1,'p':1}],'pitch':2000",
      ",'tracks':[{'p':0,'l':9,'i':7},{'p':-5,'l':1e300,'s':-3,'i':-1}],'markers':[{'typ':1,'p':-1e300}]",
  };
  for (const char* members : cases) {
    SCOPED_TRACE(members);
    for (double seek : {-1.0, 5.0}) {
      auto bus = Sync(members);
      ASSERT_NE(bus, nullptr);
      if (seek >= 0) bus->Seek(seek);
      const std::vector<float> out = RenderGuarded(*bus, 100);
      for (float sample : out) ASSERT_TRUE(std::isfinite(sample));
    }
  }
  auto empty = Sync(",'tracks':[],'markers':[]");
  std::vector<float> block(2048);
  EXPECT_EQ(empty->Render(block.data(), 2048), 0) << "nothing to play: ended at once";
}

TEST(SyncBus, DescriptionsSaveLoadAndClone) {
  TQuenvalineGame db;
  db.NewGame();
  const TQelObjRef value = db.CreateObject(eValues, TQelObjRef(), -1, false);
  TQelObjList linked;
  linked.PushBack(value.Get());
  const std::string text =
      "[{'type':'sync','tracks':[{'p':1.5,'l':10.0,'s':0.25,'i':1,'t':3}],'markers':[{'bar':4,'beat':4,'len':0.0,"
      "'id':1,'bi':9,'n':'Verse','p':0.0,'tar':0,'tem':120,'typ':3,'v':0,'o':0},{'bar':0,'beat':2,'len':1.0,'id':2,"
      "'bi':0,'n':'','p':3.1,'tar':1,'tem':0,'typ':4,'sx':0,'v':2,'o':4}],'auto':[{'sx':0,'tid':3,'t':0,'m':2,"
      "'c':[],'cv':[]}],'volume':-3,'pitch':0,'hpf':0,'lpf':0,'loops':2,'looping':true}]";
  auto bus = soundengine::CreateBusFromDescription(text, linked, &db);
  auto& sync = dynamic_cast<SyncBus&>(*bus);
  ASSERT_EQ(sync.markers.size(), 2u);
  EXPECT_EQ(sync.markers[0].name, "Verse");
  EXPECT_EQ(sync.markers[1].valueObject, value);
  EXPECT_DOUBLE_EQ(sync.markers[1].time, 3.1) << "times keep double precision";
  std::vector<TObjectKey> keys;
  EXPECT_EQ(soundengine::SaveDescription(sync, keys), text);
  EXPECT_EQ(keys, std::vector<TObjectKey>{value.GetKey()});

  auto noTracks = soundengine::CreateBusFromDescription("[{'type':'sync','markers':[{'typ':2}],'auto':[{}]}]",
                                                        linked, &db);
  EXPECT_TRUE(dynamic_cast<SyncBus&>(*noTracks).markers.empty()) << "markers come with tracks only";
  auto badIndex = soundengine::CreateBusFromDescription(
      "[{'type':'sync','tracks':[],'markers':[{'typ':1,'sx':5},{'typ':1,'sx':-1}]}]", linked, &db);
  for (const auto& marker : dynamic_cast<SyncBus&>(*badIndex).markers) EXPECT_TRUE(marker.valueObject.IsNull());

  sync.AddChild(std::make_unique<TimeBus>(0));
  sync.AddChild(nullptr);
  sync.Seek(2);
  auto clone = sync.Clone();
  auto& copy = dynamic_cast<SyncBus&>(*clone);
  EXPECT_EQ(copy.markers[0].name, "Verse");
  EXPECT_EQ(copy.tracks[0].offset, 0.25);
  EXPECT_EQ(copy.position, 0) << "a copy starts at the beginning";
  EXPECT_TRUE(copy.instances.empty());
  ASSERT_EQ(copy.children.size(), 2u);
  EXPECT_EQ(copy.children[0]->parent, &copy);
  EXPECT_EQ(copy.children[1], nullptr);
  EXPECT_EQ(copy.loops, 2);
}

TEST(SyncBus, ValuesReachTheMarkersAutomationAndPlayingCopies) {
  TQuenvalineGame db;
  db.NewGame();
  // A Value's int and float go together: one Value for each.
  TQelObjRef count = db.CreateObject(eValues, TQelObjRef(), -1, false);
  count.SetInt(fValueInt, 4, smAlways);
  TQelObjRef level = db.CreateObject(eValues, TQelObjRef(), -1, false);
  level.SetFloat(fValueFloat, 0.5f, smAlways);
  TQelObjList linked;
  linked.PushBack(count.Get());
  linked.PushBack(level.Get());
  auto bus = Sync(",'tracks':[{'p':0,'l':5,'i':0,'t':1},{'p':0,'l':5,'i':1,'t':2}],'markers':[{'typ':1,'p':9,'sx':0},"
                  "{'typ':1,'p':9}],'auto':[{'sx':1,'tid':2,'t':0,'m':2},{'tid':-1,'t':3,'m':2,'c':[0,1],'cv':[7,7]}]",
                  linked, &db);
  std::vector<float> block(2048);
  bus->Render(block.data(), 2048);
  bus->UpdateValues();
  EXPECT_EQ(bus->markers[0].currentValue, 4);
  EXPECT_EQ(bus->markers[1].currentValue, -1) << "no value object";
  EXPECT_FLOAT_EQ(bus->automations[0].input, 0.5f);
  for (const auto& child : bus->children) EXPECT_EQ(dynamic_cast<TimeBus&>(*child).valueUpdates, 0) << "templates";
  ASSERT_EQ(bus->instances.size(), 2u);
  EXPECT_EQ(dynamic_cast<TimeBus&>(*bus->instances[0].bus).valueUpdates, 1);
  bus->Render(block.data(), 2048);
  EXPECT_EQ(bus->instances[0].bus->volume, 0) << "tag 1 has no entry";
  EXPECT_NEAR(bus->instances[1].bus->volume, -6.0206, 1e-3);
  bus->automations[1].mode = 2;
  bus->automations[1].input = 250;
  bus->Render(block.data(), 2048);
  EXPECT_EQ(bus->lpf, 100) << "clamped";
}

}  // namespace
