// Voices through mixers and effects on the loopback device: the mixer's level, sends and their
// levels measured in the capture, the reverb's tail, shared slots, and broken automation and
// links.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "tests/sound/engine/loopback.h"

namespace {

using enginetest::ScriptedBus;
using soundengine::AudioEffect;
using soundengine::AudioMixer;
using soundengine::AudioVoice;

// Plays voices through mixers built from JSON and judges them by the loudness of what the loopback
// device captures. A test stores bus objects in a new game database, links a mixer to them by
// index, gives the mixer to a voice and compares RMS levels, mostly as ratios to a reference
// voice. Edits to a mixer reach its voices through EvaluateAutomation or Publish, and slot use is
// read after a voice has been updated or captured.
class VoiceMix : public enginetest::Loopback {
protected:
  VoiceMix() { db.NewGame(); }
  // This body runs before the member db is destroyed, so the effect mixers go while the database
  // objects they were looked up by still exist.
  ~VoiceMix() override { soundengine::ClearEffectMixers(); }

  TQelObjRef Effect(const char* settings) {
    TQelObjRef object = db.CreateObject(eAudioBusses, TQelObjRef(), -1, false);
    object.SetInt(fAudioBusType, 6, smAlways);
    object.SetStringRaw(fAudioBusSettings, settings, smAlways);
    return object;
  }
  /// A mixer whose "sx" indices name the given objects; evaluated and published.
  std::unique_ptr<AudioMixer> Mixer(const char* json, std::initializer_list<TQelObjRef> linked = {}) {
    // Order matters: with {first, second}, "sx" 0 is first and "sx" 1 is second. An index past the
    // end, such as 9 in the last test, is a broken link.
    TQelObjList list;
    for (const TQelObjRef& object : linked) list.PushBack(object.Get());
    rapidjson::Document document;
    document.Parse(json);
    auto mixer = soundengine::CreateMixerFromJson(document, list, &db);
    mixer->EvaluateAutomation();
    return mixer;
  }
  // Null when the object's mixer is not an AudioEffect. The slot inside it can be used only once a
  // voice sending to it has been updated.
  static AudioEffect* Stage(const TQelObjRef& object) {
    return dynamic_cast<AudioEffect*>(soundengine::GetEffectMixer(object));
  }
  /// The RMS of a full voice over the steady part of a capture of 100 ms.
  double Level(AudioVoice& voice) { return Rms(Wave(Capture({&voice}, 4410)), 0.05, 0.04); }
  /// Only the slots given stay audible.
  static void SlotGains(std::initializer_list<std::pair<AudioEffect*, float>> gains) {
    // Sets the gain on the OpenAL slot itself. A slot that is not listed keeps its gain, so a test
    // with two effects names both each time.
    for (const auto& [effect, gain] : gains) alAuxiliaryEffectSlotf(effect->slot, AL_EFFECTSLOT_GAIN, gain);
  }

  TQuenvalineGame db;
  // The equalizer at its defaults passes the sound unchanged.
  const char* kFlat = "[{'type':'effect','effect':9}]";
};

TEST_F(VoiceMix, TheDeviceGrantsTheSendsAskedFor) { EXPECT_EQ(soundengine::GrantedSends(), 4); }

// A voice's queued blocks sound on after its last update: each reference is measured alone.
TEST_F(VoiceMix, MixerLevelUnderAParent) {
  double full = 0;
  {
    AudioVoice plain(enginetest::EndlessLevel());
    full = Level(plain);
  }
  // -6.0206 dB is a factor of 0.5 and -6 dB is 0.501, so the voice should come out at 0.5 x 0.501
  // = 0.251 of the plain one.
  auto parent = Mixer(R"({"type":"mixer","volume":-6.0206})");
  auto child = Mixer(R"({"type":"mixer","volume":-6})");
  child->parent = parent.get();
  // Taken before the move below, which leaves child empty; the parent then owns the mixer and must
  // outlive the voice.
  AudioMixer* mixer = child.get();
  parent->children.push_back(std::move(child));
  // Mixer() evaluated each of the two alone, before they were linked, so the tree is evaluated
  // again from its root.
  parent->EvaluateAutomation();
  AudioVoice voice(enginetest::EndlessLevel());
  voice.SetMixer(mixer);
  EXPECT_NEAR(Level(voice) / full, 0.251, 0.003);
}

TEST_F(VoiceMix, EachSendAtItsOwnLevel) {
  TQelObjRef first = Effect(kFlat), second = Effect(kFlat);
  // Scale 0 mutes the dry path and send 1 passes the full level, so this voice measures the wet
  // path alone.
  auto calibration = Mixer(R"({"type":"mixer","volume":0,"send":[{"sx":0,"send":1,"scale":0}]})", {first});
  double wetFull = 0, dryFull = 0;
  {
    AudioVoice reference(enginetest::EndlessLevel());
    reference.SetMixer(calibration.get());
    wetFull = Level(reference);
  }
  {
    AudioVoice plain(enginetest::EndlessLevel());
    dryFull = Level(plain);
  }
  ASSERT_GT(wetFull, 0.1) << "a send at full level, no dry sound";

  auto mixer = Mixer(R"({"type":"mixer","volume":0,"send":[{"sx":0,"send":0.5,"scale":1.0},
                                                          {"sx":1,"send":1.0,"scale":0.25}]})",
                     {first, second});
  AudioVoice voice(enginetest::EndlessLevel());
  voice.SetVolume(0.8f);
  voice.SetMixer(mixer.get());
  // The update attaches the sends, which gives both effects the slots that SlotGains needs.
  voice.Update();
  EXPECT_EQ(soundengine::EffectSlotUses(first.GetKey().objectId), 1);
  AudioEffect* a = Stage(first);
  AudioEffect* b = Stage(second);
  SlotGains({{a, 0}, {b, 0}});
  EXPECT_NEAR(Level(voice) / dryFull, 0.2, 0.004) << "dry: 0.8 x the last scale";
  SlotGains({{a, 1}, {b, 0}});
  // The flat equalizer returns the same waveform, so dry and wet levels add and the dry 0.2 can be
  // subtracted. What is left is volume x send: 0.8 x 0.5 = 0.4 here, and 0.8 x 1.0 = 0.8 for the
  // second slot, which its scale of 0.25 does not lower.
  EXPECT_NEAR((Level(voice) - 0.2 * dryFull) / wetFull, 0.4, 0.008);
  SlotGains({{a, 0}, {b, 1}});
  EXPECT_NEAR((Level(voice) - 0.2 * dryFull) / wetFull, 0.8, 0.016);
  SlotGains({{a, 1}, {b, 1}});
}

