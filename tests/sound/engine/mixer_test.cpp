// Mixers: automation modes and targets, the quirks of their descriptions, the saved text, the
// values in force down a mixer tree, and mixers built from the game's objects.
#include "sound/engine/audiomixer.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "sound/engine/audioeffect.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

using soundengine::AudioMixer;

// The parser takes strict JSON with double-quoted names, unlike the single-quoted descriptions
// stored in the game's objects below. With the default empty list, an "sx" index has no object to
// point at, so tests using this helper set automation inputs by hand.
std::unique_ptr<AudioMixer> FromJson(const char* json, const TQelObjList& linked = TQelObjList()) {
  rapidjson::Document document;
  document.Parse(json);
  return soundengine::CreateMixerFromJson(document, linked, nullptr);
}

// The curve runs from (0, 1) to (10, 3), so input 5 gives 1 + 2 * 5/10 = 2. Its two ends differ:
// input 20 holds the last value 3, but input -5 gives 0, not the first value 1. Mode 1 turns
// decibels into a linear factor, 10^(-6/20) = 0.501187. Modes 6 and -1 hand the input back
// unchanged.
TEST(MixerAutomation, Modes) {
  soundengine::TValueCurve curve;
  curve.keys = {0, 10};
  curve.values = {1, 3};
  const struct {
    int mode;
    float input, expected;
  } cases[] = {
      {0, 5, 2},   {0, -5, 0},  {0, 20, 3},       {1, -6, 0.501187f}, {1, 0, 1}, {2, 7.5f, 7.5f},
      {3, 16, 4},  {4, 50, 0.5f}, {5, 0.25f, 25}, {6, 3, 3},          {-1, 3, 3},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(soundengine::ApplyAutomationMode(c.mode, c.input, curve), c.expected, 1e-5)
        << "mode " << c.mode << " input " << c.input;
  EXPECT_EQ(soundengine::ApplyAutomationMode(0, 3, soundengine::TValueCurve()), 0) << "an empty curve";
}

// Target 0 takes a linear value, clamps it to 0..2 and stores decibels: 0.5 becomes 20 *
// log10(0.5) = -6.0206, and 10 is cut to 2, or 6.0206. Pitch is held to -24..24, and hpf stops at
// 100. Where NaN is tried, it ends at the lower bound. Targets 8 and 9 write the send of entries 0
// and 1, and 12 and 13 their scale. With two sends, targets 10, 15 and 16 change nothing, nor do
// 1, 5 and -1.
TEST(MixerAutomation, TargetsClampAndWrite) {
  const struct {
    int target;
    float value;
    float volume, pitch, lpf, hpf, send0, send1, scale0, scale1;
  } cases[] = {
      {0, 0.5f, -6.0206f, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},  {0, 10, 6.0206f, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},
      {0, 0, -INFINITY, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},    {0, NAN, -INFINITY, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},
      {1, 5, -3, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},           {2, 30, -3, 24, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},
      {2, -30, -3, -24, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},       {2, NAN, -3, -24, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},
            {3, 50, -3, 0, 50, 0, 0.2f, 0.3f, 0.4f, 0.6f},
      {4, 120, -3, 0, 0, 100, 0.2f, 0.3f, 0.4f, 0.6f},       {4, NAN, -3, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},
      {5, 1, -3, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},           {8, 0.7f, -3, 0, 0, 0, 0.7f, 0.3f, 0.4f, 0.6f},
      {9, 2, -3, 0, 0, 0, 0.2f, 1, 0.4f, 0.6f},              {10, 0.5f, -3, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},
      {12, -1, -3, 0, 0, 0, 0.2f, 0.3f, 0, 0.6f},            {13, 0.9f, -3, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.9f},
      {13, NAN, -3, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0},           {15, 0.5f, -3, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},
      {16, 0.5f, -3, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},       {-1, 0.5f, -3, 0, 0, 0, 0.2f, 0.3f, 0.4f, 0.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.target << " value " << c.value);
    // Mode 2 passes its input through, so each row tests the target's clamping alone. The starting
    // values all differ from one another or from what the row writes, so a write to the wrong
    // member shows up.
    auto mixer = FromJson(R"({"type":"mixer","volume":-3,"send":[{"send":0.2,"scale":0.4},{"send":0.3,"scale":0.6}],
                              "auto":[{"t":0,"m":2}]})");
    mixer->automations[0].target = c.target;
    // EvaluateAutomation works from the stored input. Setting it here stands in for
    // ReadAutomationValues, and no game object is needed.
    mixer->automations[0].input = c.value;
    mixer->EvaluateAutomation();
    // Subtracting two equal infinities gives NaN, so a comparison by tolerance is no use for
    // silence.
    if (std::isinf(c.volume)) EXPECT_EQ(mixer->volume, c.volume);
    else EXPECT_NEAR(mixer->volume, c.volume, 1e-4);
    EXPECT_EQ(mixer->pitch, c.pitch);
    EXPECT_EQ(mixer->lpf, c.lpf);
    EXPECT_EQ(mixer->hpf, c.hpf);
    EXPECT_FLOAT_EQ(mixer->sends[0].send, c.send0);
    EXPECT_FLOAT_EQ(mixer->sends[1].send, c.send1);
    EXPECT_FLOAT_EQ(mixer->sends[0].scale, c.scale0);
    EXPECT_FLOAT_EQ(mixer->sends[1].scale, c.scale1);
    // The gain must stay a number even when the volume is minus infinity, since a NaN would spread
    // to whatever it is multiplied with.
    EXPECT_FALSE(std::isnan(mixer->gain));
  }
}

