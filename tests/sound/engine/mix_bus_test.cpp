// The mix bus: blend-zone gains in offline renders of real files, automation on the bus and its
// children, the ramp between gains, silent children, and its description.
#include "sound/engine/mixbus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "sound/engine/audiofilecache.h"
#include "sound/engine/busfactory.h"
#include "sound/engine/randombus.h"
#include "tests/sound/engine/render.h"
#include "tests/sound/engine/test_buses.h"
#include "tests/support/support.h"

namespace {

using enginetest::LevelBus;
using soundengine::MixBus;

// Builds mix buses from database objects or from descriptions, renders blocks and works back from
// the output to the gain each child was given. A linked value is mapped over its range to a
// position; blend zones turn that position into child gains, and automations write volume, pitch
// and other settings. Tests that use linked values call UpdateValues before Render, while the
// automation tests write the input by hand. Children with constant levels make the gain readable
// from any sample past the ramp.
class MixBusTest : public testing::Test {
protected:
  MixBusTest() { db.NewGame(); }
  // The cache outlives the fixture, so files loaded from this test's temporary folder are let go
  // here.
  void TearDown() override { soundengine::AudioFileCache::Get().Clear(); }

  // The minimum and maximum form the range that places the value on a blend track: 0.5 within 0 to
  // 1 lies at 0.5.
  TQelObjRef Value(float value, int minimum, int maximum) {
    TQelObjRef object = db.CreateObject(eValues, TQelObjRef(), -1, false);
    object.SetFloat(fValueFloat, value, smAlways);
    object.SetInt(fValueRandomMin, minimum, smAlways);
    object.SetInt(fValueRandomMax, maximum, smAlways);
    return object;
  }
  // The order of the children matters, because zones name a child by its position in this list;
  // 'sx' in the settings likewise counts into the linked objects.
  TQelObjRef Bus(int type, const std::string& settings, std::initializer_list<TQelObjRef> children = {},
                 std::initializer_list<TQelObjRef> linked = {}) {
    TQelObjRef object = db.CreateObject(eAudioBusses, TQelObjRef(), -1, false);
    object.SetInt(fAudioBusType, type, smAlways);
    object.SetStringRaw(fAudioBusSettings, settings.c_str(), smAlways);
    TQelObjList list, links;
    for (const TQelObjRef& child : children) list.PushBack(child.Get());
    for (const TQelObjRef& link : linked) links.PushBack(link.Get());
    object.SetLinkList(fAudioBusLinks, list, false);
    object.SetLinkList(fAudioBusLinkedObjects, links, false);
    return object;
  }
  /// A stereo file holding one level on each channel.
  std::string Level(int16_t left, int16_t right) {
    std::vector<int16_t> samples;
    for (int i = 0; i < 44100; ++i) samples.insert(samples.end(), {left, right});
    const std::string path = dir.File("level" + std::to_string(left) + "_" + std::to_string(right) + ".wav");
    enginetest::WriteWave16(path, samples, 2, 44100);
    return path;
  }
  /// A mix bus of children that play their own levels, for automation cases.
  static std::unique_ptr<MixBus> Mix(const std::string& members, int children) {
    // No objects are linked, so an automation has no value to read, and what a test writes into
    // its input is what the next Render uses.
    auto bus = soundengine::CreateBusFromDescription("[{'type':'mix','volume':0" + members + "}]", TQelObjList(),
                                                     nullptr);
    std::unique_ptr<MixBus> mix(dynamic_cast<MixBus*>(bus.release()));
    for (int i = 0; i < children; ++i) mix->AddChild(std::make_unique<LevelBus>(0.5f, 0.5f));
    return mix;
  }

