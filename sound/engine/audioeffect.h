// Effects: mixers that stand for one OpenAL effect, the shared auxiliary slots that hold them,
// and the process-wide cache of effect stages built from the game's objects.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "sound/engine/audiomixer.h"

namespace soundengine {

class AudioEffect : public AudioMixer {
public:
  /// Generates the OpenAL effect (0 without a context).
  AudioEffect();
  ~AudioEffect() override;

  std::string Save(std::vector<TObjectKey>& keys) const override;
  void Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) override;

  /// Loads the kind and parameters into the OpenAL effect, and into its slot when it has one.
  void Apply();
  /// The equalizer parameters (ids 56 to 65) as an EQ block; defaults where none is set.
  BusEq EqualizerSettings() const;

  int slot = -1;  // the auxiliary slot it sits in
  unsigned effect = 0;
  int kind = 0;
  std::vector<std::pair<int, float>> parameters;  // id, value, in description order
};

/// The EFX effect type of a kind 0..9; AL_EFFECT_NULL for any other.
int EffectTypeOfKind(int kind);

/// The cached stage of an effect object, built on first use and kept for the whole run.
AudioMixer* GetEffectMixer(const TQelObjRef& object);
/// Frees the cached stages, for a test's fresh start.
void ClearEffectMixers();

/// The slot for the effect's object, shared by every voice that sends to it; 0 without OpenAL.
unsigned AcquireEffectSlot(AudioEffect& effect);
/// now: the tick of the release (ms, GetTicks).
void ReleaseEffectSlot(const AudioEffect& effect, uint64_t now);
/// Deletes slots nobody has used for more than 2000 ms before now (ms, GetTicks).
void CollectIdleEffectSlots(uint64_t now);
/// The use count of the slot of an object id; -1 when it has none.
int EffectSlotUses(int objectId);

}  // namespace soundengine
