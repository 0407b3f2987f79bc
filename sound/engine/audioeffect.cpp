// Effect parameters into EFX, the shared effect slots and the cache of effect stages.
#define AL_ALEXT_PROTOTYPES
#include "sound/engine/audioeffect.h"

#include <AL/al.h>
#include <AL/efx.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "data/decimal.h"

namespace soundengine {

namespace {

// Turns stored effect parameters into OpenAL EFX calls and shares the costly objects behind them.
// Mixers are built once per object id and cached, while auxiliary slots are counted per object id
// and deleted some time after their last use. Apply sends a stage's parameters to its effect and
// then loads the effect into its slot. One recursive lock guards both the cache and the slot list.
// A stage's kind is the index into this table.
constexpr int kKindTypes[] = {
    AL_EFFECT_REVERB,  AL_EFFECT_EAXREVERB,       AL_EFFECT_CHORUS,  AL_EFFECT_DISTORTION, AL_EFFECT_ECHO,
    AL_EFFECT_FLANGER, AL_EFFECT_RING_MODULATOR, AL_EFFECT_AUTOWAH, AL_EFFECT_COMPRESSOR, AL_EFFECT_EQUALIZER,
};

// Ids 0 to 12 of a reverb and 0 to 26 of an EAX reverb.
constexpr int kReverbParameters[] = {
    AL_REVERB_DENSITY,           AL_REVERB_DIFFUSION,         AL_REVERB_GAIN,
    AL_REVERB_GAINHF,            AL_REVERB_DECAY_TIME,        AL_REVERB_DECAY_HFRATIO,
    AL_REVERB_REFLECTIONS_GAIN,  AL_REVERB_REFLECTIONS_DELAY, AL_REVERB_LATE_REVERB_GAIN,
    AL_REVERB_LATE_REVERB_DELAY, AL_REVERB_AIR_ABSORPTION_GAINHF, AL_REVERB_ROOM_ROLLOFF_FACTOR,
    AL_REVERB_DECAY_HFLIMIT,
};
// The pan parameter stands three times in a row because ids 15 to 17 and 18 to 20 each carry the
// x, y and z of one vector.
constexpr int kEaxReverbParameters[] = {
    AL_EAXREVERB_DENSITY,           AL_EAXREVERB_DIFFUSION,         AL_EAXREVERB_GAIN,
    AL_EAXREVERB_GAINHF,            AL_EAXREVERB_DECAY_TIME,        AL_EAXREVERB_DECAY_HFRATIO,
    AL_EAXREVERB_REFLECTIONS_GAIN,  AL_EAXREVERB_REFLECTIONS_DELAY, AL_EAXREVERB_LATE_REVERB_GAIN,
    AL_EAXREVERB_LATE_REVERB_DELAY, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR,
    AL_EAXREVERB_DECAY_HFLIMIT,     AL_EAXREVERB_GAINLF,            AL_EAXREVERB_DECAY_LFRATIO,
    AL_EAXREVERB_REFLECTIONS_PAN,   AL_EAXREVERB_REFLECTIONS_PAN,   AL_EAXREVERB_REFLECTIONS_PAN,
    AL_EAXREVERB_LATE_REVERB_PAN,   AL_EAXREVERB_LATE_REVERB_PAN,   AL_EAXREVERB_LATE_REVERB_PAN,
    AL_EAXREVERB_ECHO_TIME,         AL_EAXREVERB_ECHO_DEPTH,        AL_EAXREVERB_MODULATION_TIME,
    AL_EAXREVERB_MODULATION_DEPTH,  AL_EAXREVERB_HFREFERENCE,       AL_EAXREVERB_LFREFERENCE,
};
// Ids 27 to 65: the first id of each effect's parameters, numbered from 1.
constexpr int kFirstIds[] = {27, 33, 38, 43, 49, 52, 56, 66};
// The waveform and phase of the chorus (27, 28) and flanger (43, 44) and the ring modulator's
// waveform (51), which EFX takes as integers.
constexpr int kIntegerIds[] = {27, 28, 43, 44, 51};
constexpr int kEqualizerFirstId = 56;

/// The EFX parameter number of ids 27 to 65, 0 outside.
int SharedParameter(int id) {
  // Id 45 falls between 43 and 49 and gives 45 - 43 + 1 = 3. The last entry, 66, only closes the
  // final range.
  for (size_t i = 0; i + 1 < std::size(kFirstIds); ++i)
    if (id >= kFirstIds[i] && id < kFirstIds[i + 1]) return id - kFirstIds[i] + 1;
  return 0;
}

// Recursive: building a stage may build the stages its mixers take their EQ from.
std::recursive_mutex& CacheMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// Holding the mixers by unique_ptr keeps their addresses stable while the vector grows, so
// pointers already handed out stay valid until the cache is cleared.
std::vector<std::unique_ptr<AudioMixer>>& Cache() {
  static std::vector<std::unique_ptr<AudioMixer>> cache;
  return cache;
}

// One slot shared by every user of the same object id. releasedAt matters only while uses is 0.
struct SlotEntry {
  int objectId;
  unsigned slot;
  int uses;
  uint64_t releasedAt;
};

std::vector<SlotEntry>& Slots() {
  static std::vector<SlotEntry> slots;
  return slots;
}

}  // namespace

int EffectTypeOfKind(int kind) {
  return kind >= 0 && kind < static_cast<int>(std::size(kKindTypes)) ? kKindTypes[kind] : AL_EFFECT_NULL;
}

AudioEffect::AudioEffect() { alGenEffects(1, &effect); }

AudioEffect::~AudioEffect() {
  if (effect) alDeleteEffects(1, &effect);
}

void AudioEffect::Load(const rapidjson::Value& object, const TQelObjList&, TQuenvaline*) {
  // Without a numeric effect member the stage keeps its kind and parameters.
  if (!object.IsObject() || !object.HasMember("effect") || !object["effect"].IsNumber()) return;
  kind = ReadInteger(object, "effect");
  auto settings = object.FindMember("settings");
  if (settings == object.MemberEnd() || !settings->value.IsObject()) return;
  for (const auto& member : settings->value.GetObject()) {
    int32_t id = 0;
    const char* text = member.name.GetString();
    if (!ParseDecimalInt(text, text + member.name.GetStringLength(), &id) || !member.value.IsNumber()) continue;
    // The order in the description is kept, and Apply relies on it for pan vectors.
    parameters.emplace_back(id, static_cast<float>(member.value.GetDouble()));
  }
}

std::string AudioEffect::Save(std::vector<TObjectKey>&) const {
  rapidjson::Document document(rapidjson::kArrayType);
  auto& allocator = document.GetAllocator();
  rapidjson::Value object(rapidjson::kObjectType);
  object.AddMember("type", "effect", allocator);
  object.AddMember("effect", kind, allocator);
  rapidjson::Value settings(rapidjson::kObjectType);
  for (const auto& [id, value] : parameters) {
    const std::string name = std::to_string(id);
    // The key is copied into the allocator because name ends with this loop pass.
    rapidjson::Value key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()), allocator);
    settings.AddMember(key, NumberValue(value, allocator), allocator);
  }
  object.AddMember("settings", settings, allocator);
  document.PushBack(object, allocator);
  return WriteCompact(document);
}