  TQuenvalineGame db;
  testsupport::TempDir dir;
};

TEST_F(MixBusTest, BlendZonesCrossFadeTheFilesTheyName) {
  // Child 0 is heard on the left, child 1 on the right.
  const struct {
    float value;
    // Zones that overlap cross-fade by themselves: 0.5 is halfway through the overlap from 0.4 to
    // 0.6. With 'mi' or 'mo' set, 'bi' and 'bo' place the fades instead: 0.25 of a fade-in ending
    // at 0.5 is half, and a fade-out from 0.2 to 1 is 0.05 / 0.8 = 0.0625 done.
    const char* zones;
    // A fade-in has the gain √p at part p and a fade-out 1 - √p, so 0.0625 gives 1 - 0.25 = 0.75.
    // A child that no zone names plays at full gain, which is why the left stays at 1 in the rows
    // that name only child 1.
    double left, right;
  } cases[] = {
      {0.5f, "{'id':0,'s':0,'l':0.6},{'id':1,'s':0.4,'l':0.6}", 1 - std::sqrt(0.5), std::sqrt(0.5)},
      {0.2f, "{'id':0,'s':0,'l':0.6},{'id':1,'s':0.4,'l':0.6}", 1, 0},
      {0.395f, "{'id':1,'s':0.4,'l':0.6}", 1, 1},  // 0.005 before the zone: inside
      {0.38f, "{'id':1,'s':0.4,'l':0.6}", 1, 0},   // 0.02 before: silent
      {0.25f, "{'id':0,'s':0,'l':1,'mi':true,'bi':0.5},{'id':1,'s':0,'l':1,'mo':true,'bo':0.2}", std::sqrt(0.5),
       1 - std::sqrt(0.05 / 0.8)},
      {0.5f, "{'id':5,'s':0,'l':0.1}", 1, 1},  // child 5 does not exist
  };
  const TQelObjRef left = Bus(3, "[{'type':'sound','volume':0,'src':'" + Level(16384, 0) + "'}]");
  const TQelObjRef right = Bus(3, "[{'type':'sound','volume':0,'src':'" + Level(0, 16384) + "'}]");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " " << c.zones);
    const TQelObjRef value = Value(c.value, 0, 1);
    const TQelObjRef mix = Bus(0, std::string("[{'type':'mix','volume':0,'blendtracks':[{'sx':0,'c':[") + c.zones +
                                      "]}]}]", {left, right}, {value});
    auto bus = soundengine::CreateBusFromObject(mix);
    ASSERT_NE(bus, nullptr);
    // Reads the linked value into the tracks; the gains of the render below depend on it.
    bus->UpdateValues();
    const std::vector<float> out = enginetest::RenderAll(*bus, 4 * 2048);
    ASSERT_EQ(out.size(), 4u * 2048);
    const double level = enginetest::SampleToFloat(16384);
    // Index 200 lies past the 128 floats of a gain ramp, 2048 opens the second block and 8000 is
    // in the fourth. All are even, so k is a left sample and k + 1 the right one beside it.
    for (size_t k : {200u, 2048u, 8000u}) {
      EXPECT_NEAR(out[k], level * c.left, 1e-6) << k;
      EXPECT_NEAR(out[k + 1], level * c.right, 1e-6) << k;
    }
  }
}

TEST_F(MixBusTest, BrokenRangesSilenceTheirZonesUnlessTheValueSitsOnThem) {
  // A track without its value reads -1..-1 and lies at infinity, outside every zone; a range of
  // no width holding the value sits at the start.
  const struct {
    const char* track;
    // The level heard is 0.5 when the zone is on. A value of 2 in the range 2 to 2 counts as
    // position 0, inside the zone from 0 to 0.5, whereas 3 lies outside.
    float value, heard;
  } cases[] = {
      {"{'sx':7,'c':[{'id':0,'s':0,'l':0.5}]}", 3, 0},
      {"{'sx':0,'c':[{'id':0,'s':0,'l':0.5}]}", 3, 0},
      {"{'sx':0,'c':[{'id':0,'s':0,'l':0.5}]}", 2, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.track << " value " << c.value);
    TQelObjList linked;
    // Both ends of the range are 2, so placing a value by dividing by the width would divide by
    // zero.
    linked.PushBack(Value(c.value, 2, 2).Get());
    auto bus = soundengine::CreateBusFromDescription(
        std::string("[{'type':'mix','volume':0,'blendtracks':[") + c.track + "]}]", linked, &db);
    bus->AddChild(std::make_unique<LevelBus>(0.5f, 0.5f));
    bus->UpdateValues();
    std::vector<float> out(2048);
    bus->Render(out.data(), 2048);
    EXPECT_FLOAT_EQ(out[1000], c.heard);
  }
}

