// Effects into OpenAL: every kind's effect type and parameters as OpenAL reads them back, and
// the effect slots that voices share and that are collected once idle.
#define AL_ALEXT_PROTOTYPES
#include "sound/engine/audioeffect.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdlib>

#include "sound/audiodevice.h"
#include "sound/engine/engine.h"

namespace {

using soundengine::AudioEffect;

// Builds effects from JSON descriptions, applies them to OpenAL effect objects and asks OpenAL
// what it holds, so the expected values are compared with OpenAL's own readings rather than the
// engine's copies. SetUp makes sure that a context is open first, because the effect calls act on
// the current one. TearDown clears idle slots out of the engine's cache, which outlives a single
// test. The slot test passes in its own times in milliseconds instead of waiting.
class EffectsTest : public testing::Test {
protected:
  void SetUp() override {
    // The last argument 0 leaves a driver that is already set in the environment alone; otherwise
    // the null backend is taken and no sound card is needed. This has to come before the device is
    // opened, since OpenAL Soft picks its backend then.
    setenv("ALSOFT_DRIVERS", "null", 0);
    EnsureAudioDevice();
    ASSERT_TRUE(IsAudioContextOpen());
  }
  void TearDown() override { soundengine::CollectIdleEffectSlots(UINT64_MAX / 2); }

  // Yields null when the mixer is null or of another type, as dynamic_cast does. The object list
  // is empty, so a description used here cannot refer to linked objects.
  static std::unique_ptr<AudioEffect> Effect(const char* json) {
    rapidjson::Document document;
    document.Parse(json);
    auto mixer = soundengine::CreateMixerFromJson(document, TQelObjList(), nullptr);
    return std::unique_ptr<AudioEffect>(dynamic_cast<AudioEffect*>(mixer.release()));
  }
};

TEST_F(EffectsTest, TheDeviceGrantsTheFourSendsMixersUse) {
  ALCint sends = 0;
  alcGetIntegerv(alcGetContextsDevice(alcGetCurrentContext()), ALC_MAX_AUXILIARY_SENDS, 1, &sends);
  EXPECT_EQ(sends, 4) << "OpenAL Soft grants two unless asked";
  soundengine::InitEngine();
  EXPECT_EQ(soundengine::GrantedSends(), 4);
}

TEST_F(EffectsTest, KindsBecomeEffectTypes) {
  // Indexed by kind, so the order of the entries is the mapping itself: kind 0 is the reverb, kind
  // 4 the echo, kind 9 the equalizer.
  const int types[] = {AL_EFFECT_REVERB,  AL_EFFECT_EAXREVERB,       AL_EFFECT_CHORUS,  AL_EFFECT_DISTORTION,
                       AL_EFFECT_ECHO,    AL_EFFECT_FLANGER,         AL_EFFECT_RING_MODULATOR,
                       AL_EFFECT_AUTOWAH, AL_EFFECT_COMPRESSOR,      AL_EFFECT_EQUALIZER};
  // Runs from -1 to 9, then adds 33 to make 42 the last pass. Both -1 and 42 lie outside the
  // table, one on each side, and must give the null effect.
  for (int kind = -1; kind <= 42; kind += kind == 9 ? 33 : 1) {
    SCOPED_TRACE(kind);
    auto effect = Effect(("{\"type\":\"effect\",\"effect\":" + std::to_string(kind) + "}").c_str());
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->effect, 0u);
    effect->Apply();
    // AL_EFFECT_NULL is 0, so a start at -1 keeps a query that wrote nothing from passing as the
    // null effect.
    ALint type = -1;
    alGetEffecti(effect->effect, AL_EFFECT_TYPE, &type);
    EXPECT_EQ(type, kind >= 0 && kind <= 9 ? types[kind] : AL_EFFECT_NULL);
  }
}

