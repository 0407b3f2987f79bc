#!/usr/bin/env python3
"""Writes the parser fuzz target's seeds: each golden case behind the byte that picks the entry
rule of its folder (the target's order: compileUnit, blockEof, block, typeEof, typeList).

Usage: parser_seeds.py CASES_DIR OUTPUT_DIR
"""
import pathlib
import sys

RULES = ["compileUnit", "blockEof", "block", "typeEof", "typeList"]


def main():
    cases, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    output.mkdir(parents=True, exist_ok=True)
    for case in cases.glob("*/*.ox"):
        rule = bytes([RULES.index(case.parent.name)])
        (output / f"{case.parent.name}_{case.name}").write_bytes(rule + case.read_bytes())


if __name__ == "__main__":
    main()
