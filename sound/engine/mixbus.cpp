// Blend tracks, automation and the ramped sum of the mix bus's children.
#include "sound/engine/mixbus.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "sound/engine/busfactory.h"
#include "sound/engine/randombus.h"

namespace soundengine {

namespace {

// Sums the children of a mix bus into one block, each at a gain worked out afresh. UpdateValues
// copies the game's values into plain floats, and Render works from those copies. There the
// automations come first, the children's gains then follow from their volumes, and blend tracks
// scale them by zone. Last, MixWithRamp adds each child, moving from its previous gain to the new
// one. Load and Save carry tracks and automations through JSON, and Clone copies them.
constexpr float kSilent = 0.00001f;
// The margin around a zone within which its child is still heard.
constexpr float kZoneMargin = 0.01f;

/// v limited to [0, 1]; not a number gives 1.
float Unit(float v) { return v == v ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

// Decibels to a factor: 0 gives 1, -20 gives 0.1.
float Gain(float volumeDb) { return static_cast<float>(std::pow(10.0, volumeDb * 0.05)); }

}  // namespace

float BlendTrack::Position() const {
  const float u = (value - minimum) / (maximum - minimum);
  // An empty range with the value on it has no position: it sits at the start. Any other
  // empty range (a track without its value reads -1..-1) lies outside every zone.
  return std::isnan(u) ? 0.0f : u;
}

// The first case that applies wins: outside, own fade-in, own fade-out, overlap with the zone
// before, overlap with the zone after, full gain. Overlaps look only at the neighbours by index,
// so zones must be ordered by start.
float BlendZoneFactor(const std::vector<BlendZone>& zones, size_t index, float u) {
  const BlendZone& zone = zones[index];
  const float s = zone.start, l = zone.length;
  if (u < s - kZoneMargin || u > s + l + kZoneMargin) return -1.0f;
  // In the margin before the start the quotient is negative and Unit makes it 0. For a zone from 0
  // to 0.5 with fadeInPart 0.5, u = 0.0625 gives 0.0625 / 0.25 = 0.25, so a factor of 0.5.
  if (zone.fadeIn && u < s + zone.fadeInPart * l) return std::sqrt(Unit((u - s) / (zone.fadeInPart * l)));
  if (zone.fadeOut && u > s + zone.fadeOutPart * l)
    return 1.0f - std::sqrt(Unit((u - s - zone.fadeOutPart * l) / (l - zone.fadeOutPart * l)));
  if (index > 0 && !zone.fadeIn) {
    const float e = zones[index - 1].start + zones[index - 1].length;
    // Without fade flags, the two factors in an overlap add up to 1: zones 0..0.6 and 0.4..1 at u
    // = 0.45 both get 0.5, from the root of 0.05 / 0.2.
    if (u < e) return std::sqrt(Unit((u - s) / (e - s)));
  }
  if (index + 1 < zones.size() && !zone.fadeOut) {
    const float n = zones[index + 1].start;
    if (u > n) return 1.0f - std::sqrt(Unit((u - n) / (s + l - n)));
  }
  return 1.0f;
}

void MixBus::UpdateValues() {
  for (BlendTrack& track : blendTracks) {
    const bool known = !track.valueObject.IsNull();
    track.value = known ? track.valueObject.GetFloat(fValueFloat) : 0.0f;
    track.minimum = known ? static_cast<float>(track.valueObject.GetInt(fValueRandomMin)) : -1.0f;
    track.maximum = known ? static_cast<float>(track.valueObject.GetInt(fValueRandomMax)) : -1.0f;
  }
  for (AudioAutomation& automation : automations)
    automation.input = automation.valueObject.IsNull() ? 0.0f : automation.valueObject.GetFloat(fValueFloat);
  for (auto& child : children)
    if (child) child->UpdateValues();
}

// Entries assign rather than add, so of two that steer the same target of one bus the later wins.
// A tid of -1 means this bus, any other is an index into children.
void MixBus::ApplyAutomation(const AudioAutomation& automation) {
  const float x = ApplyAutomationMode(automation.mode, automation.input, automation.curve);
  const int target = automation.target;
  if (automation.tid == -1) {
    if (target == 0) volume = AutomationLevel(target, x, ClampAutomation);
    else if (target == 2) pitch = AutomationLevel(target, x, ClampAutomation);
    else if (target == 3) lpf = AutomationLevel(target, x, ClampAutomation);
    else if (target == 4) hpf = AutomationLevel(target, x, ClampAutomation);
    return;
  }
  if (automation.tid < 0 || automation.tid >= static_cast<int>(children.size())) return;
  AudioBus* child = children[static_cast<size_t>(automation.tid)].get();
  if (!child) return;
  if (target == 0) {
    const float level = AutomationLevel(target, x, ClampAutomation);
    child->volume = level < -80.0f ? -100.0f : level;  // below a gain of 0.0001
  } else if (target == 2) {
    child->pitch = AutomationLevel(target, x, ClampAutomation);
  } else if (target == 3) {
    child->lpf = AutomationLevel(target, x, ClampAutomation);
  } else if (target == 4) {
    child->hpf = AutomationLevel(target, x, ClampAutomation);
  } else if ((target == 5 || target == 6) && x == x) {
    if (auto* random = dynamic_cast<RandomBus*>(child)) random->cdelay = ClampAutomation(x, 0.001f, 100000.0f);
  }
}

void MixBus::ApplyBlendTrack(const BlendTrack& track) {
  if (track.zones.empty()) return;
  const float u = track.Position();
  for (size_t i = 0; i < track.zones.size(); ++i) {
    const int index = track.zones[i].child;
    if (index < 0 || index >= static_cast<int>(children.size()) || !children[static_cast<size_t>(index)]) continue;
    AudioBus& child = *children[static_cast<size_t>(index)];
    const float factor = BlendZoneFactor(track.zones, i, u);
    // Replaces the gain set from the volume, so a child in zones of several tracks takes the last
    // one's. A factor of 0.5 at -20 dB gives 0.05.
    child.gain = factor < 0 ? 0.0f : factor * Gain(child.volume);
  }
}

int MixBus::Render(float* out, int floats) {
  const int count = std::clamp(floats, 0, static_cast<int>(buffer_.size()));
  for (const AudioAutomation& automation : automations) ApplyAutomation(automation);
  UpdateEffective();
  // Starts again from the volume in each block, because the loop below leaves gain multiplied by
  // this bus's own.
  for (auto& child : children)
    if (child) child->gain = Gain(child->volume);
  for (const BlendTrack& track : blendTracks) ApplyBlendTrack(track);

  for (auto& child : children) {
    if (!child) continue;
    // A child that has just gone silent is still rendered once more, so that its gain can ramp
    // down. Once both gains are silent, its Render is not called.
    if (child->gain < kSilent && child->lastGain < kSilent) {
      ++silentSkips;
      continue;
    }
    // A nested mix bus adds to what is there, so the block must start at zero; likewise, the
    // caller of this Render has to clear out.
    std::fill_n(buffer_.data(), count, 0.0f);
    const float g = child->gain * gain;
    const int n = std::min(child->Render(buffer_.data(), count), count);
    if (n <= 2) continue;
    child->gain = g;
    MixWithRamp(out, buffer_.data(), n, child->lastGain, g);
    child->lastGain = g;
  }
  // The full block, even when children ended early or were passed over.
  return count;
}

bool MixBus::IsEndless() const { return AnyChildEndless(); }

void MixBus::Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) {
  if (object.IsObject() && object.HasMember("blendtracks")) {
    ForEachEntry(object, "blendtracks", [&](const rapidjson::Value& entry) {
      // The reference stays valid because only this track's zones grow while it is in use. Tracks
      // are appended, so Load expects a new bus.
      BlendTrack& track = blendTracks.emplace_back();
      track.valueObject = DescribedObject(entry, eValues, linked, database);
      ForEachEntry(entry, "c", [&](const rapidjson::Value& zoneEntry) {
        BlendZone& zone = track.zones.emplace_back();
        zone.child = ReadInteger(zoneEntry, "id");
        zone.start = ReadNumber(zoneEntry, "s", 0);
        zone.length = ReadNumber(zoneEntry, "l", 0);
        zone.fadeIn = ReadFlag(zoneEntry, "mi");
        zone.fadeOut = ReadFlag(zoneEntry, "mo");
        zone.fadeInPart = ReadNumber(zoneEntry, "bi", 0);
        zone.fadeOutPart = ReadNumber(zoneEntry, "bo", 0);
      });
    });
    // Read only when "blendtracks" is present; Save writes that member even without tracks.
    LoadAutomations(object, linked, database, automations);
  }
  AudioBus::Load(object, linked, database);
}

void MixBus::Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const {
  object.AddMember("type", "mix", allocator);
  rapidjson::Value tracks(rapidjson::kArrayType);
  for (const BlendTrack& track : blendTracks) {
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("sx", IndexOfKey(track.valueObject, keys), allocator);
    rapidjson::Value zones(rapidjson::kArrayType);
    for (const BlendZone& zone : track.zones) {
      rapidjson::Value z(rapidjson::kObjectType);
      z.AddMember("id", zone.child, allocator);
      AddNumberMember(z, "s", zone.start, allocator);
      AddNumberMember(z, "l", zone.length, allocator);
      z.AddMember("mi", zone.fadeIn, allocator);
      z.AddMember("mo", zone.fadeOut, allocator);
      AddNumberMember(z, "bi", zone.fadeInPart, allocator);
      AddNumberMember(z, "bo", zone.fadeOutPart, allocator);
      // RapidJSON moves z into the array and leaves it null, so its members must be complete by
      // now.
      zones.PushBack(z, allocator);
    }
    entry.AddMember("c", zones, allocator);
    tracks.PushBack(entry, allocator);
  }
  object.AddMember("blendtracks", tracks, allocator);
  object.AddMember("auto", SaveAutomations(automations, keys, allocator), allocator);
  AudioBus::Save(object, keys, allocator);
}

std::unique_ptr<AudioBus> MixBus::Clone() const {
  auto clone = std::make_unique<MixBus>();
  // silentSkips and buffer_ are not copied here.
  clone->blendTracks = blendTracks;
  clone->automations = automations;
  clone->CopyFrom(*this);
  return clone;
}

}  // namespace soundengine
