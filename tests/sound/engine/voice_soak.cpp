// A soak of the engine's threads: an audio thread keeps 64 voices streaming while the main
// thread drives their mixers' automation every frame, moves voices between mixers, changes send
// targets and collects idle effect slots. Meant for ThreadSanitizer:
//   sound_voice_soak [SECONDS]    (60 by default; exit status 1 on a broken sample or state)
#include <rapidjson/document.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "sound/audiodevice.h"
#include "sound/engine/audioeffect.h"
#include "sound/engine/audiovoice.h"
#include "sound/engine/engine.h"

// OpenAL Soft hands its state to its mixing thread through atomics built without
// ThreadSanitizer, which therefore cannot see them; what happens inside the library is left out.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libopenal.so.1\nrace:libopenal.so.1\n";
}

namespace {

using soundengine::AudioMixer;
using soundengine::AudioVoice;

constexpr int kVoices = 64;

/// A level that never ends, a little different for every voice.
class LevelBus : public soundengine::AudioBus {
public:
  explicit LevelBus(float level) : level_(level) {}
  int Render(float* out, int floats) override {
    UpdateEffective();
    for (int i = 0; i < floats; ++i) out[i] = level_;
    return floats;
  }
  void UpdateValues() override {}

private:
  float level_;
};

std::unique_ptr<AudioMixer> Mixer(TQuenvalineGame& db, const TQelObjList& effects, int sends) {
  std::string json = R"({"type":"mixer","volume":-3,"lpf":0,"auto":[{"t":0,"m":1},{"t":8,"m":4},{"t":12,"m":4}],"send":[)";
  for (int i = 0; i < sends; ++i) json += std::string(i ? "," : "") + "{\"sx\":" + std::to_string(i) + ",\"send\":0.5}";
  json += "]}";
  rapidjson::Document document;
  document.Parse(json.c_str());
  auto mixer = soundengine::CreateMixerFromJson(document, effects, &db);
  mixer->EvaluateAutomation();
  return mixer;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  setenv("ALSOFT_DRIVERS", "null", 0);
  EnsureAudioDevice();
  if (!IsAudioContextOpen()) {
    std::fprintf(stderr, "sound_voice_soak: no OpenAL device\n");
    return 1;
  }
  TQuenvalineGame db;
  db.NewGame();
  TQelObjList effects;
  const char* kinds[] = {"[{'type':'effect','effect':0}]", "[{'type':'effect','effect':4}]",
                         "[{'type':'effect','effect':9}]", "[{'type':'effect','effect':2}]"};
  for (const char* settings : kinds) {
    TQelObjRef object = db.CreateObject(eAudioBusses, TQelObjRef(), -1, false);
    object.SetInt(fAudioBusType, 6, smAlways);
    object.SetStringRaw(fAudioBusSettings, settings, smAlways);
    effects.PushBack(object.Get());
  }
  std::vector<std::unique_ptr<AudioMixer>> mixers;
  for (int i = 0; i < 8; ++i) mixers.push_back(Mixer(db, effects, i % 3));

  std::mutex voiceMutex;  // the list lock the owner drives voices under
  std::vector<std::unique_ptr<AudioVoice>> voices;
  for (int i = 0; i < kVoices; ++i) {
    auto voice = std::make_unique<AudioVoice>(std::make_unique<LevelBus>(0.001f * static_cast<float>(i)));
    voice->SetMixer(mixers[static_cast<size_t>(i) % mixers.size()].get());
    voices.push_back(std::move(voice));
  }

  std::atomic<bool> running{true};
  std::atomic<long> passes{0};
  std::thread audio([&] {
    soundengine::InitEngine();
    while (running.load()) {
      {
        std::lock_guard lock(voiceMutex);
        for (auto& voice : voices) voice->Update();
      }
      passes.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });

  std::mt19937 random(7);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int failures = 0;
  for (long frame = 0; std::chrono::steady_clock::now() < end; ++frame) {
    for (auto& mixer : mixers) {
      for (auto& automation : mixer->automations) automation.input = std::uniform_real_distribution<float>(-20, 100)(random);
      if (frame % 97 == 0 && !mixer->automations.empty()) mixer->automations[0].input = NAN;
      if (!mixer->sends.empty() && frame % 13 == 0) {
        auto& send = mixer->sends[random() % mixer->sends.size()];
        send.effect = dynamic_cast<soundengine::AudioEffect*>(
            soundengine::GetEffectMixer(TQelObjRef(effects.Get(static_cast<int>(random() % 4)))));
      }
      mixer->EvaluateAutomation();
    }
    {
      std::lock_guard lock(voiceMutex);
      for (int i = 0; i < 4; ++i) {
        AudioVoice& voice = *voices[random() % voices.size()];
        voice.SetMixer(random() % 5 == 0 ? nullptr : mixers[random() % mixers.size()].get());
      }
      if (frame % 50 == 0) {
        // A voice retired and a new one in its place.
        auto& slot = voices[random() % voices.size()];
        slot = std::make_unique<AudioVoice>(std::make_unique<LevelBus>(0.01f));
        slot->FadeIn(200, static_cast<int>(random() % 4));
        slot->SetMixer(mixers[random() % mixers.size()].get());
      }
      for (auto& voice : voices)
        if (voice->state != AudioVoice::kPlaying) ++failures;
    }
    soundengine::CollectIdleEffectSlots(soundengine::EngineTicks());
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  running.store(false);
  audio.join();
  {
    std::lock_guard lock(voiceMutex);
    voices.clear();
  }
  std::printf("sound_voice_soak: %ld audio passes over %d voices in %d s\n", passes.load(), kVoices, seconds);
  if (passes.load() < seconds * 100L) ++failures;
  soundengine::ClearEffectMixers();
  return failures ? 1 : 0;
}
