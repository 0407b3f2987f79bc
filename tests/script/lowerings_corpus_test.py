#!/usr/bin/env python3
"""The lowering corpus: each program NAME.ox, after the embedded library's coroutine classes
(script/library/coroutines.ox), goes through orvex-stream and `oxtree lower` against
NAME.lower: the program with its coroutines and closures rewritten, the state-machine and
scope classes made, and the reports. Checked trees written back store the program as written:
they print as the source stream does and lower again to the same text. Stored trees that no
source text makes (a top-level block that suspends) end with a report.

run.out is what `oxtree frames` prints of run.ox compiled on the MIR road: each frame one
Resume of every coroutine still running, with its Current; from source and from the stored
trees alike.

  lowerings_corpus_test.py OXTREE ORVEX_STREAM
"""
import os
import re
import sys
import tempfile
import unittest

import corpus_tools
from corpus_tools import run

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus", "lowerings")
LIBRARY = os.path.join(HERE, "..", "..", "script", "library", "coroutines.ox")
sys.path.insert(0, os.path.join(HERE, "corpus", "functions"))
import programs  # noqa: E402
from programs import block, integer, node, ret  # noqa: E402

OXTREE, ORVEX_STREAM = sys.argv[1:3]
corpus_files = corpus_tools.Corpus(CORPUS, OXTREE, ORVEX_STREAM)
read, oxtree = corpus_files.read, corpus_files.oxtree


def program_stream(name, text=None):
    with open(LIBRARY, "rb") as library:
        return corpus_files.source_stream(library.read() + (read(name) if text is None else text))


def corpus():
    return sorted(name for name in os.listdir(CORPUS) if name.endswith(".ox"))


def lower_and_store(stream):
    with tempfile.NamedTemporaryFile(suffix=".oxt") as stored:
        lowered = oxtree("lower", "--stream", stored.name, data=stream)
        with open(stored.name, "rb") as written:
            return lowered, written.read()


class Corpus(unittest.TestCase):
    def test_lowered_programs_match_the_goldens(self):
        self.assertTrue(corpus())
        for name in corpus():
            with self.subTest(name):
                self.assertEqual(oxtree("lower", data=program_stream(name)), read(name[:-3] + ".lower").decode())

    def test_lowering_twice_in_one_stream_gives_new_names(self):
        lowered = oxtree("lower", data=program_stream("straight.ox"))
        machines = [line for line in lowered.splitlines() if line.startswith("== StateMachine")]
        self.assertEqual(len(machines), len(set(machines)))
        self.assertGreater(len(machines), 1)

    def test_stored_trees_print_as_written_and_lower_again_the_same(self):
        for name in ("closures.ox", "run.ox"):
            with self.subTest(name):
                stream = program_stream(name)
                lowered, stored = lower_and_store(stream)
                # Reports name lines of the printed input, which now holds the implicit members.
                self.assertEqual(REPORT_LINE.sub(r"\1 ", oxtree("lower", data=stored)), REPORT_LINE.sub(r"\1 ", lowered))
                printed = oxtree("print", data=stored)
                self.assertEqual(oxtree("print", data=lower_and_store(stored)[1]), printed)
                self.assertNotIn("StateMachine", printed)
                self.assertNotIn("ToString", printed)
                # The check adds the implicit members (empty ones may be written, as the
                # library's CoroutineVoid does) and the closures' inferred types; the bodies stay
                # as written.
                if name == "run.ox":
                    self.assertEqual(IMPLICIT_MEMBERS.sub("", printed), IMPLICIT_MEMBERS.sub("", oxtree("print", data=stream)))
                else:
                    self.assertEqual(printed.count("{ return "), oxtree("print", data=stream).count("{ return "))


    def test_coroutines_run_frame_by_frame(self):
        expected = read("run.out").decode()
        stream = program_stream("run.ox")
        self.assertEqual(oxtree("frames", "--log-level", "1", data=stream), expected)
        self.assertEqual(oxtree("frames", "--log-level", "1", data=lower_and_store(stream)[1]), expected)


class Frames(unittest.TestCase):
    """The frame driver's refusals: what it can't step ends with a reason, never a hang."""

    def frames(self, text, *options):
        return run(OXTREE, "frames", "--log-level", "1", *options, "-", data=program_stream("", text))

    def test_a_coroutine_that_never_ends_stops_at_the_limit(self):
        result = self.frames(b"class Endless { static void Main() { step(\"Ever\", Ever()); }\n"
                             b"  static Coroutine<int> Ever() { while true { yield return 1; } } }", "--limit", "5")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.decode().splitlines(), ["%d Ever 1" % frame for frame in range(1, 6)])
        self.assertIn("still running after 5 frames", result.stderr.decode())

    def test_a_stream_without_coroutines_or_with_a_bad_limit_is_refused(self):
        rows = [
            ("nothing stepped", b"class Plain { static void Main() { } }", (), "handed over no coroutine"),
            ("no Main", b"class Plain { }", (), "no static Main() to run"),
            ("limit", b"class Plain { }", ("--limit", "0"), "usage"),
        ]
        for label, text, options, message in rows:
            with self.subTest(label):
                result = self.frames(text, *options)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr.decode())


REPORT_LINE = re.compile(r"^([01]) -?\d+ ", re.M)
IMPLICIT_MEMBERS = re.compile(r"  (\w+)\(\)\n  \{\n  \}\n  ~\1\n  \{\n  \}\n")


class StoredOnly(unittest.TestCase):
    """Trees the source text can't make, written as streams."""

    def lower(self, records):
        return oxtree("lower", data=programs.stream(records)).split("== reports\n")[1]

    def test_a_top_level_block_that_suspends_is_refused(self):
        rows = [
            ("yield", ret(integer(1), yield_=1)),
            ("wait", node("FunctionCallNode", callee=node("VarNode", name=b"wait"),
                          arguments=[node("NullNode"), integer(1)])),
        ]
        for label, statement in rows:
            with self.subTest(label):
                reports = self.lower([block(statement)])
                self.assertIn("only functions of a class can suspend", reports)
                self.assertNotIn("StateMachine", oxtree("lower", data=programs.stream([block(statement)])))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
