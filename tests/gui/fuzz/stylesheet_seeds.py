#!/usr/bin/env python3
"""Writes the seeds of the style sheet's fuzz target: a widget path line, then a sheet.

Usage: stylesheet_seeds.py SKIN_CSS GOLDEN_CASES OUT_DIR
The skin comes behind a few paths of its widgets; each golden case behind its first path.
"""
import os
import sys


def golden_cases(text):
    """(sheet, paths) of each "=== title" block of the golden table."""
    cases = []
    part = None
    for line in text.split("\n"):
        if line.startswith("=== "):
            cases.append(([], []))
            part = "sheet"
        elif not cases:
            continue
        elif line == "--- paths":
            part = "paths"
        elif line == "--- dump":
            part = "dump"
        elif part == "sheet":
            cases[-1][0].append(line)
        elif part == "paths":
            cases[-1][1].append(line)
    return [("\n".join(sheet) + "\n", paths) for sheet, paths in cases]


def main():
    skin_path, golden_path, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    skin = open(skin_path, encoding="latin-1").read()
    seeds = [(path, skin) for path in ("basecontainer dialog scrollpane button:hover=tabbutton",
                                        "basecontainer checkbox:checked glyph", "script")]
    for sheet, paths in golden_cases(open(golden_path, encoding="latin-1").read()):
        seeds.append((paths[0] if paths else "", sheet))
    for number, (path, sheet) in enumerate(seeds):
        with open(os.path.join(out, "seed%02d" % number), "wb") as file:
            file.write((path + "\n" + sheet).encode("latin-1"))


if __name__ == "__main__":
    main()
