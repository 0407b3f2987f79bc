// The base of every bus of the sound engine: a node of the tree that renders one voice, with
// the parameters a game's author sets on it and those in force while it renders.
#pragma once

#include <rapidjson/fwd.h>

#include <memory>
#include <string>
#include <vector>

#include "data/objectkey.h"
#include "sound/engine/jsonvalues.h"

class TQelObjList;
class TQuenvaline;

namespace soundengine {

/// The EQ a voice's mixer sets; gains of exactly 1.0 switch a band off.
struct BusEq {
  float mid1Gain = 1.0f, mid1Center = 500, mid1Width = 200;
  float mid2Gain = 1.0f, mid2Center = 3000, mid2Width = 200;
  float lowGain = 1.0f, lowCutoff = 200;
  float highGain = 1.0f, highCutoff = 6000;
};

/// What a voice's mixer has in force for the root bus: amounts 0..100, semitones.
struct MixerSnapshot {
  float lpf = 0, hpf = 0, pitch = 0;
  BusEq eq;
};


class AudioBus {
public:
  AudioBus() = default;
  virtual ~AudioBus();
  AudioBus(const AudioBus&) = delete;
  AudioBus& operator=(const AudioBus&) = delete;

  /// Writes up to floats interleaved samples (stereo, or mono where a leaf may) and returns
  /// how many it wrote; fewer than asked means the bus has ended.
  virtual int Render(float* out, int floats) = 0;
  /// Reads the game values the bus depends on, then its children's.
  virtual void UpdateValues() = 0;
  /// Adds the bus's members to a description object; objects it names go into keys.
  virtual void Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const;
  /// linked: the objects the description's indices name.
  virtual void Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database);
  /// A deep copy that starts from the beginning; null for a kind that cannot be copied.
  virtual std::unique_ptr<AudioBus> Clone() const { return nullptr; }
  virtual void Seek(double /*seconds*/) {}
  /// One line on what the bus plays, for the developer console.
  virtual std::string Describe() { return {}; }
  virtual bool IsEndless() const { return false; }

  /// The parameters in force from the mixer or the parent; every kind calls it first in Render.
  void UpdateEffective();
  /// A null child keeps its position; the child's parent becomes this bus.
  void AddChild(std::unique_ptr<AudioBus> child);

  BusEq eq;  // in force, copied from the mixer or the parent
  std::vector<std::unique_ptr<AudioBus>> children;
  float pitch = 0;   // semitones
  float volume = 0;  // dB
  float lpf = 0, hpf = 0;
  int loops = 0;  // repetitions allowed when looping; 0 = without limit
  bool looping = false;
  int objectId = 0;
  std::string name;
  float effectiveHpf = 0, effectiveLpf = 0;
  float pitchFactor = 1.0f;
  float gain = 1.0f;
  float lastGain = 0;  // what a mixing parent applied in its previous block
  int loopsDone = 0;
  AudioBus* parent = nullptr;
  const MixerSnapshot* mixer = nullptr;  // set on the root by its voice
  int sampleRate = 1;
  int resamplePhase = 0;  // 12-bit fraction

protected:
  /// The common members and clones of the children; the EQ, rate, phase and tree links stay.
  void CopyFrom(const AudioBus& other);
  /// A fresh copy of child index with this bus as its parent; null for no such child, a null
  /// child or one that cannot be copied.
  std::unique_ptr<AudioBus> CopyOfChild(int index);
  bool AnyChildEndless() const;
};

/// Adds n floats of in to out at a gain that moves from from to to over the first 128 floats,
/// then stays at to; returns the gain reached.
float MixWithRamp(float* out, const float* in, int n, float from, float to);

}  // namespace soundengine
