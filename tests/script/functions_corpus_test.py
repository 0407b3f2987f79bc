#!/usr/bin/env python3
"""The function corpus: each program's stream (written by tree_format.py from programs.py) is
checked and printed by oxtree against its goldens, the printed text parses again as Orvex,
and trees nested past the stream's depth limit are refused with a message, not a crash.

  functions_corpus_test.py OXTREE ORVEX_PARSE
"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus", "functions")
sys.path.insert(0, CORPUS)
import programs  # noqa: E402

OXTREE, ORVEX_PARSE = sys.argv[1], sys.argv[2]
WRAPPERS = {"class": ("class Corpus {\n", "}\n"), "interface": ("interface Corpus {\n", "}\n"), "block": ("", "")}


def run(*command, data=None):
    return subprocess.run(command, input=data, capture_output=True, timeout=120)


def read(name):
    with open(os.path.join(CORPUS, name), "rb") as source:
        return source.read()


class Corpus(unittest.TestCase):
    def test_streams_are_what_the_programs_write(self):
        for name, (_, records) in programs.PROGRAMS.items():
            with self.subTest(name):
                self.assertEqual(read(name + ".oxt"), programs.stream(records))

    def test_check_reports_match_the_goldens(self):
        for name in programs.PROGRAMS:
            with self.subTest(name):
                result = run(OXTREE, "check", os.path.join(CORPUS, name + ".oxt"))
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                self.assertEqual(result.stderr, b"")
                self.assertEqual(result.stdout.decode(), read(name + ".check").decode())

    def test_printed_programs_parse_again_and_print_the_same(self):
        for name, (rule, _) in programs.PROGRAMS.items():
            with self.subTest(name):
                stream = os.path.join(CORPUS, name + ".oxt")
                printed = run(OXTREE, "print", stream)
                self.assertEqual(printed.returncode, 0, printed.stderr.decode())
                self.assertEqual(printed.stdout, read(name + ".ox"))
                self.assertEqual(run(OXTREE, "print", stream).stdout, printed.stdout)
                before, after = WRAPPERS[rule]
                with tempfile.NamedTemporaryFile(suffix=".ox") as text:
                    text.write(before.encode() + printed.stdout + after.encode())
                    text.flush()
                    arguments = ["--rule", "blockEof"] if rule == "block" else []
                    parsed = run(ORVEX_PARSE, *arguments, text.name)
                self.assertEqual(parsed.returncode, 0, parsed.stderr.decode())
                self.assertIn(b"syntax errors: 0", parsed.stdout, parsed.stderr.decode())


def nested(depth):
    inner = programs.block(programs.local(programs.T("int"), "deep", programs.integer(1)))
    for _ in range(depth):
        inner = programs.block(inner)
    return programs.stream([programs.function(programs.T("void"), "Deep", [], inner)])


class Nesting(unittest.TestCase):
    def test_nesting_within_the_limit_is_checked_and_printed(self):
        data = nested(1500)
        for command in ("check", "print"):
            result = run(OXTREE, command, "-", data=data)
            self.assertEqual(result.returncode, 0, result.stderr.decode()[:2000])
        self.assertIn(b"  int deep = 1;\n", result.stdout)

    def test_ten_thousand_nested_blocks_are_refused_with_a_message(self):
        data = nested(10000)
        for command in ("check", "print"):
            result = run(OXTREE, command, "-", data=data)
            self.assertEqual(result.returncode, 1)
            self.assertTrue(result.stderr.startswith(b"oxtree: "), result.stderr[:2000])
            self.assertNotIn(b"Sanitizer", result.stderr)


if __name__ == "__main__":
    sys.setrecursionlimit(100000)
    unittest.main(argv=sys.argv[:1])
