// Mixer descriptions, automation and the values in force down a mixer tree.
#include "sound/engine/audiomixer.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvaline.h"
#include "sound/engine/audioeffect.h"
#include "sound/engine/busfactory.h"

namespace soundengine {

namespace {

// Builds trees of mixers from game objects and their JSON descriptions, and works out each mixer's
// gain, pitch, filters and sends from them. In each frame ReadAutomationValues first copies the
// game values into the automations, then EvaluateAutomation maps and clamps them, combines the
// results with the parent's and publishes them. Voices do not read the working fields: they take a
// copy through ReadPublished under a mutex. Links to effect stages are plain pointers into the
// effect cache, while child mixers are owned by their parent.
constexpr int kEffectBusType = 6;

// Appends to out; a missing member or one that is not an array adds nothing, and entries that are
// not numbers are skipped.
void ReadNumbers(const rapidjson::Value& entry, const char* key, std::vector<float>& out) {
  auto member = entry.FindMember(key);
  if (member == entry.MemberEnd() || !member->value.IsArray()) return;
  for (const rapidjson::Value& number : member->value.GetArray())
    if (number.IsNumber()) out.push_back(static_cast<float>(number.GetDouble()));
}

rapidjson::Value Numbers(const std::vector<float>& list, JsonAllocator& allocator) {
  rapidjson::Value array(rapidjson::kArrayType);
  for (float number : list) array.PushBack(NumberValue(number, allocator), allocator);
  return array;
}

// Recursive: ancestors holds the keys on the path from the top to this object. An object may
// therefore appear under two different parents, each with its own copy, and only a real cycle is
// cut.
std::unique_ptr<AudioMixer> BuildMixer(const TQelObjRef& object, std::vector<TObjectKey>& ancestors) {
  // A mixer among its own descendants would build for ever.
  if (object.IsNull() || std::find(ancestors.begin(), ancestors.end(), object.GetKey()) != ancestors.end())
    return nullptr;
  const bool isEffect = object.GetInt(fAudioBusType) == kEffectBusType;
  // The bus type only picks the fallback text; which class is built depends on the "type" in the
  // description itself.
  const std::string text = DescriptionOf(object, isEffect ? "[{'type':'effect'}]" : "[{'type':'mixer'}]");
  rapidjson::Document document;
  if (!ParseDescription(text, document) || document.Empty()) return nullptr;
  TQelObjList linked;
  object.GetLinkList(fAudioBusLinkedObjects, kStoredOrder, linked);
  std::unique_ptr<AudioMixer> mixer =
      CreateMixerFromJson(document[0], linked, dynamic_cast<TQuenvaline*>(object.GetDatabase()));
  mixer->objectId = object.GetKey().objectId;
  mixer->name = object.GetName().CStr();
  TQelObjList links;
  object.GetLinkList(fAudioBusLinks, kStoredOrder, links);
  ancestors.push_back(object.GetKey());
  for (TQuenvalineObject* child : links) {
    // Links to other kinds of bus are not part of the mixer tree.
    if (child->GetInt(fAudioBusType) != 1) continue;
    std::unique_ptr<AudioMixer> built = BuildMixer(TQelObjRef(child), ancestors);
    if (!built) continue;
    // A plain back pointer; it stays valid because the parent owns the child through a pointer of
    // its own and neither object moves.
    built->parent = mixer.get();
    mixer->children.push_back(std::move(built));
  }
  // Takes this object off the path again, so that a sibling branch may use it.
  ancestors.pop_back();
  return mixer;
}

}  // namespace

// "sid" wins when both members are present, and needs a database. An index outside the linked list
// gives a null reference, not an error.
TQelObjRef DescribedObject(const rapidjson::Value& entry, int32_t table, const TQelObjList& linked,
                           TQuenvaline* database) {
  if (entry.HasMember("sid")) {
    if (!database) return TQelObjRef();
    return TQelObjRef(database->FindObject(TObjectKey(ReadInteger(entry, "sid"), table)));
  }
  if (!entry.HasMember("sx")) return TQelObjRef();
  const int index = ReadInteger(entry, "sx");
  return index >= 0 && index < linked.Count() ? TQelObjRef(linked.Get(index)) : TQelObjRef();
}

void LoadAutomations(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database,
                     std::vector<AudioAutomation>& automations) {
  ForEachEntry(object, "auto", [&](const rapidjson::Value& entry) {
    AudioAutomation& automation = automations.emplace_back();
    automation.valueObject = DescribedObject(entry, eValues, linked, database);
    automation.tid = ReadInteger(entry, "tid");
    automation.target = ReadInteger(entry, "t");
    automation.mode = ReadInteger(entry, "m");
    ReadNumbers(entry, "c", automation.curve.keys);
    ReadNumbers(entry, "cv", automation.curve.values);
  });
}

rapidjson::Value SaveAutomations(const std::vector<AudioAutomation>& automations, std::vector<TObjectKey>& keys,
                                 JsonAllocator& allocator) {
  rapidjson::Value autos(rapidjson::kArrayType);
  for (const AudioAutomation& automation : automations) {
    rapidjson::Value entry(rapidjson::kObjectType);
    // Written as an index into keys, which DescribedObject reads back as "sx" from the linked
    // objects.
    entry.AddMember("sx", IndexOfKey(automation.valueObject, keys), allocator);
    entry.AddMember("tid", automation.tid, allocator);
    entry.AddMember("t", automation.target, allocator);
    entry.AddMember("m", automation.mode, allocator);
    entry.AddMember("c", Numbers(automation.curve.keys, allocator), allocator);
    entry.AddMember("cv", Numbers(automation.curve.values, allocator), allocator);
    autos.PushBack(entry, allocator);
  }
  return autos;
}

float ClampAutomation(float value, float low, float high) {
  // Written as a negated test so that a value that is not a number, for which each comparison is
  // false, also lands on high.
  if (!(value < high)) value = high;
  if (!(value > low)) value = low;
  return value;
}

float ClampMixerAutomation(float value, float low, float high) {
  if (value >= high) value = high;
  // A value that is not a number fails the test above and is caught by this negated one, ending at
  // low.
  if (!(value > low)) value = low;
  return value;
}

// For volume the mapped value is a linear gain: 1 gives 0 dB and 2 about 6 dB. The clamp passed in
// decides what a value that is not a number does: 0, so silence, by the mixers' rule, but 2 by the
// buses'.
float AutomationLevel(int target, float value, TAutomationClamp clamp) {
  switch (target) {
    case 0: return static_cast<float>(20.0 * std::log10(clamp(value, 0, 2)));
    case 2: return clamp(value, -24, 24);
    case 3:
    case 4: return clamp(value, 0, 100);
    default: return 0.0f;
  }
}

AudioMixer::~AudioMixer() = default;

// Mode 1 turns dB into a linear gain (-20 gives 0.1), 3 takes the root (0.25 gives 0.5), and 4 and
// 5 convert from and to percent (50 to 0.5 and back). Any other number passes the input through,
// as does the default mode 2.
float ApplyAutomationMode(int mode, float input, const TValueCurve& curve) {
  switch (mode) {
    case 0: return curve.Evaluate(input);
    case 1: return static_cast<float>(std::pow(10.0, input * 0.05));
    case 3: return std::sqrt(input);
    case 4: return input * 0.01f;
    case 5: return input * 100.0f;
    default: return input;
  }
}

void AudioMixer::Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) {
  // Without "volume" nothing at all is read, neither automation nor sends, and the mixer keeps its
  // defaults.
  if (!object.IsObject() || !object.HasMember("volume")) return;
  volume = ReadNumber(object, "volume", 0);
  // "lpf" stands for the group: "hpf" and "pitch" are read only when it is present.
  if (object.HasMember("lpf")) {
    lpf = ReadNumber(object, "lpf", 0);
    hpf = ReadNumber(object, "hpf", 0);
    pitch = ReadNumber(object, "pitch", 0);
  }
  LoadAutomations(object, linked, database, automations);
  ForEachEntry(object, "send", [&](const rapidjson::Value& entry) {
    AudioSendEntry& send = sends.emplace_back();
    send.target = DescribedObject(entry, eAudioBusses, linked, database);
    // The stage is looked up here, on the main thread, so that voices never build one.
    if (!send.target.IsNull() && send.target.GetInt(fAudioBusType) == kEffectBusType)
      send.effect = dynamic_cast<AudioEffect*>(GetEffectMixer(send.target));
    send.send = ReadNumber(entry, "send", 0);
    send.scale = ReadNumber(entry, "scale", 1.0f);
  });
  if (object.HasMember("eq")) {
    const int index = ReadInteger(object, "eq");
    if (index >= 0 && index < linked.Count()) {
      eqObject = TQelObjRef(linked.Get(index));
      eqMixer = GetEffectMixer(eqObject);
      // The settings are copied, so later changes to the effect's parameters do not reach this
      // mixer by themselves.
      if (auto* effect = dynamic_cast<AudioEffect*>(eqMixer)) eq = effect->EqualizerSettings();
    }
  }
}

