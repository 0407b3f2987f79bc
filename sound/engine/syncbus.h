// The music sequencer ("type" "sync"): a timeline on which tracks play copies of the children,
// and markers for a tempo grid, jumps, an end and transitions that wait for a beat or a bar,
// steered by game values. A jump cuts over 16 frames after its time with short fades.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/qelobjref.h"
#include "sound/engine/audiobus.h"
#include "sound/engine/audiomixer.h"

namespace soundengine {

struct SyncTrack {
  double start = 0;   // timeline seconds
  double length = 0;  // seconds on the timeline
  double offset = 0;  // where in the child it begins, seconds
  int32_t tag = 0;    // what automation entries address its copies by
  int32_t child = 0;
};

enum SyncMarkerKind { kSyncNamed = 0, kSyncJump = 1, kSyncEnd = 2, kSyncTempo = 3, kSyncTransition = 4 };

struct SyncMarker {
  int32_t kind = kSyncNamed;
  double time = 0;
  double length = 0;  // of a transition window, seconds
  std::string name;
  int32_t bi = 0;  // kept for the editor
  int32_t id = 0;
  int32_t target = 0;  // id of the marker a jump or transition goes to
  int32_t tempo = 0;   // beats per minute
  int32_t beat = 0;    // beats per bar (tempo); quantisation (transition)
  int32_t bar = 0;     // note value of one beat, 4 for a quarter
  TQelObjRef valueObject;  // the condition's ValueInt; null: no condition
  int32_t op = 0;
  int32_t operand = 0;
  int32_t currentValue = -1;

  /// Whether the condition holds for the value last read; true without a value object.
  bool ConditionHolds() const;
};

/// A copy of a track's child that plays now.
struct SyncInstance {
  bool paused = false;  // silent and not rendered
  int32_t tag = 0;
  int32_t track = 0;
  std::unique_ptr<AudioBus> bus;
};

/// Where a transition may cut over, from the tempo grid.
struct BeatPlace {
  double beat = 0;        // the first beat at or after the asked time; 0 for none
  int index = -1;         // that beat's place in its bar
  double beatLength = 0;  // seconds
  double bar = 0;         // the first bar start at or after the beat; 0 for none
};

/// A region of the tempo grid: from its marker's time to the next tempo marker's (the last
/// without end).
struct TempoRegion {
  double start = 0, end = 0;
  bool open = false;  // no end
  double beatLength = 0;
  int beatsPerBar = 1;
};

/// The first beat and bar start at or after time in the regions, in their order.
BeatPlace FindBeat(const std::vector<TempoRegion>& regions, double time);

class SyncBus : public AudioBus {
public:
  SyncBus();
  ~SyncBus() override;

  int Render(float* out, int floats) override;
  /// Main thread, under the bus-voice mutex.
  void UpdateValues() override;
  void Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const override;
  void Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) override;
  std::unique_ptr<AudioBus> Clone() const override;
  void Seek(double seconds) override;
  bool IsEndless() const override { return AnyChildEndless(); }

  /// Works out the tempo grid from the markers; call after changing them (Load and Clone do).
  void PrepareTempo();

  std::vector<AudioAutomation> automations;
  std::vector<SyncTrack> tracks;
  std::vector<SyncMarker> markers;
  std::vector<SyncInstance> instances;
  double jumpTime = -1, jumpTarget = -1;
  double position = 0;  // seconds on the timeline

private:
  bool Ended() const;
  /// Looks at the markers for the next jump within duration seconds.
  void FindJump(double duration);
  void ConsiderTransition(const SyncMarker& marker, double duration);
  double MarkerTime(int32_t id, double fallback) const;
  void StartTrack(int index, double childSeconds);
  void ApplyAutomation(const AudioAutomation& automation);
  /// Renders every instance into out for floats floats; fadeIn after a jump.
  void MixInstances(float* out, int floats, double segmentStart, bool fadeIn);

  std::vector<TempoRegion> tempo_;
  // Where playback last entered the timeline: jumps and ends before it were never passed.
  double entry_ = 0;
  std::array<float, 2048> buffer_{};
};

}  // namespace soundengine
