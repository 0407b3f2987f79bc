#!/usr/bin/env python3
"""The toolkit's RgbToHsv and HsvToRgb against Python's colorsys, within 1/255, over every
colour (or every STEP-th value of each channel).

Usage: colour_against_colorsys.py COLOUR_TABLE [STEP]
"""
import colorsys
import itertools
import multiprocessing
import os
import subprocess
import sys
import tempfile

import numpy

TOLERANCE = 1 / 255 + 1e-4  # the 1/256 steps of the table's fixed point come on top
FIELDS = 6
UNDEFINED = 65535


def triples(results, count):
    return numpy.fromiter(itertools.chain.from_iterable(results), float, count * 3).reshape(count, 3)


def check_red(job):
    """colorsys is called once a colour; the comparisons run over the whole slice of one red at once."""
    path, index, red, values = job
    count = len(values) ** 2
    raw = numpy.fromfile(path, dtype=numpy.uint16, count=count * FIELDS, offset=index * count * FIELDS * 2)
    table = raw.reshape(count, FIELDS)
    undefined = table[:, 0] == UNDEFINED
    h, s, v, r2, g2, b2 = (table[:, field] / 65280 for field in range(FIELDS))
    greens = [green for green in values for _ in values]
    blues = list(values) * len(values)
    wanted = triples(map(colorsys.rgb_to_hsv, [red / 255] * count, [g / 255 for g in greens], [b / 255 for b in blues]),
                     count)
    want_h, want_s, want_v = wanted.T
    back = triples(map(colorsys.hsv_to_rgb, numpy.where(undefined, 0, h).tolist(), s.tolist(), v.tolist()), count)

    turn = numpy.abs(numpy.where(undefined, -1, h) - want_h) % 1
    bad_sv = (numpy.abs(s - want_s) > TOLERANCE) | (numpy.abs(v - want_v) > TOLERANCE)
    bad_hue = (want_s > 0) & (numpy.minimum(turn, 1 - turn) > TOLERANCE)
    bad_back = numpy.any(numpy.abs(numpy.stack([r2, g2, b2], axis=1) - back) > TOLERANCE, axis=1)
    failures = []
    for at in numpy.flatnonzero(bad_sv | bad_hue | bad_back):
        colour = f"{red},{greens[at]},{blues[at]}"
        if bad_sv[at]:
            failures.append(f"{colour}: s, v {s[at]:.5f}, {v[at]:.5f} against {want_s[at]:.5f}, {want_v[at]:.5f}")
        if bad_hue[at]:
            failures.append(f"{colour}: hue {None if undefined[at] else h[at]} against {want_h[at]:.5f}")
        if bad_back[at]:
            failures.append(f"{colour}: back to rgb {r2[at]:.5f} {g2[at]:.5f} {b2[at]:.5f} against {tuple(back[at])}")
        if len(failures) >= 5:
            break
    return failures[:5]


def main():
    tool = sys.argv[1]
    step = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    values = list(range(0, 256, step))
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "table.bin")
        subprocess.run([tool, path, str(step)], check=True)
        jobs = [(path, i, red, values) for i, red in enumerate(values)]
        with multiprocessing.Pool(min(4, os.cpu_count() or 1)) as pool:
            failures = [line for lines in pool.imap(check_red, jobs) for line in lines]
    for line in failures[:20]:
        print(line)
    print(f"{len(values) ** 3} colours, {len(failures)} differences beyond 1/255")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
