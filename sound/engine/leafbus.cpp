// The chunk loop of the leaf buses.
#include "sound/engine/leafbus.h"

#include <algorithm>
#include <cstdint>

namespace soundengine {

// Turns source frames into output frames chunk by chunk: each round reads what the resampler
// needs, splits the channels, resamples and filters them, and writes the result. Positions are
// counted in 1/4096ths of a source frame. Between rounds and calls, carry_ holds frames already
// read that the next round starts on, while skipped_ counts frames to read and throw away first,
// which happens here; at most one of the two is in use. A short read marks the end of the source.
void LeafBus::SkipSourceFrames(float* scratch, int channels) {
  const int perRead = kReadFloats / channels;
  while (skipped_ > 0) {
    const int want = std::min(skipped_, perRead);
    const int got = ReadSourceFrames(scratch, want);
    skipped_ = got < want ? 0 : skipped_ - want;
  }
}

int LeafBus::RenderLeaf(float* out, int floats, bool monoOut) {
  if (floats <= 0) return 0;
  if (floats == 1) {
    out[0] = 0;
    return 1;
  }
  const int channels = SourceChannels();
  if (channels < 1) return 0;
  // One frame less than a read can hold, because interpolation needs the sample after the last
  // position: 1024 for a stereo source, 511 for four channels.
  const int maxChunk = std::min(kMaxChunkFrames, kReadFloats / channels - 1);
  if (maxChunk < 1) return 0;
  const int used = std::min(channels, LeafProcessor::kMaxChannels);
  const int outChannels = channels == 1 && monoOut ? 1 : 2;
  const int step = processor_.Prepare(*this);
  const int frames = floats / 2;

  float raw[kReadFloats];
  float chunk[LeafProcessor::kMaxChannels][kMaxChunkFrames + 1];
  float resampled[kMaxChunkFrames];
  int phase = resamplePhase;
  int done = 0;
  while (done < frames) {
    const int missing = frames - done;
    // Rounded up, so at least 1: at step 6144, 512 missing outputs want 768 source frames.
    const int64_t wanted = (static_cast<int64_t>(step) * missing + kPhaseOne - 1) >> 12;
    const int needed = static_cast<int>(std::min<int64_t>(maxChunk, wanted));

    // The chunk holds source frames 0 .. needed: the carried ones, then fresh ones.
    SkipSourceFrames(raw, channels);
    const int fresh = needed + 1 - carried_;
    const int got = ReadSourceFrames(raw, fresh);
    const int read = std::clamp(got, 0, fresh);
    for (int c = 0; c < used; ++c) {
      std::copy_n(carry_[c], carried_, chunk[c]);
      std::fill(chunk[c] + carried_ + read, chunk[c] + carried_ + fresh, 0.0f);
    }
    if (used == 2) {
      float* left = chunk[0] + carried_;
      float* right = chunk[1] + carried_;
      for (int f = 0; f < read; ++f) {
        left[f] = raw[f * channels];
        right[f] = raw[f * channels + 1];
      }
    } else {
      float* into = chunk[0] + carried_;
      for (int f = 0; f < read; ++f) into[f] = raw[f * channels];
    }
    const int available = carried_ + got;
    // Counts the outputs that start before source frame needed, so that their right neighbour is
    // in the chunk. With needed 1024, phase 0 and step 6144 that is 4194303 / 6144 + 1 = 683.
    const int covered = (needed * kPhaseOne - 1 - phase) / step + 1;
    const int n = std::min(missing, covered);
    for (int c = 0; c < used; ++c) {
      ResampleLinear(chunk[c], phase, step, resampled, n);
      processor_.Filter(c, resampled, n);
      if (outChannels == 1) {
        std::copy_n(resampled, n, out + done);
      } else {
        float* frames = out + 2 * done;
        if (used == 1) {
          for (int k = 0; k < n; ++k) frames[2 * k] = frames[2 * k + 1] = resampled[k];
        } else {
          for (int k = 0; k < n; ++k) frames[2 * k + c] = resampled[k];
        }
      }
    }
    if (available < needed + 1) {
      // The source has ended: the frames that start on its samples are the last ones.
      const int64_t end = static_cast<int64_t>(available) * kPhaseOne - phase;
      // With 10 frames available, phase 0 and step 6144, 40959 / 6144 + 1 = 7 outputs remain; the
      // seventh starts on frame 9.
      const int valid = end > 0 ? static_cast<int>(std::min<int64_t>(n, (end - 1) / step + 1)) : 0;
      carried_ = 0;
      skipped_ = 0;
      return (done + valid) * outChannels;
    }
    const int64_t position = phase + static_cast<int64_t>(step) * n;
    const int advance = static_cast<int>(position >> 12);
    phase = static_cast<int>(position & (kPhaseOne - 1));
    // The next chunk starts at source frame `advance` of this one: keep what was read of it.
    const int keep = needed + 1 - advance;
    carried_ = std::clamp(keep, 0, 2);
    // A large step can pass the end of the chunk: at 255 source frames per output, needed 1024 and
    // phase 0, five outputs advance 1275 frames, so keep is -250 and 250 frames are skipped.
    skipped_ = std::max(-keep, 0);
    for (int c = 0; c < used; ++c) std::copy_n(chunk[c] + advance, carried_, carry_[c]);
    done += n;
  }
  resamplePhase = phase;
  return frames * outChannels;
}

}  // namespace soundengine