void AudioEffect::Apply() {
  // The collection on the main thread may take the slot away meanwhile.
  std::lock_guard lock(CacheMutex());
  // The type goes first, since it decides which parameters the effect accepts.
  alEffecti(effect, AL_EFFECT_TYPE, EffectTypeOfKind(kind));
  float pan[3] = {0, 0, 0};
  for (const auto& [id, value] : parameters) {
    // Casting a float outside the int range is undefined, so the value is clamped first;
    // 2147483520 is the largest float below 2^31. NaN and infinities become 0.
    const int whole = std::isfinite(value) ? static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f)) : 0;
    if (kind == 1) {
      const int parameter = id >= 0 && id < static_cast<int>(std::size(kEaxReverbParameters)) ? kEaxReverbParameters[id] : 0;
      if (id >= 15 && id <= 20) {
        // A pan goes as one vector, sent on its z entry with the x and y given before it.
        pan[(id - 15) % 3] = value;
        if (id == 17 || id == 20) alEffectfv(effect, parameter, pan);
      } else if (id == 12) {
        alEffecti(effect, parameter, whole);
      } else {
        alEffectf(effect, parameter, value);
      }
    } else if (kind == 0) {
      if (id < 0 || id >= static_cast<int>(std::size(kReverbParameters))) continue;
      if (id == 12) alEffecti(effect, kReverbParameters[id], whole);
      else alEffectf(effect, kReverbParameters[id], value);
    } else if (std::find(std::begin(kIntegerIds), std::end(kIntegerIds), id) != std::end(kIntegerIds)) {
      alEffecti(effect, SharedParameter(id), whole);
    } else {
      alEffectf(effect, SharedParameter(id), value);
    }
  }
  // A slot takes a copy of the effect's state when it is attached, so changed parameters are heard
  // only after attaching again.
  if (slot != -1) alAuxiliaryEffectSloti(static_cast<ALuint>(slot), AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
}

