#!/usr/bin/env python3
"""The expression corpus: each program NAME.ox (through orvex-stream) is checked by oxtree
against NAME.check and its names, member accesses and calls dumped with what they were bound
to against NAME.names. Broken stored calls, overload sets and chains end with a report or
nothing, never a crash.

  expressions_corpus_test.py OXTREE ORVEX_STREAM
"""
import os
import sys
import unittest

import corpus_tools
from corpus_tools import run

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus", "expressions")
sys.path.insert(0, os.path.join(HERE, "corpus", "functions"))
import programs  # noqa: E402
OXTREE, ORVEX_STREAM = sys.argv[1], sys.argv[2]


corpus_files = corpus_tools.Corpus(CORPUS, OXTREE, ORVEX_STREAM)
read, source_stream, oxtree = corpus_files.read, corpus_files.source_stream, corpus_files.oxtree


def edited(source, old, new, count=1):
    """The program's stream with its text dump edited: what no source text can say."""
    dump = oxtree("load", data=source_stream(source))
    assert dump.count(old) == count, dump
    return run(OXTREE, "store", "-", data=dump.replace(old, new).encode()).stdout


class Corpus(unittest.TestCase):
    def test_checks_and_bindings_match_the_goldens(self):
        programs = sorted(name[:-3] for name in os.listdir(CORPUS) if name.endswith(".ox"))
        self.assertTrue(programs)
        for name in programs:
            with self.subTest(name):
                stream = source_stream(read(name + ".ox"))
                self.assertEqual(oxtree("check", data=stream), read(name + ".check").decode())
                self.assertEqual(oxtree("dump", "--resolved", data=stream), read(name + ".names").decode())


CALL = b"class Plain\n{\n  int Two(int a, int b) { return a; }\n  int Call() { return Two(1, 2); }\n}\n"


class BadInput(unittest.TestCase):
    def test_a_stored_call_without_callee_fails_without_a_message(self):
        data = edited(CALL, '              callee VarNode\n                name "Two"\n                writtenRef 0\n',
                      "              callee -\n")
        self.assertEqual(oxtree("check", data=data), "")
        self.assertEqual(oxtree("dump", "--resolved", data=data), "5 a -> parameter 1 int\n")

    def test_an_empty_argument_entry_fails_without_a_message(self):
        data = edited(CALL, "                item IntNode\n                  value 2\n", "                item -\n")
        self.assertEqual(oxtree("check", data=data), "")

    def test_an_empty_overload_set_as_callee_matches_nothing(self):
        data = edited(CALL, '              callee VarNode\n                name "Two"\n                writtenRef 0\n',
                      "              callee OverloadNode\n                overloads [0]\n")
        self.assertEqual(oxtree("check", data=data), "1 9 no overloaded function matches arguments\n")

    @staticmethod
    def chain(depth):
        access = programs.node("VarNode", name=b"links")
        for _ in range(depth):
            access = programs.node("IndexNode", object=access, isMemberAccess=1,
                                   selector=programs.node("StringNode", text=b"Len"))
        body = programs.block(programs.ret(access))
        return programs.stream([programs.function(programs.T("int"), "Walk", [(programs.T("int"), "links")], body)])

    def test_a_member_chain_deeper_than_the_stream_allows_is_refused(self):
        result = run(OXTREE, "check", "-", data=self.chain(10000))
        self.assertEqual(result.returncode, 1, result.stderr[:2000])
        self.assertTrue(result.stderr.startswith(b"oxtree: "), result.stderr[:2000])
        self.assertNotIn(b"Sanitizer", result.stderr)

    def test_a_member_chain_within_the_stream_limit_reports_once(self):
        # int has no Len: the innermost access fails, and the ones around it say nothing more.
        self.assertEqual(oxtree("check", data=self.chain(1990)), "1 3 int has no field Len\n")


if __name__ == "__main__":
    sys.setrecursionlimit(100000)
    unittest.main(argv=sys.argv[:1])
