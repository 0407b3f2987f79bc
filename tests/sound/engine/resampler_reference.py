#!/usr/bin/env python3
"""Models the leaf resampler apart from the player's code, with numpy.

  resampler_reference.py model IN.raw CHANNELS RATE PITCH OUT.raw
      IN.raw holds interleaved 16-bit samples; writes the float32 frames the sound-file bus
      should render at that pitch (semitones, no parent or mixer), both channels for mono.
  resampler_reference.py peak IN.raw
      IN.raw holds stereo float32 frames at 44100 Hz; prints the frequency of the spectral peak.
"""
import sys

import numpy as np

F = np.float32


def step_for(pitch, rate):
    factor = F(2.0 ** (pitch * 0.0833295410347324))
    factor = max(factor, F(0.01))
    ratio = factor * (F(1) / F(44100)) * F(rate)
    if ratio > F(255):
        return 255 << 12
    return max(1, int(ratio * F(4096) + F(0.5)))


def model(path, channels, rate, pitch, out_path):
    samples = np.fromfile(path, dtype="<i2").reshape(-1, channels)[:, :2]
    x = samples.astype(F) * (F(1) / F(32767))
    frames = x.shape[0]
    step = step_for(pitch, rate)
    # Output frames last while their integer position lies on the source.
    count = -(-frames * 4096 // step)
    position = np.arange(count, dtype=np.int64) * step
    index = position >> 12
    fraction = (position & 4095).astype(F) * (F(1) / F(4096))
    padded = np.vstack([x, np.zeros((1, x.shape[1]), dtype=F)])
    a = padded[index]
    b = padded[index + 1]
    out = a + (b - a) * fraction[:, None]
    if out.shape[1] == 1:
        out = np.hstack([out, out])
    out.astype(F).tofile(out_path)
    print(step)


def peak(path):
    left = np.fromfile(path, dtype=F).reshape(-1, 2)[:, 0].astype(np.float64)
    size = 1 << 22
    spectrum = np.abs(np.fft.rfft(left * np.hanning(left.size), size))
    k = int(np.argmax(spectrum))
    # Parabolic interpolation on the log magnitude around the highest bin.
    a, b, c = np.log(spectrum[k - 1 : k + 2])
    offset = 0.5 * (a - c) / (a - 2 * b + c)
    print("%.4f" % ((k + offset) * 44100.0 / size))


if __name__ == "__main__":
    if sys.argv[1] == "model":
        model(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), float(F(sys.argv[5])), sys.argv[6])
    else:
        peak(sys.argv[2])
