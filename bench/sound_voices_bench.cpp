// One audio-thread pass over 64 engine voices, each with a mixer and two effect sends, playing a
// sound file, beside OpenAL Soft mixing 64 sources fed plain buffers, on its loopback device at
// the voices' block size (1024 frames). Both report the processor time of the calling thread per
// block: the voices' pass (rendering, uploading, gains and sends) is the work added to OpenAL's.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "sound/engine/audioeffect.h"
#include "sound/engine/audiofilecache.h"
#include "sound/engine/audiovoice.h"
#include "sound/engine/busfactory.h"
#include "sound/engine/engine.h"

namespace {

constexpr int kVoices = 64;
constexpr int kBlockFrames = 1024;

ALCdevice* Loopback() {
  static ALCdevice* device = [] {
    ALCdevice* opened = alcLoopbackOpenDeviceSOFT(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, 44100, ALC_MAX_AUXILIARY_SENDS, 4, 0};
    ALCcontext* context = opened ? alcCreateContext(opened, attributes) : nullptr;
    if (!context) std::abort();
    alcMakeContextCurrent(context);
    soundengine::InitEngine();
    return opened;
  }();
  return device;
}

std::string MusicFile() {
  static const std::string path = [] {
    const auto dir = std::filesystem::temp_directory_path() / "quenvaline-bench-sound-voices";
    std::filesystem::create_directories(dir);
    const std::string wave = (dir / "music.wav").string();
    const std::string command = "sox -n -r 44100 -c 2 -b 16 '" + wave + "' synth 30 sine 440 pinknoise vol 0.4";
    if (std::system(command.c_str()) != 0) std::abort();
    return wave;
  }();
  return path;
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_EngineVoicesPass(benchmark::State& state) {
  ALCdevice* device = Loopback();
  TQuenvalineGame db;
  db.NewGame();
  TQelObjList effects;
  for (const char* settings : {"[{'type':'effect','effect':0}]", "[{'type':'effect','effect':9}]"}) {
    TQelObjRef object = db.CreateObject(eAudioBusses, TQelObjRef(), -1, false);
    object.SetInt(fAudioBusType, 6, smAlways);
    object.SetStringRaw(fAudioBusSettings, settings, smAlways);
    effects.PushBack(object.Get());
  }
  rapidjson::Document document;
  document.Parse(R"({"type":"mixer","volume":-3,"send":[{"sx":0,"send":0.5},{"sx":1,"send":0.3,"scale":0.8}]})");
  auto mixer = soundengine::CreateMixerFromJson(document, effects, &db);
  mixer->EvaluateAutomation();
  const std::string description = "[{'type':'sound','src':'" + MusicFile() + "','volume':0,'looping':true}]";
  std::vector<std::unique_ptr<soundengine::AudioVoice>> voices;
  for (int i = 0; i < kVoices; ++i) {
    voices.push_back(std::make_unique<soundengine::AudioVoice>(
        soundengine::CreateBusFromDescription(description, TQelObjList(), nullptr)));
    voices.back()->SetMixer(mixer.get());
    voices.back()->Update();
  }
  std::vector<float> out(kBlockFrames * 2);
  for (auto _ : state) {
    alcRenderSamplesSOFT(device, out.data(), kBlockFrames);
    const double start = ThreadSeconds();
    for (auto& voice : voices) voice->Update();
    state.SetIterationTime(ThreadSeconds() - start);
  }
  voices.clear();
  soundengine::ClearEffectMixers();
  soundengine::CollectIdleEffectSlots(UINT64_MAX / 2);
  soundengine::AudioFileCache::Get().Clear();
}

void BM_OpenAlMixesPlainSources(benchmark::State& state) {
  ALCdevice* device = Loopback();
  std::vector<float> samples(kBlockFrames * 2 * 8, 0.25f);
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, samples.data(), static_cast<ALsizei>(samples.size() * 4), 44100);
  std::vector<ALuint> sources(kVoices);
  alGenSources(kVoices, sources.data());
  for (ALuint source : sources) {
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, AL_TRUE);
    alSourcePlay(source);
  }
  std::vector<float> out(kBlockFrames * 2);
  for (auto _ : state) {
    const double start = ThreadSeconds();
    alcRenderSamplesSOFT(device, out.data(), kBlockFrames);
    state.SetIterationTime(ThreadSeconds() - start);
  }
  alSourceStopv(kVoices, sources.data());
  alDeleteSources(kVoices, sources.data());
  alDeleteBuffers(1, &buffer);
}

BENCHMARK(BM_EngineVoicesPass)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OpenAlMixesPlainSources)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
