#!/usr/bin/env python3
"""Stored action-part code read back with Python's base64 and zlib.

Usage: orvex_store_test.py ORVEX_STORE OXTREE FIXTURE_DIR

orvex-store compiles FIXTURE_DIR/action.ox into a game's block container and prints its code
field: "#", then base64 of a 4-byte little-endian length and a zlib stream of the data, which
starts with the byte 0xFF and the 32-bit format version (5: version 4 and the two fields it
dropped). A block that Python's zlib compresses from the same data reads back through oxtree's
loader to the same trees; after a syntax error the field keeps its old text.
"""
import base64
import struct
import subprocess
import sys
import zlib


def tool(arguments, stdin=None):
    done = subprocess.run(arguments, input=stdin, capture_output=True, timeout=60)
    if done.returncode != 0:
        raise SystemExit(f"{arguments} exited {done.returncode}: {done.stderr.decode(errors='replace')}")
    return done.stdout


def main():
    store, oxtree, fixtures = sys.argv[1:4]
    failures = []
    text = tool([store, "--block", "3", "--bool", f"{fixtures}/action.ox"]).decode().strip()
    if not text.startswith("#"):
        raise SystemExit(f"no stored code: {text!r}")
    block = base64.b64decode(text[1:])
    (length,) = struct.unpack("<I", block[:4])
    data = zlib.decompress(block[4:])
    if length != len(data):
        failures.append(f"length prefix {length} != {len(data)}")
    if data[:5] != b"\xff\x05\x00\x00\x00":
        failures.append(f"header {data[:5].hex()}")
    if len(block) - 4 > int(len(data) * 1.001) + 12:
        failures.append(f"{len(block) - 4} compressed bytes for {len(data)}")

    ours = tool([oxtree, "load", "--text", "-"], text.encode())
    python_text = "#" + base64.b64encode(struct.pack("<I", len(data)) + zlib.compress(data, 9)).decode()
    theirs = tool([oxtree, "load", "--text", "-"], python_text.encode())
    if ours != theirs or b"BlockNode" not in ours:
        failures.append(f"trees differ:\n{ours.decode()}\n---\n{theirs.decode()}")

    kept = tool([store, "--block", "3", "--code", "#OLD", f"{fixtures}/broken.ox"]).decode().strip()
    if kept != "#OLD":
        failures.append(f"after a syntax error the field holds {kept!r}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