TEST_F(MixBusTest, AutomationWritesTheBusAndItsChildren) {
  const struct {
    // A 'tid' of -1 means the bus itself, otherwise it is the position of a child. As the rows
    // show, 't' picks what is written: 0 the volume, 2 the pitch, 3 the low-pass. With 'm' at 2
    // the input is used as it is, and for a volume it is a gain: 0.5 becomes 20 × log10(0.5) =
    // -6.02 dB. With 'm' at 1 the -6 arrives as decibels already.
    const char* automation;
    float input;
    // Results are held within bounds: a pitch of 30 stops at 24 and a low-pass of 150 at 100. The
    // root of -4 is NaN, and it has to end at the upper bound too, since a NaN written to a volume
    // would spoil the sound.
    float volume, pitch, childVolume, childLpf;
  } cases[] = {
      {"{'tid':-1,'t':0,'m':2}", 3, 6.0206f, 0, 0, 0},     // clamped to a gain of 2
      {"{'tid':-1,'t':0,'m':1}", -6, -6, 0, 0, 0},
      {"{'tid':-1,'t':2,'m':2}", 30, 0, 24, 0, 0},
      {"{'tid':-1,'t':1,'m':2}", 30, 0, 0, 0, 0},
      {"{'tid':0,'t':0,'m':2}", 0.00005f, 0, 0, -100, 0},  // below 0.0001: -100 dB
      {"{'tid':0,'t':0,'m':2}", 0.5f, 0, 0, -6.0206f, 0},
      {"{'tid':0,'t':3,'m':2}", 150, 0, 0, 0, 100},
      {"{'tid':0,'t':5,'m':2}", 2, 0, 0, 0, 0},            // not a random bus: nothing
      {"{'tid':3,'t':0,'m':2}", 0.5f, 0, 0, 0, 0},         // no such child
      {"{'tid':-1,'t':0,'m':3}", -4, 6.0206f, 0, 0, 0},    // the root of a negative: the upper bound
      {"{'tid':0,'t':0,'m':3}", -4, 0, 0, 6.0206f, 0},
      {"{'tid':0,'t':3,'m':3}", -4, 0, 0, 0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.automation);
    auto mix = Mix(std::string(",'blendtracks':[],'auto':[") + c.automation + "]", 1);
    mix->automations[0].input = c.input;
    std::vector<float> out(2048);
    mix->Render(out.data(), 2048);
    EXPECT_NEAR(mix->volume, c.volume, 1e-4);
    EXPECT_EQ(mix->pitch, c.pitch);
    EXPECT_NEAR(mix->children[0]->volume, c.childVolume, 1e-4);
    EXPECT_EQ(mix->children[0]->lpf, c.childLpf);
    // The children play at 0.5 and the largest gain is 2, so no sample may pass 1, with a little
    // room for rounding.
    for (float sample : out) ASSERT_TRUE(std::isfinite(sample) && std::fabs(sample) <= 0.5f * 2.0f + 1e-5f);
  }

  // Without a curve the input maps to 0, which silences the bus.
  auto silenced = Mix(",'blendtracks':[],'auto':[{'tid':-1,'t':0}]", 1);
  std::vector<float> out(2048);
  silenced->Render(out.data(), 2048);
  // The volume of the bus itself goes down to minus infinity at gain 0, whereas a child's gain
  // below 0.0001 was written as -100 dB.
  EXPECT_TRUE(std::isinf(silenced->volume) && silenced->volume < 0);
  EXPECT_EQ(out[1000], 0.0f);

  // A child random bus takes the pause.
  auto mix = Mix(",'blendtracks':[],'auto':[{'tid':0,'t':6,'m':2}]", 0);
  mix->AddChild(std::make_unique<soundengine::RandomBus>());
  // The pause is kept between 0.001 and 100000: 0 is raised to the lower bound, and both 1e9 and
  // NaN end at the upper one.
  const struct {
    float input;
    double cdelay;
  } delays[] = {{2.5f, 2.5}, {0, 0.001}, {1e9f, 100000}, {NAN, 100000}};
  for (const auto& d : delays) {
    mix->automations[0].input = d.input;
    mix->Render(out.data(), 2048);
    EXPECT_NEAR(dynamic_cast<soundengine::RandomBus&>(*mix->children[0]).cdelay, d.cdelay, 1e-6) << d.input;
  }
}

