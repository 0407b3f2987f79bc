#!/usr/bin/env python3
"""orvex-highlight's editor sessions: keys typed at an offset (text, caret, rows, tooltip) and
the hover text with its scope marks, against goldens. Usage: orvex_editor_tool_test.py TOOL"""
import subprocess
import sys
import tempfile

SCRIPT = """class Bag { int count; int Mix(int a, float b) { return a; } }
class A
{
  void F()
  {
    Bag b = new Bag();
    b.Mix(1);
    
  }
}
"""

# (option, where: the byte offset after the first occurrence of the text, keys, expected lines)
CASES = [
    ("--type", "b.Mix(1);\n    ", "b.c{Tab}", "    b.count\n"),
    ("--type", "Mix(1", ",", "tooltip:\nint Bag.Mix(int a, float b)\n"),
    ("--type", "b.Mix(1);\n    ", "wh", "* while\tkeyword\n"),
    ("--type", "b.Mix(1);\n    ", "b.{Down}{Down}{Escape}", "    b.\n"),
    ("--hover", "b.Mix(1);\n    ", None, ""),
    # The use, then the declaration from its type to its initial value.
    ("--hover", "Bag();\n    ", None, "115 37 Var: Bag b 7VarNode -> Bag\nscope 92 109\nscope 115 116\n"),
]


def offset(text):
    return str(len(SCRIPT[: SCRIPT.index(text) + len(text)].encode()))


def main():
    tool = sys.argv[1]
    failures = 0
    with tempfile.NamedTemporaryFile("w", suffix=".ox") as script:
        script.write(SCRIPT)
        script.flush()
        for option, where, keys, expected in CASES:
            arguments = [option, offset(where)] + ([keys] if keys is not None else [])
            run = subprocess.run([tool] + arguments + [script.name], capture_output=True, text=True)
            # A hover prints its text and marks alone; a session holds the expected lines.
            found = run.stdout == expected + "\n" if option == "--hover" and not expected else expected in run.stdout
            if run.returncode != 0 or not found:
                failures += 1
                print(f"{arguments}: got\n{run.stdout}{run.stderr}")
    sys.exit(1 if failures else 0)


main()
