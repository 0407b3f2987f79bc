#!/usr/bin/env python3
"""Writes the ISO 639-2 language table of the movie player from Debian's iso-codes.

Usage: iso639_table.py ISO_639_2_JSON OUTPUT. Each row: English name, bibliographic code,
ISO 639-1 code (empty when none), terminology code (empty when it is the bibliographic one).
"""
import json
import sys


def c_string(text):
    """A C string literal of the UTF-8 bytes; octal escapes, which never run into the next letter."""
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        out.append(char if 32 <= byte < 127 and char not in '"\\?' else "\\%03o" % byte)
    return '"' + "".join(out) + '"'


def main():
    source, output = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        entries = json.load(f)["639-2"]
    rows = []
    for entry in entries:
        terminology = entry["alpha_3"]
        bibliographic = entry.get("bibliographic", terminology)
        if bibliographic == terminology:
            terminology = ""
        fields = [entry["name"], bibliographic, entry.get("alpha_2", ""), terminology]
        rows.append("  {" + ", ".join(c_string(f) for f in fields) + "},\n")
    with open(output, "w", encoding="ascii") as f:
        f.write("// Generated from iso-codes' iso_639-2.json by sound/movie/iso639_table.py.\n")
        f.writelines(rows)


if __name__ == "__main__":
    main()