TEST_F(MixBusTest, GainChangesRampOverTheFirst128Floats) {
  auto mix = Mix(",'blendtracks':[],'auto':[{'tid':0,'t':0,'m':2}]", 1);
  std::vector<float> out;
  // Includes the widest change there is, from 0 to 2, on which the limit below is based. The
  // blocks are joined into one run so that the step from one block to the next is checked as well.
  for (float gain : {1.0f, 0.0f, 2.0f, 0.25f}) {
    mix->automations[0].input = gain;
    std::vector<float> block(2048);
    mix->Render(block.data(), 2048);
    out.insert(out.end(), block.begin(), block.end());
  }
  // Each step of 0.5 × the gain change over 128 floats; an interleaved pair shares no step.
  const float largest = 0.5f * 2.0f / 128 + 1e-6f;
  // The child has the same level on both channels, so neighbouring floats can be compared
  // directly. The widest change may move by 1 / 128 = 0.0078 a float.
  for (size_t k = 1; k < out.size(); ++k) ASSERT_LE(std::fabs(out[k] - out[k - 1]), largest) << k;
  // The last float of a block is well past the ramp and shows the full gain: 0.5 × 1, then 0.5 × 2
  // in the third block and 0.5 × 0.25 in the fourth.
  EXPECT_FLOAT_EQ(out[2047], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 2048 + 2047], 1.0f);
  EXPECT_FLOAT_EQ(out[3 * 2048 + 2047], 0.125f);
}

TEST_F(MixBusTest, SilentChildrenStandStillAndShortOnesAddNothing) {
  // A track without its value sits at 0: the zone decides whether child 0 is heard.
  auto mix = Mix(",'blendtracks':[{'c':[{'id':0,'s':0,'l':1}]}]", 2);
  auto& silent = dynamic_cast<LevelBus&>(*mix->children[0]);
  std::vector<float> out(2048);
  mix->Render(out.data(), 2048);
  // The track sits at position 0, so moving the zone's start to 0.5 leaves it outside and takes
  // child 0 to silence. Child 1 is named by no zone and plays on.
  mix->blendTracks[0].zones[0].start = 0.5f;
  mix->Render(out.data(), 2048);  // heard before: ramps down
  EXPECT_EQ(silent.renders, 2);
  // The ramp down is over, so child 0 is passed over in each of the three renders. That makes
  // three skips, and its own sound does not move on meanwhile.
  for (int i = 0; i < 3; ++i) mix->Render(out.data(), 2048);
  EXPECT_EQ(silent.renders, 2) << "silent before and after: not rendered";
  EXPECT_EQ(mix->silentSkips, 3);
  mix->blendTracks[0].zones[0].start = 0;
  mix->Render(out.data(), 2048);
  EXPECT_EQ(silent.renders, 3);

  auto shortMix = Mix("", 0);
  shortMix->AddChild(std::make_unique<LevelBus>(0.5f, 0.5f, 1));
  std::vector<float> block(2048, 0.0f);
  EXPECT_EQ(shortMix->Render(block.data(), 2048), 2048) << "a mix bus never ends";
  // A child that returns less than a full block is left out altogether, so not even its first
  // samples reach the output, and its gain is remembered as 0.
  EXPECT_EQ(block[0], 0.0f);
  EXPECT_EQ(shortMix->children[0]->lastGain, 0.0f);
}

