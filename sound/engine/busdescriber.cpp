// Buses are described through the bus factory, mixers and effects through their own Save.
#include "sound/engine/busdescriber.h"

#include <memory>
#include <string>

#include "data/game/game_fields.h"
#include "data/game/audio_bus_describer.h"
#include "data/qelobjref.h"
#include "sound/engine/audiomixer.h"
#include "sound/engine/busfactory.h"

namespace {

// Rebuilds the engine object behind a database object and saves it again to get its description
// text. Mixers and effects go through CreateMixerFromObject, while other types go through the bus
// factory.
constexpr int kMixerType = 1;
constexpr int kEffectType = 6;

class TEngineBusDescriber final : public TAudioBusDescriber {
public:
  // When nothing can be built it returns false before text or keys are touched. Children are built
  // along with a bus, but only the root's own description is saved.
  bool Describe(TQuenvalineObject& object, TCharString& text, std::vector<TObjectKey>& keys) override {
    const TQelObjRef bus(&object);
    const int type = bus.GetInt(fAudioBusType);
    std::string described;
    if (type == kMixerType || type == kEffectType) {
      std::unique_ptr<soundengine::AudioMixer> mixer = soundengine::CreateMixerFromObject(bus);
      if (!mixer) return false;
      described = soundengine::JsonToStored(mixer->Save(keys));
    } else {
      std::unique_ptr<soundengine::AudioBus> built = soundengine::CreateBusFromObject(bus);
      if (!built) return false;
      described = soundengine::SaveDescription(*built, keys);
    }
    text.Assign(described.c_str(), static_cast<int>(described.size()));
    return true;
  }
};

}  // namespace

TAudioBusDescriber& EngineBusDescriber() {
  // Constructed on the first call and kept until the process ends, so the returned reference stays
  // valid.
  static TEngineBusDescriber describer;
  return describer;
}