// Writes this mixer alone. Children are not in the text, since BuildMixer finds them through the
// object's links.
std::string AudioMixer::Save(std::vector<TObjectKey>& keys) const {
  rapidjson::Document document(rapidjson::kArrayType);
  auto& allocator = document.GetAllocator();
  rapidjson::Value object(rapidjson::kObjectType);
  object.AddMember("type", "mixer", allocator);
  AddNumberMember(object, "volume", volume, allocator);
  AddNumberMember(object, "pitch", pitch, allocator);
  AddNumberMember(object, "lpf", lpf, allocator);
  AddNumberMember(object, "hpf", hpf, allocator);
  object.AddMember("auto", SaveAutomations(automations, keys, allocator), allocator);
  rapidjson::Value sendList(rapidjson::kArrayType);
  for (const AudioSendEntry& send : sends) {
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("sx", IndexOfKey(send.target, keys), allocator);
    AddNumberMember(entry, "send", send.send, allocator);
    AddNumberMember(entry, "scale", send.scale, allocator);
    sendList.PushBack(entry, allocator);
  }
  object.AddMember("send", sendList, allocator);
  if (!eqObject.IsNull()) object.AddMember("eq", IndexOfKey(eqObject, keys), allocator);
  document.PushBack(object, allocator);
  return WriteCompact(document);
}