// Members are read in a chain: without "volume" nothing else is read, and without "lpf" both "hpf"
// and "pitch" stay 0. The type is not checked here. An "auto" or "send" that is no array counts as
// empty, and array elements that are no objects are skipped, so [1,{"t":3}] gives one automation.
// An "sx" with no matching linked object still makes one.
TEST(MixerDescriptions, LoadQuirks) {
  const struct {
    const char* json;
    float volume, pitch, lpf, hpf;
    size_t automations, sends;
  } cases[] = {
      {R"({"type":"mixer","pitch":3,"lpf":4,"auto":[{}]})", 0, 0, 0, 0, 0, 0},  // no "volume": nothing
      {R"({"type":"mixer","volume":-6,"hpf":20,"pitch":2})", -6, 0, 0, 0, 0, 0},  // no "lpf": no hpf, pitch
      {R"({"type":"mixer","volume":1,"lpf":5})", 1, 0, 5, 0, 0, 0},
      {R"({"type":"mixer","volume":1,"lpf":5,"hpf":6,"pitch":-7,"auto":[{},{"sx":9}],"send":[{}]})", 1, -7, 5, 6,
       2, 1},
      {R"({"type":"nothing","volume":2,"auto":"x","send":{}})", 2, 0, 0, 0, 0, 0},
      {R"({"volume":2,"auto":[1,{"t":3}],"send":[null]})", 2, 0, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto mixer = FromJson(c.json);
    ASSERT_NE(mixer, nullptr);
    // Even an unknown or missing type yields a plain mixer, not an effect.
    EXPECT_EQ(dynamic_cast<soundengine::AudioEffect*>(mixer.get()), nullptr);
    EXPECT_EQ(mixer->volume, c.volume);
    EXPECT_EQ(mixer->pitch, c.pitch);
    EXPECT_EQ(mixer->lpf, c.lpf);
    EXPECT_EQ(mixer->hpf, c.hpf);
    EXPECT_EQ(mixer->automations.size(), c.automations);
    EXPECT_EQ(mixer->sends.size(), c.sends);
  }
  // Empty entries show the defaults: a send of 0 contributes nothing, while its scale starts at 1.
  auto defaults = FromJson(R"({"volume":0,"auto":[{}],"send":[{}]})");
  EXPECT_EQ(defaults->automations[0].mode, 0) << "a missing \"m\" reads 0: the curve";
  EXPECT_EQ(defaults->automations[0].tid, 0);
  EXPECT_TRUE(defaults->automations[0].valueObject.IsNull());
  EXPECT_EQ(defaults->sends[0].send, 0);
  EXPECT_EQ(defaults->sends[0].scale, 1);
}

class MixerObjectsTest : public testing::Test {
protected:
  MixerObjectsTest() { db.NewGame(); }
  // Effect mixers are kept outside the fixture and would carry over into the next test. The
  // destructor body runs before db is destroyed, so they are dropped while the game still exists.
  ~MixerObjectsTest() override { soundengine::ClearEffectMixers(); }

  // The type and settings apply to audio bus objects only; for a row of another table, such as
  // eValues, both arguments are ignored.
  TQelObjRef Object(int32_t table, int type, const char* settings) {
    TQelObjRef object = db.CreateObject(table, TQelObjRef(), -1, false);
    if (table == eAudioBusses) {
      object.SetInt(fAudioBusType, type, smAlways);
      object.SetStringRaw(fAudioBusSettings, settings, smAlways);
    }
    return object;
  }
  // The order of the targets matters: "sx" and "eq" in a description are positions in this list,
  // counted from 0.
  void Links(TQelObjRef& object, int32_t field, std::initializer_list<TQelObjRef> targets) {
    TQelObjList list;
    for (const TQelObjRef& target : targets) list.PushBack(target.Get());
    object.SetLinkList(field, list, false);
  }

  TQuenvalineGame db;
};

// The description refers to its objects by position: the automation to 0 (value), the first send
// to 1 (reverb) and "eq" to 2 (equalizer). Saving collects the keys of these objects in the
// caller's vector.
TEST_F(MixerObjectsTest, SaveWritesTheMembersInOrderAndInternsObjects) {
  TQelObjRef value = Object(eValues, 0, "");
  TQelObjRef reverb = Object(eAudioBusses, 6, "[{'type':'effect','effect':0}]");
  TQelObjRef equalizer = Object(eAudioBusses, 6, "[{'type':'effect','effect':9,'settings':{'58':2.0}}]");
  TQelObjRef mixer = Object(eAudioBusses, 1,
                            "[{'type':'mixer','volume':-6,'lpf':10,'hpf':2,'pitch':1.5,"
                            "'auto':[{'sx':0,'tid':4,'t':0,'m':0,'c':[0,100],'cv':[0,2]}],"
                            "'send':[{'sx':1,'send':0.5,'scale':0.25},{'sid':424242}],'eq':2}]");
  Links(mixer, fAudioBusLinkedObjects, {value, reverb, equalizer});
  auto built = soundengine::CreateMixerFromObject(mixer);
  ASSERT_NE(built, nullptr);
  // The equalizer object's single setting, 2.0, arrives in mid1Gain. The other two members keep
  // defaults that no description here gives.
  EXPECT_EQ(built->eq.mid1Gain, 2.0f);
  EXPECT_EQ(built->eq.mid2Gain, 1.0f);
  EXPECT_EQ(built->eq.mid1Width, 200);
  std::vector<TObjectKey> keys;
  const std::string golden =
      testsupport::ReadFileBytes(testsupport::SourceDir() + "/tests/sound/engine/golden/mixer_save.json");
  // The text is compared byte for byte. Save ends without a newline, so one is added to match the
  // golden file.
  EXPECT_EQ(built->Save(keys) + "\n", golden);
  // The second send's 424242 belongs to none of the linked objects and adds no key, so four
  // references leave three keys.
  EXPECT_EQ(keys, (std::vector<TObjectKey>{value.GetKey(), reverb.GetKey(), equalizer.GetKey()}));

  // The vector still holds the three keys of the first save, which would spoil the check that a
  // mixer without objects adds none.
  keys.clear();
  auto plain = FromJson(R"({"type":"mixer"})");
  EXPECT_EQ(plain->Save(keys), R"([{"type":"mixer","volume":0,"pitch":0,"lpf":0,"hpf":0,"auto":[],"send":[]}])");
  EXPECT_TRUE(keys.empty());
}

// Gains multiply down the tree: -6.0206 dB is 0.5 and -6 dB is 0.5012, so the child ends at about
// 0.2506.
TEST_F(MixerObjectsTest, TreesTakeMixerChildrenAndGainsMultiply) {
  TQelObjRef top = Object(eAudioBusses, 1, "[{'type':'mixer','volume':-6.0206}]");
  TQelObjRef child = Object(eAudioBusses, 1, "[{'type':'mixer','volume':-6,'lpf':5,'pitch':2}]");
  TQelObjRef sound = Object(eAudioBusses, 3, "");
  TQelObjRef empty = Object(eAudioBusses, 1, "");
  // Of these four links two survive: the sound has another type, and the link from top to itself
  // would make the tree endless.
  Links(top, fAudioBusLinks, {child, sound, empty, top});
  auto mixer = soundengine::CreateMixerFromObject(top);
  ASSERT_NE(mixer, nullptr);
  ASSERT_EQ(mixer->children.size(), 2u) << "mixers only; the tree may not contain itself";
  // Building a mixer from an object with empty settings also writes the default description into
  // that object. The skipped sound object is left as it was.
  EXPECT_STREQ(empty.GetStringRaw(fAudioBusSettings).CStr(), "[{'type':'mixer'}]");
  EXPECT_FALSE(sound.GetStringRaw(fAudioBusSettings).IsSet());
  // Evaluating the root also brings the children's gains up to date, so it has to come before they
  // are read.
  mixer->EvaluateAutomation();
  AudioMixer& first = *mixer->children[0];
  EXPECT_EQ(first.parent, mixer.get());
  EXPECT_NEAR(first.gain, 0.251, 1e-3);
  // The top mixer sets neither lpf nor pitch, so the child's own 5 and 2 come through in the
  // snapshot.
  EXPECT_EQ(first.Snapshot().lpf, 5);
  EXPECT_EQ(first.Snapshot().pitch, 2);

  // An effect object with empty settings gets a default too: an effect of kind 0 without
  // parameters.
  TQelObjRef effect = Object(eAudioBusses, 6, "");
  auto stage = soundengine::CreateMixerFromObject(effect);
  auto* asEffect = dynamic_cast<soundengine::AudioEffect*>(stage.get());
  ASSERT_NE(asEffect, nullptr);
  EXPECT_EQ(asEffect->kind, 0);
  EXPECT_TRUE(asEffect->parameters.empty());
  // Settings that are present but hold no usable entry give null, unlike empty settings, which are
  // filled in.
  EXPECT_EQ(soundengine::CreateMixerFromObject(Object(eAudioBusses, 1, "[]")), nullptr);
  EXPECT_EQ(soundengine::CreateMixerFromObject(Object(eAudioBusses, 1, "nonsense")), nullptr);
}

// Mode 1 and target 0 undo each other within the clamp: -6 becomes 0.5012 as a linear factor and
// is stored as -6 dB again.
TEST_F(MixerObjectsTest, AutomationReadsTheGameValues) {
  TQelObjRef value = Object(eValues, 0, "");
  value.SetFloat(fValueFloat, -6, smAlways);
  TQelObjRef mixer = Object(eAudioBusses, 1, "[{'type':'mixer','volume':0,'auto':[{'sx':0,'t':0,'m':1}]}]");
  Links(mixer, fAudioBusLinkedObjects, {value});
  auto built = soundengine::CreateMixerFromObject(mixer);
  // Reading comes first, as it fetches the object's value into the input that the evaluation then
  // uses.
  built->ReadAutomationValues();
  built->EvaluateAutomation();
  EXPECT_NEAR(built->volume, -6, 1e-4);
  value.SetFloat(fValueFloat, 20, smAlways);  // 10 in linear terms: clamped to 2
  // A change to the object reaches the mixer only through another read; evaluating alone would use
  // the old -6.
  built->ReadAutomationValues();
  built->EvaluateAutomation();
  EXPECT_NEAR(built->volume, 6.0206, 1e-3);
}

}  // namespace
