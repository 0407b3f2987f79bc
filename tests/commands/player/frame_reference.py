"""The picture of axis-aligned rectangles filled with flat colours, as numpy paints them.

usage: frame_reference.py <width> <height> <out> <x0 y0 x1 y1 r g b a>...

Colours are 0..1; the output is RGBA bytes, rows from the top, over opaque black.
"""
import sys

import numpy as np


def main(argv):
    width, height, out = int(argv[1]), int(argv[2]), argv[3]
    image = np.zeros((height, width, 4), dtype=np.uint8)
    image[:, :, 3] = 255
    values = [float(v) for v in argv[4:]]
    for i in range(0, len(values), 8):
        x0, y0, x1, y1 = (int(v) for v in values[i:i + 4])
        colour = np.rint(np.array(values[i + 4:i + 8]) * 255).astype(np.uint8)
        image[y0:y1, x0:x1] = colour
    image.tofile(out)


if __name__ == "__main__":
    main(sys.argv)
