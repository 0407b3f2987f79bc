// The dry level and the level of each auxiliary send of one OpenAL source, each an absolute
// gain. OpenAL scales every send by the source's gain, so the source carries the largest of
// the levels and EFX low-pass filters that leave the treble alone bring the dry path and each
// send down to their own.
#pragma once

#include <AL/al.h>

#include <vector>

namespace soundengine {

class SourceMix {
public:
  /// sends: how many auxiliary sends the source has.
  SourceMix(ALuint source, int sends);
  ~SourceMix();
  SourceMix(const SourceMix&) = delete;
  SourceMix& operator=(const SourceMix&) = delete;

  /// The slot is heard through send index from the next Apply; an index beyond the source's
  /// sends is ignored.
  void AttachSend(int index, ALuint slot);
  void DetachSend(int index);
  void SetSendGain(int index, float gain);
  /// Sets the source's gain and filters for dry and the attached sends' gains.
  void Apply(float dry);
  /// Silences every path at once.
  void Mute();

private:
  struct Send {
    ALuint slot = 0;
    ALuint filter = 0;
    float gain = 0;
    float applied = -1;  // the filter gain last given to OpenAL
    bool attached = false;
  };
  static void SetFilterGain(ALuint filter, float gain);

  ALuint source_;
  ALuint directFilter_ = 0;
  float appliedSourceGain_ = -1, appliedDry_ = -1;
  std::vector<Send> sends_;
};

}  // namespace soundengine
