#!/usr/bin/env python3
"""The order of the completion list's rows: bytes compared after upper-casing ASCII letters, a
prefix first. Reads a file of rows as given (one a line), an empty line, and the rows as sorted;
prints "ok" when the sorted rows are the given ones in the model's order (rows equal but for
case in either order), else the first place they differ."""
import sys


def key(row):
    return row.upper()  # bytes.upper() maps ASCII a-z only


given, _, ordered = sys.stdin.buffer.read().partition(b"\n\n")
given = given.split(b"\n") if given else []
ordered = ordered.split(b"\n")[:-1] if ordered else []
if sorted(given) != sorted(ordered):
    print("the sorted rows are not the given ones")
    sys.exit(1)
expected = [key(row) for row in sorted(given, key=key)]
for n, row in enumerate(ordered):
    if key(row) != expected[n]:
        print(f"row {n}: {row!r} where the model has {expected[n]!r}")
        sys.exit(1)
print("ok")
