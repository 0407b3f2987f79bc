// One audio-thread pass over 64 engine voices, each with a mixer and two effect sends, playing a
// sound file, beside OpenAL Soft mixing 64 sources fed plain buffers, on loopback devices at the
// voices' block size (1024 frames), in processor time of the calling thread per block: the
// voices' pass (rendering, uploading, gains and sends) is the work the engine adds to OpenAL's.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/thread_seconds.h"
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

/// A loopback device of its own with its context current; InitEngine has read its sends.
ALCdevice* OpenLoopback() {
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, 44100, ALC_MAX_AUXILIARY_SENDS, 4, 0};
  ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
  if (!context) std::abort();
  alcMakeContextCurrent(context);
  soundengine::InitEngine();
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

/// 64 plain sources looping one buffer, as OpenAL mixes them without the engine.
struct PlainSources {
  PlainSources() {
    std::vector<float> samples(kBlockFrames * 2 * 8, 0.25f);
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, samples.data(), static_cast<ALsizei>(samples.size() * 4), 44100);
    sources.resize(kVoices);
    alGenSources(kVoices, sources.data());
    for (ALuint source : sources) {
      alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
      alSourcei(source, AL_LOOPING, AL_TRUE);
      alSourcePlay(source);
    }
  }
  ~PlainSources() {
    alSourceStopv(kVoices, sources.data());
    alDeleteSources(kVoices, sources.data());
    alDeleteBuffers(1, &buffer);
  }
  ALuint buffer = 0;
  std::vector<ALuint> sources;
};

/// Each iteration times one pass over the voices on one device and OpenAL's mixing of the plain
/// sources on another, one right after the other, so that both meet the same load of a shared
/// machine; "ratio" is the voices' time over OpenAL's.
void BM_EngineVoicesBesideOpenAl(benchmark::State& state) {
  ALCdevice* plainDevice = OpenLoopback();
  ALCcontext* plainContext = alcGetCurrentContext();
  auto plain = std::make_unique<PlainSources>();
  ALCdevice* engineDevice = OpenLoopback();
  ALCcontext* engineContext = alcGetCurrentContext();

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
  double engineSeconds = 0, openAlSeconds = 0;
  for (auto _ : state) {
    alcMakeContextCurrent(engineContext);
    alcRenderSamplesSOFT(engineDevice, out.data(), kBlockFrames);
    double start = ThreadSeconds();
    for (auto& voice : voices) voice->Update();
    const double engine = ThreadSeconds() - start;
    alcMakeContextCurrent(plainContext);
    start = ThreadSeconds();
    alcRenderSamplesSOFT(plainDevice, out.data(), kBlockFrames);
    const double openAl = ThreadSeconds() - start;
    engineSeconds += engine;
    openAlSeconds += openAl;
    state.SetIterationTime(engine);
  }
  state.counters["openal us/block"] = openAlSeconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["ratio"] = openAlSeconds > 0 ? engineSeconds / openAlSeconds : 0;

  alcMakeContextCurrent(engineContext);
  voices.clear();
  soundengine::ClearEffectMixers();
  soundengine::CollectIdleEffectSlots(UINT64_MAX / 2);
  soundengine::AudioFileCache::Get().Clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(engineContext);
  alcCloseDevice(engineDevice);
  alcMakeContextCurrent(plainContext);
  plain.reset();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(plainContext);
  alcCloseDevice(plainDevice);
}

BENCHMARK(BM_EngineVoicesBesideOpenAl)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