TEST_F(VoiceMix, AReverbSendAddsATailOfItsDecayTime) {
  // 4: decay time (s); 5: the treble decays as long; 6: no early reflections, so the tail is
  // the late reverb alone.
  TQelObjRef reverb = Effect("[{'type':'effect','effect':0,'settings':{'4':1.2,'5':1,'6':0}}]");
  auto mixer = Mixer(R"({"type":"mixer","volume":0,"send":[{"sx":0,"send":1}]})", {reverb});
  AudioVoice voice(std::make_unique<enginetest::NoiseBus>(4410));
  voice.SetMixer(mixer.get());
  const std::string wave = Wave(Capture({&voice}, 3 * enginetest::kRate));
  // The late reverb falls by 60 dB over its decay time: fit its slope from 0.3 s on.
  std::vector<double> times, levels;
  for (double at = 0.3; at < 1.1; at += 0.05) {
    const double rms = Rms(wave, at, 0.05);
    ASSERT_GT(rms, 0) << at;
    // The level belongs to the middle of its 50 ms window.
    times.push_back(at + 0.025);
    levels.push_back(20 * std::log10(rms));
  }
  const double n = static_cast<double>(times.size());
  double st = 0, sl = 0, stt = 0, stl = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    st += times[i];
    sl += levels[i];
    stt += times[i] * times[i];
    stl += times[i] * levels[i];
  }
  // Least-squares slope of level over time. A decay of 1.2 s is -50 dB per second, and -60 / -50
  // gives back 1.2; the tolerance admits slopes from about -55.6 to -45.5.
  const double slope = (n * stl - st * sl) / (n * stt - st * st);  // dB per second
  EXPECT_NEAR(-60 / slope, 1.2, 0.12);

  AudioVoice dry(std::make_unique<enginetest::NoiseBus>(4410));
  EXPECT_LT(Rms(Wave(Capture({&dry}, enginetest::kRate)), 0.3, 0.2), 1e-4) << "no send, no tail";
}

