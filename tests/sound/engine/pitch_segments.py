#!/usr/bin/env python3
"""Tells apart the tones of a render with numpy's FFT, window by window.

  pitch_segments.py IN.raw WINDOW HOP
      IN.raw holds stereo float32 frames at 44100 Hz. Prints one line "FRAME HZ" for each run
      of windows (WINDOW frames, every HOP frames, Hann-weighted, left channel) with the same
      strongest frequency: the first frame of its first window, then that frequency.
"""
import sys

import numpy as np


def main():
    path, window, hop = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    left = np.fromfile(path, dtype="<f4")[0::2].astype(np.float64)
    weights = np.hanning(window)
    starts = np.arange(0, len(left) - window + 1, hop)
    frames = np.stack([left[s:s + window] * weights for s in starts])
    spectrum = np.abs(np.fft.rfft(frames, axis=1))
    spectrum[:, 0] = 0  # a level is no tone
    peaks = np.argmax(spectrum, axis=1) * 44100.0 / window
    previous = None
    for start, peak in zip(starts, peaks):
        if peak != previous:
            print(int(start), round(float(peak), 1))
            previous = peak


if __name__ == "__main__":
    main()