// Starts from the BusEq defaults and overrides only the bands given. Id 58 has index 2 and sets
// mid1Gain, so the field list must keep the order of the ids. Of duplicate ids the first wins.
BusEq AudioEffect::EqualizerSettings() const {
  BusEq eq;
  float* fields[] = {&eq.lowGain,  &eq.lowCutoff,  &eq.mid1Gain,  &eq.mid1Center, &eq.mid1Width,
                     &eq.mid2Gain, &eq.mid2Center, &eq.mid2Width, &eq.highGain,   &eq.highCutoff};
  bool set[std::size(fields)] = {};
  for (const auto& [id, value] : parameters) {
    const int index = id - kEqualizerFirstId;
    if (index < 0 || index >= static_cast<int>(std::size(fields)) || set[index]) continue;
    *fields[index] = value;
    set[index] = true;
  }
  return eq;
}

// The lock is held through lookup and building, so two threads cannot build the same mixer twice.
// A failed build is not cached and is tried again on the next call.
AudioMixer* GetEffectMixer(const TQelObjRef& object) {
  if (object.IsNull()) return nullptr;
  std::lock_guard lock(CacheMutex());
  const int id = object.GetKey().objectId;
  for (const auto& mixer : Cache())
    if (mixer->objectId == id) return mixer.get();
  std::unique_ptr<AudioMixer> built = CreateMixerFromObject(object);
  if (!built) return nullptr;
  return Cache().emplace_back(std::move(built)).get();
}

// Destroys the cached mixers, so pointers from GetEffectMixer must no longer be in use.
void ClearEffectMixers() {
  std::lock_guard lock(CacheMutex());
  Cache().clear();
}

unsigned AcquireEffectSlot(AudioEffect& effect) {
  std::lock_guard lock(CacheMutex());
  for (SlotEntry& entry : Slots()) {
    if (entry.objectId != effect.objectId) continue;
    // An idle slot awaiting collection is revived here, as its count goes from 0 to 1.
    ++entry.uses;
    return entry.slot;
  }
  SlotEntry entry{effect.objectId, 0, 1, 0};
  // When no slot can be made the name stays 0, and the caller receives 0.
  alGenAuxiliaryEffectSlots(1, &entry.slot);
  if (entry.slot != 0) {
    effect.slot = static_cast<int>(entry.slot);
    alAuxiliaryEffectSloti(entry.slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect.effect));
  }
  Slots().push_back(entry);
  return entry.slot;
}

void ReleaseEffectSlot(const AudioEffect& effect, uint64_t now) {
  std::lock_guard lock(CacheMutex());
  for (SlotEntry& entry : Slots()) {
    // Skipping entries without uses keeps the count from going below zero.
    if (entry.objectId != effect.objectId || entry.uses <= 0) continue;
    // The idle time starts with the last release; earlier ones leave the timestamp alone.
    if (--entry.uses == 0) entry.releasedAt = now;
    return;
  }
}

void CollectIdleEffectSlots(uint64_t now) {
  std::lock_guard lock(CacheMutex());
  auto& slots = Slots();
  for (size_t i = 0; i < slots.size();) {
    SlotEntry& entry = slots[i];
    // A slot released at 5000 is kept up to 7000 and may go from 7001 on.
    if (entry.uses != 0 || entry.slot == 0 || now <= entry.releasedAt + 2000) {
      ++i;
      continue;
    }
    // Cached stages forget the slot before it is deleted, so a later Apply does not address a dead
    // name. The cast skips cached mixers that are not effects.
    for (const auto& mixer : Cache())
      if (mixer->objectId == entry.objectId)
        if (auto* stage = dynamic_cast<AudioEffect*>(mixer.get())) stage->slot = -1;
    alDeleteAuxiliaryEffectSlots(1, &entry.slot);
    // The next entry moves into position i, so the index advances only for entries that are kept.
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Tells an idle slot (0) from an object that has no entry (-1).
int EffectSlotUses(int objectId) {
  std::lock_guard lock(CacheMutex());
  for (const SlotEntry& entry : Slots())
    if (entry.objectId == objectId) return entry.uses;
  return -1;
}

}  // namespace soundengine
