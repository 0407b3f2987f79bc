#!/usr/bin/env python3
"""The class corpus: each program (NAME.ox through orvex-stream, or a stream's text dump
NAME.dump through oxtree store, for what source text cannot say) is checked by oxtree against
NAME.check, resolved against NAME.resolve where there is one (NAME.source.resolve in a source
compile's phase order), its virtual tables against NAME.vtable where there is one, and printed back as text that parses again and prints the same
(the .ox programs: a dump holds what no source text can).
Bad input ends with a report, not a crash or a hang.

  classes_corpus_test.py OXTREE ORVEX_STREAM ORVEX_PARSE
"""
import functools
import os
import sys
import tempfile
import unittest

import corpus_tools
from corpus_tools import run

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus", "classes")
OXTREE, ORVEX_STREAM, ORVEX_PARSE = sys.argv[1], sys.argv[2], sys.argv[3]
# Printed as the language prints them, not as source: initialiser blocks as "{ ...}",
# anonymous classes and auto-properties without text, type tests as declarations.
SHORTENED_PRINTS = {"construction.ox", "properties.ox", "typetests.ox"}


corpus_files = corpus_tools.Corpus(CORPUS, OXTREE, ORVEX_STREAM)
read, source_stream, oxtree = corpus_files.read, corpus_files.source_stream, corpus_files.oxtree


def programs():
    return sorted(name for name in os.listdir(CORPUS) if name.endswith((".ox", ".dump")))


# Each program's stream serves the check, resolve, vtable and print tests.
@functools.lru_cache(maxsize=None)
def stream_of(name):
    if name.endswith(".ox"):
        return source_stream(read(name))
    made = run(OXTREE, "store", os.path.join(CORPUS, name))
    assert made.returncode == 0, made.stderr.decode()
    return made.stdout


class Corpus(unittest.TestCase):
    def test_check_reports_match_the_goldens(self):
        for name in programs():
            with self.subTest(name):
                golden = os.path.splitext(name)[0] + ".check"
                self.assertEqual(oxtree("check", data=stream_of(name)), read(golden).decode())

    def test_resolution_matches_the_goldens(self):
        goldens = [name for name in os.listdir(CORPUS) if name.endswith(".resolve")]
        self.assertTrue(goldens)
        for golden in sorted(goldens):
            with self.subTest(golden):
                base, source = golden[: -len(".resolve")], []
                if base.endswith(".source"):
                    base, source = base[: -len(".source")], ["--source"]
                self.assertEqual(oxtree("resolve", *source, data=stream_of(base + ".ox")), read(golden).decode())

    def test_virtual_tables_match_the_goldens(self):
        goldens = sorted(name for name in os.listdir(CORPUS) if name.endswith(".vtable"))
        self.assertTrue(goldens)
        for golden in goldens:
            with self.subTest(golden):
                program = golden[: -len(".vtable")] + ".ox"
                self.assertEqual(oxtree("vtable", data=stream_of(program)), read(golden).decode())

    def test_printed_programs_parse_again_and_print_the_same(self):
        for name in programs():
            if not name.endswith(".ox") or name in SHORTENED_PRINTS:
                continue
            with self.subTest(name):
                printed = oxtree("print", data=stream_of(name)).encode()
                with tempfile.NamedTemporaryFile(suffix=".ox") as text:
                    text.write(printed)
                    text.flush()
                    parsed = run(ORVEX_PARSE, text.name)
                self.assertIn(b"syntax errors: 0", parsed.stdout, parsed.stdout.decode()[-2000:])
                self.assertEqual(oxtree("print", data=source_stream(printed)), printed.decode())


class BadInput(unittest.TestCase):
    def test_three_hundred_nested_generic_arguments_resolve(self):
        # Deeper than the parser nests: the field's type is written into the stream's dump.
        dump = oxtree("load", data=source_stream(b"class Box<T> { T value; }\nclass Deep { int deep; }\n"))
        stored, nested = '(5 [] "" 0)', "int"
        for _ in range(300):
            stored, nested = '(12 [' + stored + '] "Box" 0)', "Box<" + nested + ">"
        self.assertEqual(dump.count('type (5 [] "" 0)\n      name "deep"'), 1)
        dump = dump.replace('type (5 [] "" 0)\n      name "deep"', "type " + stored + '\n      name "deep"')
        data = run(OXTREE, "store", "-", data=dump.encode()).stdout
        self.assertEqual(oxtree("check", data=data), "")
        resolved = oxtree("resolve", data=data)
        self.assertIn("class " + nested + " local\n", resolved)
        self.assertEqual(resolved.count("class Box<"), 300)

    def test_a_generic_growing_without_end_is_refused(self):
        data = source_stream(b"class Grow<T> { Grow<Grow<T>> next; }\nclass Use { Grow<int> start; }\n")
        reports = oxtree("check", data=data)
        self.assertIn("generic instances nested too deeply", reports)

    def test_an_array_of_a_ref_element_gets_its_own_class(self):
        dump = oxtree("load", data=source_stream(b"class Item { }\nclass Holder { Item[] items; Item[] plain; }\n"))
        written = 'type (14 [(12 [] "Item" 0)] "" 0)\n      name "items"'
        self.assertEqual(dump.count(written), 1)
        dump = dump.replace(written, written.replace('"Item" 0', '"Item" 1'))
        data = run(OXTREE, "store", "-", data=dump.encode()).stdout
        self.assertEqual(oxtree("check", data=data), "")
        resolved = oxtree("resolve", data=data)
        self.assertIn("class ref Item[] library\n", resolved)
        self.assertIn("class Item[] library\n", resolved)

if __name__ == "__main__":
    sys.setrecursionlimit(100000)
    unittest.main(argv=sys.argv[:1])
