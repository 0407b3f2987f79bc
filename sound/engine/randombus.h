// The bus that plays one of its children at a time ("type" "random"): chosen at random,
// avoiding the most recent choices, or in turn; each start plays a fresh copy, optionally with
// a random pitch and cut in volume, once or without end.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "assets/particles/particle_random.h"
#include "sound/engine/audiobus.h"

namespace soundengine {

/// The generator random buses draw from on the calling thread: the audio thread and the main
/// thread (which renders endless voices) each have a stream of their own, apart from the
/// particles'. Tests set its state.
ParticleRandom& SoundRandom();
/// A uniform draw in [0, scale) from SoundRandom.
double SoundRandomFloat(double scale);

/// The choices made so far for a bus object, the most recent last (a copy).
std::vector<int> RandomBusHistory(int objectId);
/// Forgets every bus object's choices.
void ClearRandomBusHistory();

class RandomBus : public AudioBus {
public:
  RandomBus();
  ~RandomBus() override;

  int Render(float* out, int floats) override;
  /// Hands the values to the copy that plays, not to the templates.
  void UpdateValues() override;
  void Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const override;
  void Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) override;
  std::unique_ptr<AudioBus> Clone() const override;
  bool IsEndless() const override;

  /// Stops the copy that plays and starts one of the next child.
  void ChooseNext();
  /// The copy that plays; null while the bus waits.
  AudioBus* Playing() const { return playing_.empty() ? nullptr : playing_.front().get(); }

  bool random = true;
  bool continuous = false;
  int ctype = 1;        // 1 a pause between children, 2 back to back, 3 a fixed period
  double cdelay = 1.0;  // seconds: the pause (ctype 1) or the period (ctype 3)
  double delay = 1.0;   // seconds before the first child (ctype 1)
  int dontrp = 0;       // recent choices a random choice avoids
  double pitchr = 0;    // semitones
  double volr = 0;      // dB

private:
  /// Renders the copy into out from float from; false when it ended (it is then deleted) and
  /// rendered says how far it came.
  bool MixPlaying(float* out, int from, int floats, int& rendered);

  bool startPending_ = true;
  double elapsed_ = 0;
  std::vector<std::unique_ptr<AudioBus>> playing_;
  std::array<float, 2048> buffer_{};
};

}  // namespace soundengine
