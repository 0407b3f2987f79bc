// The sync bus's description, its copies and its tempo grid.
#include <rapidjson/document.h>

#include "base/log.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "sound/engine/busfactory.h"
#include "sound/engine/syncbus.h"

namespace soundengine {

// Reads a sync bus from JSON and writes it back, copies it, and derives the tempo grid that
// transitions are timed by. Load appends tracks, markers and automations, then calls PrepareTempo,
// which rebuilds tempo_ from nothing; Clone copies the finished grid instead. Regions follow the
// order of the marker list, without sorting by time. Save writes neither the grid nor a marker's
// currentValue, so a loaded marker starts again at -1.
void SyncBus::PrepareTempo() {
  tempo_.clear();
  for (const SyncMarker& marker : markers) {
    if (marker.kind != kSyncTempo) continue;
    // A tempo or note value of 0 or less has no beat: counting its beats would never end.
    if (marker.tempo <= 0 || marker.bar <= 0) {
      if (gLogLevel >= kLogWarning)
        LogMessage(kLogWarning, L"A sync bus ignores its tempo marker at %g s: tempo %d, note value %d.", marker.time,
                   marker.tempo, marker.bar);
      continue;
    }
    // Only a usable tempo marker ends the region before it; an ignored one lets the earlier tempo
    // run on past its time.
    if (!tempo_.empty()) {
      tempo_.back().end = marker.time;
      tempo_.back().open = false;
    }
    TempoRegion& region = tempo_.emplace_back();
    region.start = marker.time;
    region.open = true;
    // A whole note lasts 240 / tempo seconds in quarters: tempo 120 with note value 4 gives 240 /
    // 480 = 0.5 s a beat, with note value 8 0.25 s.
    region.beatLength = 240.0 / (static_cast<double>(marker.bar) * marker.tempo);
    // Without a usable count every beat starts a bar.
    region.beatsPerBar = marker.beat >= 1 ? marker.beat : 1;
  }
}

void SyncBus::Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) {
  // Markers and automations are read only when "tracks" is present; the base part below loads in
  // either case.
  if (object.IsObject() && object.HasMember("tracks")) {
    ForEachEntry(object, "tracks", [&](const rapidjson::Value& entry) {
      SyncTrack& track = tracks.emplace_back();
      track.start = ReadDouble(entry, "p");
      track.length = ReadDouble(entry, "l");
      track.offset = ReadDouble(entry, "s");
      track.child = ReadInteger(entry, "i");
      track.tag = ReadInteger(entry, "t");
    });
    ForEachEntry(object, "markers", [&](const rapidjson::Value& entry) {
      SyncMarker& marker = markers.emplace_back();
      marker.kind = ReadInteger(entry, "typ");
      marker.time = ReadDouble(entry, "p");
      marker.length = ReadDouble(entry, "len");
      ReadText(entry, "n", marker.name);
      marker.bi = ReadInteger(entry, "bi");
      marker.id = ReadInteger(entry, "id");
      marker.target = ReadInteger(entry, "tar");
      marker.tempo = ReadInteger(entry, "tem");
      marker.beat = ReadInteger(entry, "beat");
      marker.bar = ReadInteger(entry, "bar");
      marker.op = ReadInteger(entry, "o");
      marker.operand = ReadInteger(entry, "v");
      if (entry.HasMember("sx")) {
        const int index = ReadInteger(entry, "sx");
        // A missing or out-of-range index leaves the reference null, and the marker then has no
        // condition.
        if (index >= 0 && index < linked.Count()) marker.valueObject = TQelObjRef(linked.Get(index));
      }
    });
    LoadAutomations(object, linked, database, automations);
  }
  AudioBus::Load(object, linked, database);
  PrepareTempo();
  // Tracks start while rendering: their instances find room without allocating.
  instances.reserve(tracks.size());
}

void SyncBus::Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const {
  object.AddMember("type", "sync", allocator);
  rapidjson::Value trackList(rapidjson::kArrayType);
  for (const SyncTrack& track : tracks) {
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("p", track.start, allocator);
    entry.AddMember("l", track.length, allocator);
    entry.AddMember("s", track.offset, allocator);
    entry.AddMember("i", track.child, allocator);
    entry.AddMember("t", track.tag, allocator);
    // PushBack moves the entry into the array and leaves it null, so each round builds a new one.
    trackList.PushBack(entry, allocator);
  }
  object.AddMember("tracks", trackList, allocator);
  rapidjson::Value markerList(rapidjson::kArrayType);
  for (const SyncMarker& marker : markers) {
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("bar", marker.bar, allocator);
    entry.AddMember("beat", marker.beat, allocator);
    entry.AddMember("len", marker.length, allocator);
    entry.AddMember("id", marker.id, allocator);
    entry.AddMember("bi", marker.bi, allocator);
    AddTextMember(entry, "n", marker.name, allocator);
    entry.AddMember("p", marker.time, allocator);
    entry.AddMember("tar", marker.target, allocator);
    entry.AddMember("tem", marker.tempo, allocator);
    entry.AddMember("typ", marker.kind, allocator);
    // Left out for a marker without a condition, which Load then reads back as a null reference.
    if (!marker.valueObject.IsNull()) entry.AddMember("sx", IndexOfKey(marker.valueObject, keys), allocator);
    entry.AddMember("v", marker.operand, allocator);
    entry.AddMember("o", marker.op, allocator);
    markerList.PushBack(entry, allocator);
  }
  object.AddMember("markers", markerList, allocator);
  object.AddMember("auto", SaveAutomations(automations, keys, allocator), allocator);
  AudioBus::Save(object, keys, allocator);
}

// Copies the description, not the playback: instances, position and the pending jump keep the
// defaults of a new bus.
std::unique_ptr<AudioBus> SyncBus::Clone() const {
  auto clone = std::make_unique<SyncBus>();
  clone->markers = markers;
  clone->tracks = tracks;
  clone->automations = automations;
  clone->tempo_ = tempo_;
  // Copying the tracks gives instances no room, so the reservation made in Load is repeated for
  // the copy.
  clone->instances.reserve(tracks.size());
  clone->CopyFrom(*this);
  return clone;
}

}  // namespace soundengine
