// Mixers: the stage between a voice and the output that sets its level, pitch and filters,
// sends it to effects and gives its bus tree an equalizer, driven by game values (automation).
#pragma once

#include <rapidjson/fwd.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/qelobjref.h"
#include "sound/engine/audiobus.h"
#include "sound/engine/valuecurve.h"

class TQuenvaline;

namespace soundengine {

class AudioEffect;

struct AudioSendEntry {
  TQelObjRef target;               // an effect object
  AudioEffect* effect = nullptr;   // its stage in the effect cache; null when not an effect
  float send = 1.0f;               // level of the send
  float scale = 1.0f;              // factor for the voice's direct level
};

/// One send as a voice sees it.
struct PublishedSend {
  AudioEffect* effect = nullptr;
  float send = 1.0f, scale = 1.0f;
};

/// The values in force of one mixer as the frame left them, for the voices on the audio thread.
struct MixerValues {
  float gain = 1.0f;
  MixerSnapshot bus;
  std::vector<PublishedSend> sends;
};

struct AudioAutomation {
  float input = 0;  // the last number read from the value
  int mode = 2;
  TQelObjRef valueObject;
  int tid = -1;  // kept for the editor
  int target = 0;
  TValueCurve curve;
};

class AudioMixer {
public:
  AudioMixer() = default;
  virtual ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  /// The description as JSON with ordinary quotes; objects it names are interned into keys.
  virtual std::string Save(std::vector<TObjectKey>& keys) const;
  virtual void Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database);

  /// Main thread, once a frame on each top mixer, then EvaluateAutomation.
  void ReadAutomationValues();
  /// Applies the automation and works out the values in force, parents first, then
  /// publishes each mixer's values.
  void EvaluateAutomation();
  /// The values in force a voice's root bus combines with.
  MixerSnapshot Snapshot() const;
  /// Main thread: hands the values in force to the voices as one consistent set.
  void Publish();
  /// Any thread: the values last published; reuses out's storage, so a voice's pass does not
  /// allocate once it has seen the mixer's sends.
  void ReadPublished(MixerValues& out) const;

  AudioMixer* parent = nullptr;
  std::vector<std::unique_ptr<AudioMixer>> children;
  std::string name;
  int objectId = 0;
  float volume = 0, pitch = 0, lpf = 0, hpf = 0;
  float gain = 1.0f, effectivePitch = 0, effectiveLpf = 0, effectiveHpf = 0;
  std::vector<AudioSendEntry> sends;
  std::vector<AudioAutomation> automations;
  TQelObjRef eqObject;
  AudioMixer* eqMixer = nullptr;  // belongs to the effect cache
  BusEq eq;

private:
  mutable std::mutex publishedMutex_;
  MixerValues published_;
};

/// Automation modes: what a value's number becomes before it is clamped and written.
float ApplyAutomationMode(int mode, float input, const TValueCurve& curve);
/// value limited to [low, high]; a value that is not a number becomes high (the buses' rule).
float ClampAutomation(float value, float low, float high);
/// value limited to [low, high]; a value that is not a number becomes low (the mixers' rule).
float ClampMixerAutomation(float value, float low, float high);
using TAutomationClamp = float (*)(float value, float low, float high);
/// What target 0 (volume, dB), 2 (pitch), 3 (lpf) or 4 (hpf) becomes for a mapped value,
/// limited by clamp; a gain of 0 is minus infinity dB, silence.
float AutomationLevel(int target, float value, TAutomationClamp clamp);

/// "sid" names an object of the table by id, "sx" one of the linked objects by index.
TQelObjRef DescribedObject(const rapidjson::Value& entry, int32_t table, const TQelObjList& linked,
                           TQuenvaline* database);
/// The entries of the member "auto", appended to automations.
void LoadAutomations(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database,
                     std::vector<AudioAutomation>& automations);
/// The "auto" array of a description; the value objects are interned into keys.
rapidjson::Value SaveAutomations(const std::vector<AudioAutomation>& automations, std::vector<TObjectKey>& keys,
                                 JsonAllocator& allocator);

/// The mixer tree of an object of type mixer or effect; null for an unusable description.
std::unique_ptr<AudioMixer> CreateMixerFromObject(const TQelObjRef& object);
/// "type" "effect" makes an effect, anything else a mixer.
std::unique_ptr<AudioMixer> CreateMixerFromJson(const rapidjson::Value& element, const TQelObjList& linked,
                                                TQuenvaline* database);

}  // namespace soundengine