TEST_F(VoiceMix, SlotsFollowTheSendsTheirVoicesHave) {
  TQelObjRef first = Effect(kFlat), second = Effect(kFlat);
  const int a = first.GetKey().objectId, b = second.GetKey().objectId;
  auto both = Mixer(R"({"type":"mixer","volume":0,"send":[{"sx":0,"send":1},{"sx":1,"send":1}]})", {first, second});
  auto one = Mixer(R"({"type":"mixer","volume":0,"send":[{"sx":1,"send":1}]})", {first, second});
  {
    AudioVoice v1(enginetest::EndlessLevel()), v2(enginetest::EndlessLevel());
    v1.SetMixer(both.get());
    v2.SetMixer(both.get());
    Capture({&v1, &v2}, 441);
    EXPECT_EQ(soundengine::EffectSlotUses(a), 2) << "one slot shared";
    EXPECT_EQ(soundengine::EffectSlotUses(b), 2);

    v2.SetMixer(one.get());  // fewer sends: none of the old stays attached
    Capture({&v1, &v2}, 441);
    EXPECT_EQ(soundengine::EffectSlotUses(a), 1);
    EXPECT_EQ(soundengine::EffectSlotUses(b), 2);

    // Uses count sends, not voices: v1 now sends to the second effect twice and v2 once, which
    // makes 3 and leaves the first with none.
    both->sends[0].effect = Stage(second);  // a target changed between passes
    both->Publish();
    Capture({&v1, &v2}, 441);
    EXPECT_EQ(soundengine::EffectSlotUses(a), 0);
    EXPECT_EQ(soundengine::EffectSlotUses(b), 3);
  }
  EXPECT_EQ(soundengine::EffectSlotUses(b), 0) << "released when the voices went";
  // Read after the voices are gone, so the idle time counts from here. A slot idle for exactly
  // 2000 ms is kept with 0 uses; one millisecond more removes it, and -1 means there is no slot.
  const uint64_t released = enginetest::gRenderedMs;
  soundengine::CollectIdleEffectSlots(released + 2000);
  EXPECT_EQ(soundengine::EffectSlotUses(b), 0);
  soundengine::CollectIdleEffectSlots(released + 2001);
  EXPECT_EQ(soundengine::EffectSlotUses(b), -1);
}

TEST_F(VoiceMix, AnEffectAsTheMixerIsHeardOnlyThroughItsEffect) {
  TQelObjRef flat = Effect(kFlat);
  AudioEffect* stage = Stage(flat);
  AudioVoice voice(enginetest::EndlessLevel());
  voice.SetMixer(stage);
  voice.Update();
  ASSERT_NE(stage->slot, -1);
  // With the slot muted, any sound left would have to come from a dry path.
  SlotGains({{stage, 0}});
  EXPECT_LT(Level(voice), 1e-4);
  SlotGains({{stage, 1}});
  EXPECT_GT(Level(voice), 0.1);
  voice.FadeOut(0, 0);
  EXPECT_FALSE(voice.Update());
  // The slot is still at full gain and no voice is updated, so only blocks left queued by the
  // faded voice could be heard.
  EXPECT_LT(Rms(Wave(Capture({}, 4410)), 0.05, 0.04), 1e-4) << "a fade reaches the effect too";
}

TEST_F(VoiceMix, BrokenInputNeverGivesBrokenSamples) {
  TQelObjRef nothing = Effect("[{'type':'effect','effect':42}]");
  TQelObjRef mixerObject = db.CreateObject(eAudioBusses, TQelObjRef(), -1, false);
  mixerObject.SetInt(fAudioBusType, 1, smAlways);
  const struct {
    const char* json;
    float input;
    bool audible;
  } cases[] = {
      {R"({"type":"mixer","volume":0,"auto":[{"t":0,"m":2}]})", NAN, false},  // a mixer's lower bound
      {R"({"type":"mixer","volume":0,"auto":[{"t":0,"m":1}]})", INFINITY, true},
      {R"({"type":"mixer","volume":0,"auto":[{"t":0,"m":1}]})", -INFINITY, false},
      {R"({"type":"mixer","volume":0,"auto":[{"t":2,"m":2},{"t":3,"m":0},{"t":8,"m":3}]})", NAN, true},
      {R"({"type":"mixer","volume":0,"send":[{"sx":9,"send":1}]})", 0, true},   // a broken link
      {R"({"type":"mixer","volume":0,"send":[{"sx":1,"send":1}]})", 0, true},   // a mixer, not an effect
      {R"({"type":"mixer","volume":0,"send":[{"sx":0,"send":NaN}]})", 0, true},
      {R"({"type":"mixer","volume":0,"send":[{"sx":0,"send":1}]})", 0, true},   // kind 42: no effect
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.json << " input " << c.input);
    // Index 0 is the effect of kind 42, index 1 the plain mixer, and 9 points past both.
    auto mixer = Mixer(c.json, {nothing, mixerObject});
    // Mixer() has already evaluated once with the inputs it was built with, so the broken input
    // needs a second evaluation to take effect. Cases without "auto" skip this loop.
    for (auto& automation : mixer->automations) automation.input = c.input;
    mixer->EvaluateAutomation();
    AudioVoice voice(enginetest::EndlessLevel());
    voice.SetMixer(mixer.get());
    const std::vector<float> capture = Capture({&voice}, 4410);
    // Checked over the whole capture, since the RMS below covers only 40 ms from 0.05 s on and
    // would miss a bad sample at the start.
    for (float sample : capture) ASSERT_TRUE(std::isfinite(sample));
    const double level = Rms(Wave(capture), 0.05, 0.04);
    if (c.audible) EXPECT_GT(level, 0.1);
    else EXPECT_LT(level, 1e-4);
  }
}

}  // namespace
