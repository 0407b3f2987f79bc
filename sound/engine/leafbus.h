// The base of the leaf buses: reads source frames chunk by chunk, carries the frames the
// resampler still needs from one chunk to the next, and hands each chunk to the leaf processing.
#pragma once

#include "sound/engine/audiobus.h"
#include "sound/engine/leafprocessor.h"

namespace soundengine {

class LeafBus : public AudioBus {
public:
  /// Filter states, for tests that plant broken history.
  LeafProcessor& GetProcessor() { return processor_; }

protected:
  /// Source frames per chunk at most, and the floats one read may fill.
  static constexpr int kMaxChunkFrames = 1024;
  static constexpr int kReadFloats = 2 * (kMaxChunkFrames + 1);

  /// Renders floats / 2 output frames, stereo, or mono for a mono source when monoOut is set.
  /// A source with more than two channels plays its first two. Returns the floats written;
  /// fewer than the block holds once the source has ended.
  int RenderLeaf(float* out, int floats, bool monoOut);
  /// Up to frames interleaved frames of SourceChannels() channels (frames × channels never
  /// exceeds kReadFloats); returns the whole frames delivered.
  virtual int ReadSourceFrames(float* interleaved, int frames) = 0;
  virtual int SourceChannels() const = 0;

private:
  void SkipSourceFrames(float* scratch, int channels);

  LeafProcessor processor_;
  int carried_ = 0;      // source frames kept from the previous chunk, 0 to 2
  int skipped_ = 0;      // source frames the resampler stepped over without reading them
  float carry_[LeafProcessor::kMaxChannels][2] = {};
};

}  // namespace soundengine
