#!/usr/bin/env python3
"""Lexes the whole corpus with orvex-tokens and with the Java twin of the same grammar, run by
ANTLR's TestRig in one JVM (each in one process), and fails where the tokens of a file or the
recognition errors differ.

Usage: java_twin_test.py ORVEX_TOKENS CLASSPATH FILE...
"""
import re
import subprocess
import sys

EOF_LINE = re.compile(r"^\[@\d+,\d+:-?\d+='<EOF>',<EOF>,\d+:\d+\]$")


def split_dumps(stdout):
    """One dump per file: each ends with its end-of-file token."""
    dumps, current = [], []
    for line in stdout.splitlines():
        current.append(line)
        if EOF_LINE.match(line):
            dumps.append(current)
            current = []
    return dumps


def java_errors(stderr, files):
    """TestRig names each file on stderr before its errors; orvex-tokens only prints errors."""
    return [line for line in stderr.splitlines() if line not in files]


def main():
    tool, classpath, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    java = subprocess.run(["java", "-cp", classpath, "org.antlr.v4.gui.TestRig", "Orvex", "tokens", "-tokens",
                           "-encoding", "utf-8", *files], capture_output=True, text=True, check=True)
    ours = subprocess.run([tool, *files], capture_output=True, text=True)
    if ours.returncode != 0:
        raise SystemExit(f"orvex-tokens failed with {ours.returncode}: {ours.stderr}")
    failed = 0
    ours_dumps, java_dumps = split_dumps(ours.stdout), split_dumps(java.stdout)
    comparisons = list(zip(files, ours_dumps, java_dumps))
    comparisons.append(("errors of all files", ours.stderr.splitlines(), java_errors(java.stderr, set(files))))
    if len(ours_dumps) != len(files) or len(java_dumps) != len(files):
        raise SystemExit(f"{len(ours_dumps)} C++ and {len(java_dumps)} Java dumps for {len(files)} files")
    for what, got, expected in comparisons:
        if got != expected:
            first = next(i for i in range(max(len(got), len(expected)))
                         if i >= len(got) or i >= len(expected) or got[i] != expected[i])
            print(f"{what}: differ at line {first + 1}:\n"
                  f"  C++:  {got[first] if first < len(got) else '(end)'}\n"
                  f"  Java: {expected[first] if first < len(expected) else '(end)'}")
            failed += 1
    print(f"{len(files)} files lexed in C++ and Java: {failed} differences")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
