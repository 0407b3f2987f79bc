#!/usr/bin/env python3
"""Parses the parser's golden cases (one folder per entry rule) and further files (with
compileUnit) with orvex-parse and with the Java twin of the same grammars, each in one process,
and fails where a tree differs. The syntax-error messages are not compared: the Java runtime
words the expected-token sets otherwise.

Usage: parse_twin_test.py ORVEX_PARSE CLASSPATH CASES_DIR FILE...
"""
import pathlib
import subprocess
import sys


def arguments(cases_dir, files):
    """--rule RULE FILE... for every rule folder, then the plain files under compileUnit."""
    args, order = [], []
    for folder in sorted(p for p in pathlib.Path(cases_dir).iterdir() if p.is_dir()):
        cases = sorted(str(p) for p in folder.glob("*.ox"))
        args += ["--rule", folder.name, *cases]
        order += cases
    args += ["--rule", "compileUnit", *files]
    return args, order + list(files)


def main():
    tool, classpath, cases_dir, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    args, order = arguments(cases_dir, files)
    java = subprocess.run(["java", "-cp", classpath, "ParseTwin", *args], capture_output=True, text=True, check=True)
    ours = subprocess.run([tool, *args], capture_output=True, text=True)
    if ours.returncode != 0:
        raise SystemExit(f"orvex-parse failed with {ours.returncode}: {ours.stderr}")
    # orvex-parse follows each tree with its error count.
    our_trees = ours.stdout.splitlines()[0::2]
    java_trees = java.stdout.splitlines()
    if len(our_trees) != len(order) or len(java_trees) != len(order):
        raise SystemExit(f"{len(our_trees)} C++ and {len(java_trees)} Java trees for {len(order)} files")
    failed = 0
    for name, got, expected in zip(order, our_trees, java_trees):
        if got != expected:
            first = next(i for i in range(min(len(got), len(expected)) + 1)
                         if i == len(got) or i == len(expected) or got[i] != expected[i])
            print(f"{name}: trees differ at character {first}:\n  C++:  ...{got[max(0, first - 60):first + 60]}\n"
                  f"  Java: ...{expected[max(0, first - 60):first + 60]}")
            failed += 1
    print(f"{len(order)} files parsed in C++ and Java: {failed} differences")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