TEST_F(MixBusTest, DescriptionsSaveLoadAndClone) {
  const TQelObjRef wind = Value(0.5f, 0, 1);
  TQelObjList linked;
  linked.PushBack(wind.Get());
  const std::string text =
      "[{'type':'mix','volume':-3,'blendtracks':[{'sx':0,'c':[{'id':1,'s':0.25,'l':0.5,'mi':true,'mo':false,"
      "'bi':0.1,'bo':0.9}]},{'sid':424242}],'auto':[{'sx':0,'tid':-1,'t':2,'m':0,'c':[0,1],'cv':[0,12]}]}]";
  auto bus = soundengine::CreateBusFromDescription(text, linked, &db);
  auto& mix = dynamic_cast<MixBus&>(*bus);
  // The second track names an object id that is not found. It is kept with a null value object
  // rather than dropped, and is saved below with 'sx' at -1 and no zones.
  ASSERT_EQ(mix.blendTracks.size(), 2u);
  EXPECT_TRUE(mix.blendTracks[1].valueObject.IsNull());
  std::vector<TObjectKey> keys;
  const std::string saved = soundengine::SaveDescription(mix, keys);
  EXPECT_EQ(saved,
            "[{'type':'mix','blendtracks':[{'sx':0,'c':[{'id':1,'s':0.25,'l':0.5,'mi':true,'mo':false,'bi':0.1,"
            "'bo':0.9}]},{'sx':-1,'c':[]}],'auto':[{'sx':0,'tid':-1,'t':2,'m':0,'c':[0,1],'cv':[0,12]}],"
            "'volume':-3,'pitch':0,'hpf':0,'lpf':0,'loops':0,'looping':false}]");
  // The saved text refers to objects by their place in this list, so the 0 in 'sx' means the first
  // key, that of the linked value.
  EXPECT_EQ(keys, std::vector<TObjectKey>{wind.GetKey()});
  std::vector<TObjectKey> again;
  // Loading the saved text and saving it again must change nothing, defaults and the track without
  // a value included.
  EXPECT_EQ(soundengine::SaveDescription(*soundengine::CreateBusFromDescription(saved, linked, &db), again), saved);

  auto noTracks = soundengine::CreateBusFromDescription("[{'type':'mix','auto':[{'t':0}]}]", linked, &db);
  EXPECT_TRUE(dynamic_cast<MixBus&>(*noTracks).automations.empty()) << "\"auto\" is read with \"blendtracks\" only";

  mix.AddChild(std::make_unique<LevelBus>(0.5f, 0.5f, -1, 7));
  // An empty child keeps its place in the copy too, because zones and automations name children by
  // position and would otherwise reach the wrong one.
  mix.AddChild(nullptr);
  auto clone = mix.Clone();
  auto& copy = dynamic_cast<MixBus&>(*clone);
  EXPECT_EQ(copy.blendTracks[0].zones[0].fadeOutPart, 0.9f);
  EXPECT_EQ(copy.blendTracks[0].valueObject, wind);
  EXPECT_EQ(copy.automations[0].curve.values, (std::vector<float>{0, 12}));
  ASSERT_EQ(copy.children.size(), 2u);
  EXPECT_EQ(dynamic_cast<LevelBus&>(*copy.children[0]).tag, 7);
  // The copied children must point to the new bus, not to the one they were copied from.
  EXPECT_EQ(copy.children[0]->parent, &copy);
  EXPECT_EQ(copy.children[1], nullptr);
  EXPECT_FALSE(copy.IsEndless());
}

}  // namespace