// Kept apart from the evaluation so that the whole tree has its inputs before any result is worked
// out. An automation without a value object reads 0, which still goes through its mode and is
// written to its target.
void AudioMixer::ReadAutomationValues() {
  for (AudioAutomation& automation : automations)
    automation.input = automation.valueObject.IsNull() ? 0.0f : automation.valueObject.GetFloat(fValueFloat);
  for (auto& child : children) child->ReadAutomationValues();
}

// Automated fields are overwritten for good; a mixer without automation keeps the loaded ones. The
// parent must be done first, because each child reads the parent's gain and effective fields.
void AudioMixer::EvaluateAutomation() {
  for (const AudioAutomation& automation : automations) {
    const float value = ApplyAutomationMode(automation.mode, automation.input, automation.curve);
    const int target = automation.target;
    if (target == 0) {
      volume = AutomationLevel(target, value, ClampMixerAutomation);
    } else if (target == 2) {
      pitch = AutomationLevel(target, value, ClampMixerAutomation);
    } else if (target == 3) {
      lpf = AutomationLevel(target, value, ClampMixerAutomation);
    } else if (target == 4) {
      hpf = AutomationLevel(target, value, ClampMixerAutomation);
    } else if (target >= 8 && target <= 15) {
      // Targets 8 to 11 are the levels of sends 0 to 3, and 12 to 15 their scales: target 13 gives
      // index 1 and writes the scale of the second send.
      const size_t index = static_cast<size_t>((target - 8) % 4);
      if (index >= sends.size()) continue;
      float& field = target < 12 ? sends[index].send : sends[index].scale;
      field = ClampMixerAutomation(value, 0, 1);
    }
  }
  // Minus infinity dB gives exactly 0 here, so a muted mixer also silences everything below it.
  gain = static_cast<float>(std::pow(10.0, volume * 0.05));
  effectivePitch = pitch;
  effectiveLpf = lpf;
  effectiveHpf = hpf;
  if (parent) {
    // Gains multiply while pitches add: -20 dB under a parent at -20 dB gives 0.1 * 0.1 = 0.01. Of
    // the two filter values the larger one counts, so a child cannot go below its parent's.
    gain *= parent->gain;
    effectivePitch += parent->effectivePitch;
    effectiveLpf = std::max(parent->effectiveLpf, lpf);
    effectiveHpf = std::max(parent->effectiveHpf, hpf);
  }
  Publish();
  for (auto& child : children) child->EvaluateAutomation();
}

// Copies everything under one lock, so a voice cannot see the gain of one frame with the sends of
// another. Changes to the working fields reach voices only through this call.
void AudioMixer::Publish() {
  std::lock_guard lock(publishedMutex_);
  published_.gain = gain;
  published_.bus = Snapshot();
  published_.sends.resize(sends.size());
  for (size_t i = 0; i < sends.size(); ++i)
    published_.sends[i] = PublishedSend{sends[i].effect, sends[i].send, sends[i].scale};
}

void AudioMixer::ReadPublished(MixerValues& out) const {
  std::lock_guard lock(publishedMutex_);
  out.gain = published_.gain;
  out.bus = published_.bus;
  // assign keeps the capacity out already has. The effect pointers are copied as they are and give
  // no ownership.
  out.sends.assign(published_.sends.begin(), published_.sends.end());
}

MixerSnapshot AudioMixer::Snapshot() const {
  MixerSnapshot snapshot;
  snapshot.lpf = effectiveLpf;
  snapshot.hpf = effectiveHpf;
  snapshot.pitch = effectivePitch;
  snapshot.eq = eq;
  return snapshot;
}

std::unique_ptr<AudioMixer> CreateMixerFromJson(const rapidjson::Value& element, const TQelObjList& linked,
                                                TQuenvaline* database) {
  std::unique_ptr<AudioMixer> mixer;
  bool isEffect = false;
  if (element.IsObject()) {
    auto type = element.FindMember("type");
    isEffect = type != element.MemberEnd() && type->value.IsString() && std::string(type->value.GetString()) == "effect";
  }
  if (isEffect) mixer = std::make_unique<AudioEffect>();
  else mixer = std::make_unique<AudioMixer>();
  mixer->Load(element, linked, database);
  // A voice may read the mixer before its first evaluation. Until then gain and the effective
  // fields it sees are not yet derived from the loaded volume, pitch and filters.
  mixer->Publish();
  return mixer;
}

// Starts with an empty path, so the object itself is the first entry checked against its
// descendants.
std::unique_ptr<AudioMixer> CreateMixerFromObject(const TQelObjRef& object) {
  std::vector<TObjectKey> ancestors;
  return BuildMixer(object, ancestors);
}

}  // namespace soundengine
