// The bus that plays all its children at once ("type" "mix"), each at its own gain, which
// blend tracks and automation entries steer from the game's values while it plays.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "data/qelobjref.h"
#include "sound/engine/audiobus.h"
#include "sound/engine/audiomixer.h"

namespace soundengine {

/// Where on a blend track one child is heard; start and length on the track's 0..1 scale.
struct BlendZone {
  int32_t child = 0;
  float start = 0, length = 0;
  bool fadeIn = false, fadeOut = false;
  float fadeInPart = 0, fadeOutPart = 0;  // fractions of the length
};

/// A game value placed within its own range, which decides the gains of the zones' children.
struct BlendTrack {
  float value = 0, minimum = 0, maximum = 1.0f;
  TQelObjRef valueObject;
  std::vector<BlendZone> zones;

  /// The value's place in its range: 0 for a range of no width with the value on it, infinite
  /// for one with the value off it.
  float Position() const;
};

/// The gain factor of zone index of zones at position u; negative when the zone silences its
/// child.
float BlendZoneFactor(const std::vector<BlendZone>& zones, size_t index, float u);

class MixBus : public AudioBus {
public:
  int Render(float* out, int floats) override;
  /// Main thread, under the bus-voice mutex.
  void UpdateValues() override;
  void Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const override;
  void Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) override;
  std::unique_ptr<AudioBus> Clone() const override;
  bool IsEndless() const override;

  std::vector<AudioAutomation> automations;
  std::vector<BlendTrack> blendTracks;
  /// Blocks in which a child was passed over because it was silent before and after.
  int silentSkips = 0;

private:
  void ApplyAutomation(const AudioAutomation& automation);
  void ApplyBlendTrack(const BlendTrack& track);

  std::array<float, 2048> buffer_{};
};

}  // namespace soundengine
