#!/usr/bin/env python3
"""The toolkit's RgbToHsv and HsvToRgb against Python's colorsys, within 1/255, over every
colour (or every STEP-th value of each channel).

Usage: colour_against_colorsys.py COLOUR_TABLE [STEP]
"""
import array
import colorsys
import multiprocessing
import os
import subprocess
import sys
import tempfile

TOLERANCE = 1 / 255 + 1e-4  # the 1/256 steps of the table's fixed point come on top
FIELDS = 6


def check_red(job):
    path, index, red, values = job
    count = len(values) ** 2
    table = array.array("H")
    with open(path, "rb") as f:
        f.seek(index * count * FIELDS * 2)
        table.fromfile(f, count * FIELDS)
    failures = []
    at = 0
    for green in values:
        for blue in values:
            h, s, v, r2, g2, b2 = (x / 65280 if x != 65535 else None for x in table[at:at + FIELDS])
            at += FIELDS
            want_h, want_s, want_v = colorsys.rgb_to_hsv(red / 255, green / 255, blue / 255)
            if abs(s - want_s) > TOLERANCE or abs(v - want_v) > TOLERANCE:
                failures.append(f"{red},{green},{blue}: s, v {s:.5f}, {v:.5f} against {want_s:.5f}, {want_v:.5f}")
            if want_s > 0:
                turn = abs((h if h is not None else -1) - want_h) % 1
                if min(turn, 1 - turn) > TOLERANCE:
                    failures.append(f"{red},{green},{blue}: hue {h} against {want_h:.5f}")
            back = colorsys.hsv_to_rgb(h if h is not None else 0, s, v)
            if any(abs(a - b) > TOLERANCE for a, b in zip((r2, g2, b2), back)):
                failures.append(f"{red},{green},{blue}: back to rgb {r2:.5f} {g2:.5f} {b2:.5f} against {back}")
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
