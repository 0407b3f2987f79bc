#!/usr/bin/env python3
"""The two roads of compiled Orvex on one corpus: every program prints through
`oxtree run --bytecode` exactly what `oxtree run` (the MIR road) prints, each road exiting
cleanly under the sanitised tool's checks. The corpus: the code-generation programs
(tests/script/codegen/*.ox, the run cases of access_calls_test.py), the bytecode corpus, the gcc
differential's random expressions and the counts model's random programs, both made by their
own tests' generators. A program one road can't run yet is in NOT_YET with the reason; it must
still differ, so the list shrinks as the roads grow.

  two_roads_test.py OXTREE ORVEX_STREAM [--generated N] [--valgrind PLAIN_OXTREE]

N sets how many programs each generator makes (default 5); with --valgrind, an oxtree built
without sanitisers, the bytecode road runs every program under valgrind as well.
"""
import argparse
import os
import random
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.dirname(HERE)
CODEGEN = os.path.join(SCRIPT, "codegen")
BYTECODE_CORPUS = os.path.join(SCRIPT, "corpus", "bytecode")

parser = argparse.ArgumentParser()
parser.add_argument("oxtree")
parser.add_argument("orvex_stream")
parser.add_argument("--generated", type=int, default=5)
parser.add_argument("--valgrind")
ARGUMENTS = parser.parse_args()

sys.path.insert(0, SCRIPT)
sys.path.insert(0, CODEGEN)
import corpus_tools  # noqa: E402

# The generators read their tools from the command line when they are loaded.
sys.argv = [sys.argv[0], ARGUMENTS.oxtree, ARGUMENTS.orvex_stream, "0"]
import access_calls_test  # noqa: E402
import counts_model_test  # noqa: E402
import gcc_differential_test  # noqa: E402

STATEMENTS_PER_GCC_PROGRAM = 100
FUNCTIONS_PER_COUNTS_PROGRAM = 20

# Program name -> why the two roads don't print the same yet.
NOT_YET = {}


def read(path):
    with open(path, "rb") as file:
        return file.read()


def corpus_sources():
    """Name and source text of every program."""
    programs = []
    for name in sorted(os.listdir(CODEGEN)):
        if name.endswith(".ox"):
            programs.append(("codegen/" + name[:-3], read(os.path.join(CODEGEN, name))))
    for name, body in access_calls_cases():
        programs.append(("access_calls/" + name, body.encode()))
    for name in sorted(os.listdir(BYTECODE_CORPUS)):
        # A program without its printed output is a listing only: it has no Main to run.
        if name.endswith(".ox") and os.path.exists(os.path.join(BYTECODE_CORPUS, name[:-3] + ".run")):
            programs.append(("bytecode/" + name[:-3], read(os.path.join(BYTECODE_CORPUS, name))))
    for index in range(ARGUMENTS.generated):
        orvex, _ = gcc_differential_test.programs(STATEMENTS_PER_GCC_PROGRAM, 200 + index)
        programs.append(("gcc/%d" % index, orvex.encode()))
    for index in range(ARGUMENTS.generated):
        programs.append(("counts/%d" % index, counts_program(300 + index).encode()))
    return programs


def access_calls_cases():
    """The run cases of access_calls_test's Failures, taken from its own methods by a run_case
    that records each program instead of running it."""
    recorded = []

    class Recording(access_calls_test.Failures):
        def run_case(self, body, members=""):
            recorded.append(access_calls_test.program(body, members))
            return "", "rangecheck fail nullcheck fail"

    suite = unittest.defaultTestLoader.loadTestsFromTestCase(Recording)
    suite.run(unittest.TestResult())
    return [("case%d" % index, source) for index, source in enumerate(recorded)]


def counts_program(seed):
    rng = random.Random(seed)
    heap = counts_model_test.Heap()
    body = []
    for index in range(FUNCTIONS_PER_COUNTS_PROGRAM):
        body += counts_model_test.make_program(rng, heap, index, rng.randint(4, 14))
    calls = " ".join("T%d();" % n for n in range(FUNCTIONS_PER_COUNTS_PROGRAM))
    return counts_model_test.CLASS_HEAD + "\n".join(body) + "\n  static void Main() { %s }\n}\n" % calls


def run_road(tool, stream, bytecode, wrapper=()):
    road = ["--bytecode"] if bytecode else []
    return corpus_tools.run(*wrapper, tool, "run", *road, "--log-level", "0", "-", data=stream)


class TwoRoads(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        files = corpus_tools.Corpus(HERE, ARGUMENTS.oxtree, ARGUMENTS.orvex_stream)
        cls.programs = [(name, files.source_stream(source)) for name, source in corpus_sources()]

    def test_the_corpus_is_found(self):
        names = [name for name, _ in self.programs]
        for family in ["codegen/", "access_calls/", "bytecode/", "gcc/", "counts/"]:
            self.assertTrue(any(name.startswith(family) for name in names), family)
        # Generated programs are listed for the default count; fewer may be asked for.
        fixed = [name for name in NOT_YET if not name.startswith(("gcc/", "counts/"))]
        self.assertEqual([name for name in fixed if name not in names], [])

    def test_both_roads_print_the_same(self):
        for name, stream in self.programs:
            with self.subTest(name):
                mir = run_road(ARGUMENTS.oxtree, stream, False)
                bytecode = run_road(ARGUMENTS.oxtree, stream, True)
                agree = mir.returncode == 0 and bytecode.returncode == 0 and mir.stdout == bytecode.stdout
                if name in NOT_YET:
                    self.assertFalse(agree, "%s now agrees: take it off NOT_YET" % name)
                    continue
                self.assertEqual(mir.returncode, 0, mir.stderr.decode()[-3000:])
                self.assertEqual(bytecode.returncode, 0, bytecode.stderr.decode()[-3000:])
                self.assertEqual(bytecode.stdout.decode(), mir.stdout.decode())

    @unittest.skipUnless(ARGUMENTS.valgrind, "no oxtree without sanitisers given")
    def test_the_bytecode_road_runs_clean_under_valgrind(self):
        wrapper = ["valgrind", "-q", "--error-exitcode=1", "--leak-check=full", "--errors-for-leak-kinds=definite"]
        self.assertTrue(os.path.exists(ARGUMENTS.valgrind), ARGUMENTS.valgrind + " is not built")
        for name, stream in self.programs:
            if name in NOT_YET:
                continue
            with self.subTest(name):
                mir = run_road(ARGUMENTS.valgrind, stream, False)
                bytecode = run_road(ARGUMENTS.valgrind, stream, True, wrapper)
                self.assertEqual(bytecode.returncode, 0, bytecode.stderr.decode()[-3000:])
                self.assertEqual(bytecode.stdout, mir.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
