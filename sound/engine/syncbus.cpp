// The sync bus's timeline: markers that choose the next jump, the block split at a jump with
// its fades, track starts, automation and the instances mixed at their gains.
#include "sound/engine/syncbus.h"

#include <algorithm>
#include <cmath>

#include "data/game/game_fields.h"

namespace soundengine {

namespace {

// Render plays a timeline measured in seconds, cutting each block into segments wherever playback
// jumps. For every segment it asks FindJump for the next jump, starts the tracks that fall due,
// applies automation and lets MixInstances add the playing copies. After a cut, Seek moves
// position and rebuilds the instances from the tracks. Marker and automation inputs come from the
// last UpdateValues, so conditions don't change within a block.
constexpr double kFramesPerSecond = 44100.0;
constexpr double kFloatsPerSecond = 2 * kFramesPerSecond;
constexpr int kSplitFrames = 16;  // a jump cuts over this long after its time
constexpr int kFadeFloats = 16;
constexpr float kSilent = 0.00001f;

float Gain(float volumeDb) { return static_cast<float>(std::pow(10.0, volumeDb * 0.05)); }

}  // namespace

// The current value stands on the left: op 2 with a current value of 3 and an operand of 5 asks 3
// <= 5 and holds. A marker without a value object is unconditional, and an unknown op never holds.
bool SyncMarker::ConditionHolds() const {
  if (valueObject.IsNull()) return true;
  const int32_t c = currentValue, v = operand;
  switch (op) {
    case 0: return c == v;
    case 1: return c != v;
    case 2: return c <= v;
    case 3: return c < v;
    case 4: return c >= v;
    case 5: return c > v;
    default: return false;
  }
}

// Gives the first beat at or after time, and the bar line at or after that beat. In a region from
// 0 with beats of 0.5 s and 4 to the bar, time 1.2 gives index ceil(2.4) = 3, beat 1.5 and bar
// 2.0.
BeatPlace FindBeat(const std::vector<TempoRegion>& regions, double time) {
  // Beats are counted, not walked: a grid of short beats far into the timeline costs the same.
  constexpr double kTolerance = 1e-9;  // of a beat: a time on a beat counts as that beat
  BeatPlace place;
  for (const TempoRegion& region : regions) {
    if (!region.open && region.end < region.start) continue;
    // A time before the region counts as its start, so a gap between regions leads to the first
    // beat of the next one.
    const double from = std::max(time, region.start);
    const double index = std::ceil((from - region.start) / region.beatLength - kTolerance);
    const double beat = region.start + index * region.beatLength;
    // No beat is left in this region, so the next one is tried.
    if (!region.open && beat > region.end + kTolerance * region.beatLength) continue;
    const double perBar = region.beatsPerBar;
    place.beat = beat;
    place.index = static_cast<int>(std::fmod(index, perBar));
    place.beatLength = region.beatLength;
    const double bar = region.start + std::ceil(index / perBar) * perBar * region.beatLength;
    // A region that ends before its next bar line gives a beat but leaves bar at its default.
    if (region.open || bar <= region.end + kTolerance * region.beatLength) place.bar = bar;
    return place;
  }
  return place;
}

SyncBus::SyncBus() = default;

SyncBus::~SyncBus() = default;

// Every track and marker must lie strictly behind the position, so a timeline with neither has
// ended from the start.
bool SyncBus::Ended() const {
  for (const SyncTrack& track : tracks)
    if (!(track.start + track.length < position)) return false;
  // A block may end within the 16 frames between a last jump or end and its cut-over: that
  // jump is still to come.
  const double due = kSplitFrames * pitchFactor / kFramesPerSecond;
  for (const SyncMarker& marker : markers)
    if (!(marker.time + marker.length + due < position)) return false;
  return true;
}

// Of markers that share an id, the first in the list counts.
double SyncBus::MarkerTime(int32_t id, double fallback) const {
  for (const SyncMarker& marker : markers)
    if (marker.id == id) return marker.time;
  return fallback;
}

// Leaves the earliest jump in jumpTime and jumpTarget, with a jumpTime of -1 for none. The markers
// needn't be sorted: with jumps at 8 and 4 that hold, 4 wins from an entry at 0, and 8 from an
// entry at 5. Jumps and ends beyond the duration are found too; Render decides whether they fall
// within the block.
void SyncBus::FindJump(double duration) {
  jumpTime = jumpTarget = -1;
  for (const SyncMarker& marker : markers) {
    if (marker.kind == kSyncTransition) {
      ConsiderTransition(marker, duration);
      continue;
    }
    if (marker.kind != kSyncJump && marker.kind != kSyncEnd) continue;
    // Playback that entered the timeline after a marker never passed it.
    if (marker.time < entry_) continue;
    if (jumpTime >= 0 && !(marker.time < jumpTime)) continue;
    // An end needs no condition and leads back to the beginning.
    if (marker.kind == kSyncEnd) {
      jumpTarget = 0;
    } else {
      if (!marker.ConditionHolds()) continue;
      jumpTarget = MarkerTime(marker.target, jumpTarget);
    }
    jumpTime = marker.time;
  }
}

// A transition is a stretch of time in which a jump may happen, and it counts only while that
// stretch touches the coming duration. By default it jumps at once; beat 1 waits for the next beat
// and beat 2 for the next bar.
void SyncBus::ConsiderTransition(const SyncMarker& marker, double duration) {
  if (!(marker.time < position + duration && marker.time + marker.length >= position)) return;
  if (!marker.ConditionHolds()) return;
  const double target = MarkerTime(marker.target, 0);
  const BeatPlace place = FindBeat(tempo_, std::max(position, marker.time));
  double at = position, to = target;
  switch (marker.beat) {
    case 1: at = place.beat; break;
    case 2: at = place.bar; break;
    case 3:
      at = place.beat;
      // Enters the target on the same beat of the bar: with index 3, beats of 0.5 s and a target
      // of 10, playback continues at 11.5.
      to = target + place.index * place.beatLength;
      break;
    default: break;
  }
  // A jump onto its own time is no jump. Otherwise it replaces one found so far at the same time
  // or later.
  if (at != to && (jumpTime < 0 || jumpTime >= at)) {
    jumpTime = at;
    jumpTarget = to;
  }
}

// The instance remembers its track by index, so tracks must not be reordered while instances play.
void SyncBus::StartTrack(int index, double childSeconds) {
  const SyncTrack& track = tracks[static_cast<size_t>(index)];
  std::unique_ptr<AudioBus> copy = CopyOfChild(track.child);
  if (!copy) return;
  copy->Seek(std::max(childSeconds, 0.0));
  instances.push_back(SyncInstance{false, track.tag, index, std::move(copy)});
}

void SyncBus::Seek(double seconds) {
  position = seconds;
  entry_ = seconds;
  instances.clear();
  for (size_t i = 0; i < tracks.size(); ++i) {
    const SyncTrack& track = tracks[i];
    // A track that starts exactly at seconds is left to Render, which would otherwise start it a
    // second time. A track at 4 with offset 1 is joined 3 s into its child when seeking to 6.
    if (track.start < seconds && seconds < track.start + track.length)
      StartTrack(static_cast<int>(i), seconds - track.start + track.offset);
  }
}

// A tid of -1 addresses this bus, any other the instances with that tag. Values are overwritten,
// not scaled, so automation replaces a level set before.
void SyncBus::ApplyAutomation(const AudioAutomation& automation) {
  const float x = ApplyAutomationMode(automation.mode, automation.input, automation.curve);
  if (automation.target == 3 || automation.target == 4) {
    const float amount = ClampAutomation(x, 0, 100);
    auto set = [&](AudioBus& bus) { (automation.target == 3 ? bus.lpf : bus.hpf) = amount; };
    if (automation.tid == -1) set(*this);
    for (SyncInstance& instance : instances)
      if (automation.tid != -1 && instance.tag == automation.tid) set(*instance.bus);
    return;
  }
  if (automation.target != 0) return;
  // A linear gain, where 1 is 0 dB and the upper limit of 2 about +6 dB.
  const float g = ClampAutomation(x, 0, 2);
  const float level = static_cast<float>(20.0 * std::log10(g));
  if (automation.tid == -1) {
    volume = level;
    return;
  }
  for (SyncInstance& instance : instances)
    if (instance.tag == automation.tid) instance.bus->volume = g < 0.0001f ? -100.0f : level;
}

// Render has already moved position to the segment's end, so trackOver marks a track that ends
// within this segment: it is mixed once more and then removed.
void SyncBus::MixInstances(float* out, int floats, double segmentStart, bool fadeIn) {
  for (auto it = instances.begin(); it != instances.end();) {
    SyncInstance& instance = *it;
    AudioBus& bus = *instance.bus;
    const SyncTrack& track = tracks[static_cast<size_t>(instance.track)];
    const bool trackOver = track.start + track.length < position;
    // Pausing waits until lastGain is silent too, so that the ramp down to silence is still heard
    // and not cut off.
    bus.gain = Gain(bus.volume);
    // -100 dB, what automation silences with, counts as silent.
    if (bus.gain <= kSilent && bus.lastGain <= kSilent) {
      instance.paused = true;
      it = trackOver ? instances.erase(it) : it + 1;
      continue;
    }
    if (instance.paused) {
      // It rejoins the timeline where the music is now, not where it fell silent.
      bus.Seek(std::max(segmentStart - track.start + track.offset, 0.0));
      instance.paused = false;
    }
    std::fill_n(buffer_.data(), floats, 0.0f);
    const int n = std::clamp(bus.Render(buffer_.data(), floats), 0, floats);
    const float g = bus.gain;
    if (fadeIn)
      for (int k = 0; k < std::min(n, kFadeFloats); ++k) {
        // A squared rise from 0: float 8 of 16 gets 0.25. It follows the fade-out that Render puts
        // before a cut, and together they soften the click.
        const float f = static_cast<float>(k) / kFadeFloats;
        buffer_[static_cast<size_t>(k)] *= f * f;
      }
    MixWithRamp(out, buffer_.data(), n, bus.lastGain, g);
    bus.lastGain = g;
    // A short render means the child ended before its track did.
    it = n < floats || trackOver ? instances.erase(it) : it + 1;
  }
}

int SyncBus::Render(float* out, int floats) {
  UpdateEffective();
  if (floats < 1) return floats;
  const int count = std::min(floats, static_cast<int>(buffer_.size()));
  int remaining = count, offset = 0;
  for (;;) {
    if (Ended()) {
      // A loops of 0 sets no limit. With loops 2 the timeline plays three times, the first pass
      // and two repeats. The count returned on ending is what was filled before it.
      if (!looping || (loops != 0 && loopsDone >= loops)) return offset;
      ++loopsDone;
      Seek(0);
    }
    // A higher pitch covers more of the timeline in the same number of floats, hence the factor.
    FindJump(remaining / kFloatsPerSecond * pitchFactor);
    int seg = remaining;
    if (jumpTime >= 0) {
      // A jump already behind the position is taken at once: a split before the segment
      // would write before the block.
      const double ahead = std::max(jumpTime - position, 0.0);
      // Whole frames times 2, so a segment never ends between left and right: a jump 0.005 s ahead
      // at pitch factor 1 gives ceil(220.5 + 16) = 237 frames, or 474 floats. A split that doesn't
      // fall inside the remaining floats is left to the next call.
      const double split = 2 * std::ceil(ahead * kFramesPerSecond / pitchFactor + kSplitFrames);
      if (split < seg) seg = static_cast<int>(split);
    }
    const double segmentStart = position;
    const double segmentLength = seg / kFloatsPerSecond * pitchFactor;
    for (size_t i = 0; i < tracks.size(); ++i) {
      const double start = tracks[i].start;
      // The end is excluded, so a track that starts right on a segment border starts once, in the
      // later segment.
      if (position <= start && start < position + segmentLength) StartTrack(static_cast<int>(i), tracks[i].offset);
    }
    for (const AudioAutomation& automation : automations) ApplyAutomation(automation);
    position += segmentLength;
    // Repeated because automation may just have changed this bus's volume and filters.
    UpdateEffective();
    MixInstances(out + offset, seg, segmentStart, offset > 0);
    if (seg < remaining) {
      const int m = std::min(seg, kFadeFloats);
      for (int i = 0; i < m; ++i) {
        // Falls from 1 to 1/16, squared, over the last 16 floats before the cut.
        const float f = 1.0f - static_cast<float>(i) / static_cast<float>(m);
        out[offset + seg - m + i] *= f * f;
      }
    }
    remaining -= seg;
    if (remaining < 1) return count;
    offset += seg;
    if (jumpTarget >= 0) Seek(jumpTarget);
    else entry_ = position;  // a jump to nowhere only splits, once
  }
}

void SyncBus::UpdateValues() {
  // The -1 is never compared, since ConditionHolds accepts a marker without a value object before
  // looking at it.
  for (SyncMarker& marker : markers)
    marker.currentValue = marker.valueObject.IsNull() ? -1 : marker.valueObject.GetInt(fValueInt);
  for (AudioAutomation& automation : automations)
    automation.input = automation.valueObject.IsNull() ? 0.0f : automation.valueObject.GetFloat(fValueFloat);
  for (SyncInstance& instance : instances) instance.bus->UpdateValues();
}

}  // namespace soundengine