TEST_F(EffectsTest, ParametersReadBack) {
  // The kind takes part in reading a key: 4 is the decay time of both reverbs, yet each has its
  // own OpenAL parameter. Integer parameters are cut, 0.7 to 0 and 1.7 to 1, and of a key given
  // twice the later value stands, here 0.25.
  const struct {
    const char* json;
    int parameter;
    bool integer;
    float expected;
  } cases[] = {
      {R"({"type":"effect","effect":0,"settings":{"4":2.5}})", AL_REVERB_DECAY_TIME, false, 2.5f},
      {R"({"type":"effect","effect":0,"settings":{"12":0.7}})", AL_REVERB_DECAY_HFLIMIT, true, 0},
      {R"({"type":"effect","effect":0,"settings":{"2":0.5,"2":0.25}})", AL_REVERB_GAIN, false, 0.25f},
      {R"({"type":"effect","effect":1,"settings":{"13":0.5}})", AL_EAXREVERB_GAINLF, false, 0.5f},
      {R"({"type":"effect","effect":1,"settings":{"4":3}})", AL_EAXREVERB_DECAY_TIME, false, 3},
      {R"({"type":"effect","effect":2,"settings":{"27":1.7}})", AL_CHORUS_WAVEFORM, true, 1},
      {R"({"type":"effect","effect":2,"settings":{"29":3}})", AL_CHORUS_RATE, false, 3},
      {R"({"type":"effect","effect":3,"settings":{"33":0.5}})", AL_DISTORTION_EDGE, false, 0.5f},
      {R"({"type":"effect","effect":4,"settings":{"38":0.05}})", AL_ECHO_DELAY, false, 0.05f},
      {R"({"type":"effect","effect":5,"settings":{"46":0.5}})", AL_FLANGER_DEPTH, false, 0.5f},
      {R"({"type":"effect","effect":6,"settings":{"49":440}})", AL_RING_MODULATOR_FREQUENCY, false, 440},
      {R"({"type":"effect","effect":7,"settings":{"55":100}})", AL_AUTOWAH_PEAK_GAIN, false, 100},
      {R"({"type":"effect","effect":9,"settings":{"58":2}})", AL_EQUALIZER_MID1_GAIN, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto effect = Effect(c.json);
    ASSERT_NE(effect, nullptr);
    effect->Apply();
    float value = -1;
    // OpenAL has separate getters for integer and float parameters; the wrong one raises an error
    // and leaves the -1 in place.
    if (c.integer) {
      ALint whole = -1;
      alGetEffecti(effect->effect, c.parameter, &whole);
      value = static_cast<float>(whole);
    } else {
      alGetEffectf(effect->effect, c.parameter, &value);
    }
    EXPECT_FLOAT_EQ(value, c.expected);
  }
}

TEST_F(EffectsTest, PansGoAsOneVectorOnTheirZEntry) {
  // Keys 18, 19 and 20 are x, y and z of one vector, and reading 20 is what sends it, with the x
  // and y known by then. So 20 alone gives 0, 0, 0.3, while 18 and 19 without it leave OpenAL's
  // default of zeros.
  const struct {
    const char* json;
    float x, y, z;
  } cases[] = {
      {R"({"type":"effect","effect":1,"settings":{"18":0.1,"19":0.2,"20":0.3}})", 0.1f, 0.2f, 0.3f},
      {R"({"type":"effect","effect":1,"settings":{"20":0.3}})", 0, 0, 0.3f},
      {R"({"type":"effect","effect":1,"settings":{"18":0.5,"19":0.5}})", 0, 0, 0},  // never sent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto effect = Effect(c.json);
    effect->Apply();
    float pan[3] = {-1, -1, -1};
    alGetEffectfv(effect->effect, AL_EAXREVERB_LATE_REVERB_PAN, pan);
    EXPECT_FLOAT_EQ(pan[0], c.x);
    EXPECT_FLOAT_EQ(pan[1], c.y);
    EXPECT_FLOAT_EQ(pan[2], c.z);
  }
  auto reverb = Effect(R"({"type":"effect","effect":0,"settings":{"13":0.5}})");
  // OpenAL keeps an error until it is read. Clearing it here makes the check below speak for Apply
  // alone.
  alGetError();
  reverb->Apply();
  EXPECT_EQ(alGetError(), AL_NO_ERROR) << "a reverb leaves out what only an EAX reverb has";
}

TEST_F(EffectsTest, DescriptionsKeepTheirOrderWhenSaved) {
  // The entries "x", which is no number, and "39", whose value is a string, are dropped. The two
  // left stay as written, 40 before 38, and are not sorted by key.
  auto effect = Effect(R"({"type":"effect","effect":4,"settings":{"40":0.5,"38":0.1,"x":1,"39":"y"}})");
  ASSERT_EQ(effect->parameters.size(), 2u);
  std::vector<TObjectKey> keys;
  EXPECT_EQ(effect->Save(keys), R"([{"type":"effect","effect":4,"settings":{"40":0.5,"38":0.1}}])");
  auto without = Effect(R"({"type":"effect","settings":{"40":0.5}})");
  EXPECT_EQ(without->kind, 0);
  EXPECT_TRUE(without->parameters.empty()) << "no \"effect\": nothing is read";
}

TEST_F(EffectsTest, SlotsAreSharedAndCollectedWhenIdleLongEnough) {
  auto effect = Effect(R"({"type":"effect","effect":0})");
  effect->objectId = 77;
  alGetError();
  const unsigned slot = soundengine::AcquireEffectSlot(*effect);
  ASSERT_NE(slot, 0u);
  EXPECT_EQ(effect->slot, static_cast<int>(slot));
  EXPECT_TRUE(alIsAuxiliaryEffectSlot(slot));
  EXPECT_EQ(alGetError(), AL_NO_ERROR) << "the effect went into the slot";
  EXPECT_EQ(soundengine::AcquireEffectSlot(*effect), slot);
  EXPECT_EQ(soundengine::EffectSlotUses(77), 2);
  // Two releases answer the two acquires, and the idle time counts from the second. At 7000
  // exactly 2000 ms have passed since 5000 and the slot stays; after the release at 8000, the
  // collection at 10001 comes 2001 ms later and takes it.
  soundengine::ReleaseEffectSlot(*effect, 1000);
  soundengine::ReleaseEffectSlot(*effect, 5000);
  soundengine::CollectIdleEffectSlots(7000);
  EXPECT_EQ(soundengine::EffectSlotUses(77), 0) << "kept for 2000 ms after the last release";
  EXPECT_EQ(soundengine::AcquireEffectSlot(*effect), slot) << "a voice within that time gets it back";
  soundengine::ReleaseEffectSlot(*effect, 8000);
  soundengine::CollectIdleEffectSlots(10001);
  // A count of -1 means that no slot is held for the id, unlike 0, which is a slot that is idle
  // but kept.
  EXPECT_EQ(soundengine::EffectSlotUses(77), -1);
  EXPECT_FALSE(alIsAuxiliaryEffectSlot(slot));
  soundengine::ReleaseEffectSlot(*effect, 10002);  // nothing left to release
  EXPECT_EQ(soundengine::EffectSlotUses(77), -1);
}

}  // namespace
