#!/usr/bin/env python3
"""orvex-highlight against its goldens, and its byte ranges against Python's UTF-8 encoding.

Usage: orvex_highlight_test.py ORVEX_HIGHLIGHT ORVEX_TOKENS GOLDEN_DIR

Each NAME.ox of GOLDEN_DIR is coloured and compared with NAME.runs. Then a generated corpus
of code with two-, three- and four-byte characters in comments, strings and characters is
coloured: every token's run (orvex-tokens gives its character range) must start at the byte
len(text[:start].encode()) and end one byte after where its last character begins.
"""
import pathlib
import random
import re
import subprocess
import sys
import tempfile

TOKEN = re.compile(r"^\[@(\d+),(\d+):(-?\d+)=")


def run(tool, path):
    done = subprocess.run([tool, str(path)], capture_output=True, timeout=60)
    if done.returncode != 0:
        raise SystemExit(f"{tool} {path} exited {done.returncode}: {done.stderr.decode(errors='replace')}")
    return done.stdout.decode()


def check_goldens(highlight, golden_dir):
    failures = 0
    for source in sorted(golden_dir.glob("*.ox")):
        expected = source.with_suffix(".runs").read_text()
        actual = run(highlight, source)
        if actual != expected:
            print(f"FAIL {source.name}:\n--- expected\n{expected}--- actual\n{actual}")
            failures += 1
    return failures


WIDE = ["\u00e9", "\u00df", "\u20ac", "\u4e2d", "\u2713", "\U0001f600", "\U0001d11e"]
PIECES = ["int a = 1;", "a = a + 22;", "string s = \"{w}{w}\";", "// {w} note {w}\n", "/* {w} */",
          "char c = '{w}';", "float f = 1.5;", "if a > 2 {{ a = 0; }}", "return a;"]


def corpus(count):
    rng = random.Random(98)
    for _ in range(count):
        body = " ".join(rng.choice(PIECES).format(w=rng.choice(WIDE)) for _ in range(rng.randint(1, 12)))
        yield "class C\n{\n  int F()\n  {\n" + body + "\n  }\n}\n"


def check_bytes(highlight, tokens_tool):
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "mixed.ox"
        for text in corpus(20):
            path.write_bytes(text.encode())
            runs = [line.split() for line in run(highlight, path).splitlines() if not line.startswith("!")]
            tokens = [TOKEN.match(line).groups() for line in run(tokens_tool, path).splitlines() if TOKEN.match(line)]
            for index, start, stop in tokens:
                start, stop = int(start), int(stop)
                if stop < start:
                    continue
                want = (len(text[:start].encode()), len(text[:stop].encode()) + 1)
                got = (int(runs[int(index)][0]), int(runs[int(index)][1]))
                if got != want:
                    print(f"FAIL token {index} of {text!r}: {got} != {want}")
                    failures += 1
    return failures


def main():
    highlight, tokens_tool, golden_dir = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    failures = check_goldens(highlight, golden_dir) + check_bytes(highlight, tokens_tool)
    print("failures:", failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
