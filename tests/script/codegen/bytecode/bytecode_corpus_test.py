#!/usr/bin/env python3
"""The bytecode road on whole programs: each NAME.ox of the bytecode corpus (through
orvex-stream) prints NAME.run through `oxtree run --bytecode` (what the program prints; a
top-level block's result follows what it prints) and lists NAME.stackcode through
`oxtree stackcode` where there is one; float literals come out as Python's struct packs them;
programs made here at sizes no hand writes (nested calls, many locals, many guarded values) run
to their results. With a third argument, an oxtree built without sanitisers, every corpus
program also runs under valgrind.

  bytecode_corpus_test.py OXTREE ORVEX_STREAM [PLAIN_OXTREE]
"""
import os
import re
import struct
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))
import corpus_tools  # noqa: E402

CORPUS = os.path.join(HERE, "..", "..", "corpus", "bytecode")
OXTREE, ORVEX_STREAM = sys.argv[1:3]
PLAIN_OXTREE = sys.argv[3] if len(sys.argv) > 3 else None
corpus_files = corpus_tools.Corpus(CORPUS, OXTREE, ORVEX_STREAM)
read = corpus_files.read


def run(*command, data=None):
    return subprocess.run(command, input=data, capture_output=True, timeout=600)


def stream_of(source):
    return corpus_files.source_stream(source.encode() if isinstance(source, str) else source)


def oxtree(*arguments, data, tool=OXTREE):
    result = run(tool, *arguments, "-", data=data)
    assert result.returncode == 0, (result.stdout.decode() + result.stderr.decode())[:3000]
    return result.stdout.decode()


def corpus():
    return sorted(name[:-3] for name in os.listdir(CORPUS) if name.endswith(".ox"))


class Corpus(unittest.TestCase):
    def test_programs_print_their_goldens(self):
        names = [name for name in corpus() if os.path.exists(os.path.join(CORPUS, name + ".run"))]
        self.assertTrue(names)
        for name in names:
            with self.subTest(name):
                self.assertEqual(oxtree("run", "--bytecode", data=stream_of(read(name + ".ox"))),
                                 read(name + ".run").decode())

    def test_stack_code_matches_its_goldens(self):
        names = [name for name in corpus() if os.path.exists(os.path.join(CORPUS, name + ".stackcode"))]
        self.assertTrue(names)
        for name in names:
            with self.subTest(name):
                self.assertEqual(oxtree("stackcode", data=stream_of(read(name + ".ox"))),
                                 read(name + ".stackcode").decode())

    @unittest.skipUnless(PLAIN_OXTREE, "no oxtree without sanitisers given")
    def test_programs_run_clean_under_valgrind(self):
        for name in corpus():
            if not os.path.exists(os.path.join(CORPUS, name + ".run")):
                continue
            with self.subTest(name):
                result = run("valgrind", "-q", "--error-exitcode=1", "--leak-check=full", "--errors-for-leak-kinds=definite",
                             PLAIN_OXTREE, "run", "--bytecode", "-", data=stream_of(read(name + ".ox")))
                self.assertEqual(result.returncode, 0, result.stderr.decode()[:3000])
                self.assertEqual(result.stdout.decode(), read(name + ".run").decode())


def float_bits(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


class Literals(unittest.TestCase):
    def test_float_bits_are_the_nearest_single(self):
        values = [3, 16777217, 0, -7, 123456789]
        body = "".join(f"float f{index} = {value}; " for index, value in enumerate(values) if value >= 0)
        body += "float negative = -7; float big = 123456789;"
        listing = oxtree("stackcode", data=stream_of("class F { static void M() { " + body + " } }"))
        bits = [int(match, 16) for match in re.findall(r"^sBits (0x[0-9a-f]+)$", listing, re.M)]
        self.assertIn(float_bits(3.0), bits)
        self.assertIn(0x40400000, bits)
        self.assertIn(float_bits(16777217.0), bits)
        self.assertEqual(float_bits(16777217.0), 0x4B800000)
        self.assertIn(float_bits(123456789.0), bits)


def program(main_body, members=""):
    return "class Item { int value; Item(int v) { value = v; } }\n" \
           f"class P {{ {members} static int Main() {{ {main_body} return 0; }} }}\n"


class BadInput(unittest.TestCase):
    def runs(self, source):
        return oxtree("run", "--bytecode", data=stream_of(source))

    def test_deeply_nested_calls(self):
        # Source text nests at most 100 levels; the generator's own test takes 1,000.
        depth = 90
        call = "1"
        for _ in range(depth):
            call = f"Next({call})"
        self.assertEqual(self.runs(program(f"print({call});", "static int Next(int n) { return n + 1; }")),
                         f"{depth + 1}\n")

    def test_ten_thousand_locals(self):
        # A stored block holds at most 255 statements: 50 nested blocks of 200 locals each.
        count, group = 10000, 200
        body = ""
        for start in range(0, count, group):
            body += "if true { " + "".join(f"int v{index} = {index}; " for index in range(start, start + group))
        body += f"print(v0 + v{count - 1});" + " }" * (count // group)
        self.assertEqual(self.runs(program(body)), f"{count - 1}\n")

    def test_forty_guarded_values_release_only_what_they_made(self):
        picks = [index % 3 == 0 for index in range(40)]
        body = "".join(f"Item a{index} = {'true' if pick else 'false'} ? new Item({index}) : null; "
                       for index, pick in enumerate(picks))
        body += "Item zero = new Item(0); int sum = 0; " + "".join(f"sum += (a{index} ?? zero).value; " for index in range(40))
        body += "print(sum);"
        self.assertEqual(self.runs(program(body)), f"{sum(i for i, pick in enumerate(picks) if pick)}\n")

    def test_optional_call_on_null_skips_and_the_program_goes_on(self):
        source = "class Item { int value; void Show() { print(value); } }\n" \
                 "class P { static int Main() { Item none = null; none?.Show(); Item one = new Item(); " \
                 "one.value = 4; one?.Show(); return 1; } }\n"
        self.assertEqual(self.runs(source), "4\n")

    def test_a_failed_null_check_ends_only_its_entry(self):
        source = "class Item { int value; }\n" \
                 "class A { static int Main() { Item none = null; print(none.value); return 1; } }\n" \
                 "class B { static int Main() { print(2); return 2; } }\n"
        result = run(OXTREE, "run", "--bytecode", "-", data=stream_of(source))
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(result.stdout.decode(), "2\n")
        self.assertIn("nullcheck fail", result.stderr.decode())

    def test_an_array_of_negative_length_fails_its_call(self):
        source = "class A { static void Main() { int[] items = new int[](0 - 1); print(1); } }\n" \
                 "class B { static void Main() { print(2); } }\n"
        result = run(OXTREE, "run", "--bytecode", "-", data=stream_of(source))
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(result.stdout.decode(), "2\n")
        self.assertIn("an array of negative length", result.stderr.decode())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
