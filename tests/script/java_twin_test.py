#!/usr/bin/env python3
"""Lexes the whole corpus with orvex-tokens and with the Java twin of the same grammar, run by
ANTLR's TestRig in one JVM, and fails on the first file whose tokens or errors differ.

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


def split_errors(stderr, files):
    """TestRig names each file on stderr before that file's errors."""
    errors = {file: [] for file in files}
    current = None
    for line in stderr.splitlines():
        if line in errors:
            current = line
        elif current is not None:
            errors[current].append(line)
        else:
            raise SystemExit(f"unexpected TestRig output: {line}")
    return errors


def main():
    tool, classpath, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    java = subprocess.run(["java", "-cp", classpath, "org.antlr.v4.gui.TestRig", "Orvex", "tokens", "-tokens",
                           "-encoding", "utf-8", *files], capture_output=True, text=True, check=True)
    java_dumps = split_dumps(java.stdout)
    java_errors = split_errors(java.stderr, files) if len(files) > 1 else {files[0]: java.stderr.splitlines()}
    if len(java_dumps) != len(files):
        raise SystemExit(f"TestRig printed {len(java_dumps)} dumps for {len(files)} files")
    failed = 0
    for file, java_dump in zip(files, java_dumps):
        ours = subprocess.run([tool, file], capture_output=True, text=True)
        if ours.returncode != 0:
            print(f"{file}: orvex-tokens failed with {ours.returncode}: {ours.stderr}")
            failed += 1
            continue
        for kind, got, expected in (("tokens", ours.stdout.splitlines(), java_dump),
                                    ("errors", ours.stderr.splitlines(), java_errors[file])):
            if got != expected:
                first = next(i for i in range(max(len(got), len(expected)))
                             if i >= len(got) or i >= len(expected) or got[i] != expected[i])
                print(f"{file}: {kind} differ at line {first + 1}:\n"
                      f"  C++:  {got[first] if first < len(got) else '(end)'}\n"
                      f"  Java: {expected[first] if first < len(expected) else '(end)'}")
                failed += 1
    print(f"{len(files) - failed} of {len(files)} files lex alike in C++ and Java")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
