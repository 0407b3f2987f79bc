// The bus that plays the child a game value chooses ("type" "switch"): value 1 the first, 2 the
// second, 0 nothing. A new choice waits for the playing copy to end, or cross-fades to it at
// once; a continuous switch starts its chosen child again whenever it ends.
#pragma once

#include <array>
#include <memory>

#include "data/qelobjref.h"
#include "sound/engine/audiobus.h"

namespace soundengine {

class SwitchBus : public AudioBus {
public:
  SwitchBus();
  ~SwitchBus() override;

  int Render(float* out, int floats) override;
  /// Main thread, under the bus-voice mutex; hands the values to the copies that play.
  void UpdateValues() override;
  void Save(rapidjson::Value& object, std::vector<TObjectKey>& keys, JsonAllocator& allocator) const override;
  void Load(const rapidjson::Value& object, const TQelObjList& linked, TQuenvaline* database) override;
  std::unique_ptr<AudioBus> Clone() const override;
  void Seek(double seconds) override;
  bool IsEndless() const override { return AnyChildEndless(); }

  /// The copy that plays (the outgoing one while fading), and the incoming one.
  AudioBus* Current() const { return current_.get(); }
  AudioBus* Next() const { return next_.get(); }
  int CurrentIndex() const { return currentIndex_; }
  bool Fading() const { return fading_; }

  bool continuous = false;
  bool crossFade = false;
  int crossFadeMs = 0;  // below 1 counts as 1
  float value = 0;      // the Value's ValueFloat
  TQelObjRef valueObject;

private:
  static constexpr int kNothingNew = -2;
  static constexpr int kSilence = -1;
  /// The child the value chooses, kSilence, or kNothingNew for a value beyond the children.
  int Choice() const;
  /// A copy of child index, sought to the position when one was given; null for silence.
  std::unique_ptr<AudioBus> CopyOf(int index);
  /// Fills the buffer from copy for floats floats during a cross-fade; returns how many came.
  int FillFading(std::unique_ptr<AudioBus>& copy, int floats);
  /// Mixes a cross-fading copy towards its share of its gain.
  void MixFading(AudioBus& copy, float* out, int n, float share);
  /// Mixes the current copy at its gain; returns how many floats it gave.
  int MixCurrent(float* out, int floats);

  bool firstBlock_ = true;
  bool hasPosition_ = false;
  int currentIndex_ = -1;
  double fadeStart_ = 0;
  double position_ = 0;
  bool fading_ = false;
  std::unique_ptr<AudioBus> current_, next_;
  std::array<float, 2048> buffer_{};
};

}  // namespace soundengine
