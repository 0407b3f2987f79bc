#!/usr/bin/env python3
"""Programs from source text through orvex-stream, compiled by oxtree mir and run by oxtree run:
the module listing names functions, arguments and prototypes by the calling convention, and
each program prints its golden (NAME.ox against NAME.out) with nothing left behind, the
sanitised tool's leak check included. A failing run-time check ends the running call with its
report, and the calls after it still run.

  codegen_run_test.py OXTREE ORVEX_STREAM
"""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
OXTREE, ORVEX_STREAM = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.dirname(HERE))
import tree_format  # noqa: E402


def stream(name):
    made = subprocess.run([ORVEX_STREAM, os.path.join(HERE, name)], capture_output=True, timeout=60)
    assert made.returncode == 0, made.stderr.decode()
    return made.stdout


def with_int(data, old, new):
    """The stream with each int literal old made new (source text has no negative literal)."""
    header, version, records = tree_format.read_stream(data)

    def walk(value):
        if isinstance(value, dict):
            if value.get("kind") == 11 and value.get("value") == old:
                value["value"] = new
            for each in value.values():
                walk(each)
        elif isinstance(value, list):
            for each in value:
                walk(each)

    walk(records)
    return tree_format.write_stream(header, version, records)


def oxtree(*arguments, data):
    return subprocess.run([OXTREE, *arguments], input=data, capture_output=True, timeout=120)


def golden(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as file:
        return file.read()


class ModuleListing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.listed = oxtree("mir", "--log-level", "3", data=stream("player.ox"))
        cls.text = cls.listed.stdout.decode()

    def test_it_compiles(self):
        self.assertEqual(self.listed.returncode, 0, self.listed.stderr.decode())
        self.assertIn("module M0", self.text)

    def test_the_calling_convention_names_functions_and_arguments(self):
        lines = self.text.splitlines()
        for line in [
            "func Player::Move(int,float)(p thisArg, i32 x, f y)",
            "func Player::.ctor()ccp(): p",
            "func Player::.ctor(int)ccp(i32 h): p",
            "func Player::.ctor(int)(p thisArg, i32 h): p",
            # A struct returned by value goes through the hidden result pointer, without a result.
            "func Player::Where()(p stackret)",
            "bss Player::__s 12",
            "proto proto_pi(p, i32)",
        ]:
            self.assertIn(line, lines)

    def test_a_prototype_is_made_once(self):
        self.assertEqual(self.text.count("proto proto_pi("), 1)

    def test_the_static_block_comes_before_the_static_constructor(self):
        self.assertLess(self.text.index("bss Player::__s"), self.text.index("func Player::.sctor()"))

    def test_generation_is_logged_at_level_3(self):
        log = self.listed.stderr.decode()
        for line in [" Player::.ctor(0)", " Player::.ctor(1)", " Player::.dtor()", " ::Move(2)"]:
            self.assertIn(line + "\n", log)

    def test_this_call_writes_no_header(self):
        constructor = self.text.split("func Player::.ctor()(p thisArg): p\n")[1].split("endfunc")[0]
        self.assertIn("Player::.ctor(int), ", constructor)
        self.assertNotIn("i64:[thisArg]", constructor)
        self.assertEqual(constructor.count("Player::Bump(int)"), 1)

    def test_the_destructor_calls_the_base_last_with_this_and_0(self):
        destructor = self.text.split("func Player::.dtor()(p thisArg)\n")[1].split("endfunc")[0].splitlines()
        self.assertEqual(destructor[-2], "  call proto_pl, Base::.dtor(), thisArg, 0")


class Runs(unittest.TestCase):
    def test_programs_print_their_goldens(self):
        for name in ["player", "failures"]:
            with self.subTest(name):
                ran = oxtree("run", "--log-level", "0", data=stream(name + ".ox"))
                self.assertEqual(ran.returncode, 0, ran.stderr.decode())
                self.assertEqual(ran.stdout.decode(), golden(name + ".out"))

    def test_a_dead_weak_field_reads_null_and_fails_its_call_only(self):
        ran = oxtree("run", "--log-level", "0", data=stream("failures.ox"))
        self.assertIn("nullcheck fail", ran.stderr.decode())
        # The static destructor after the failed Main still runs and releases what it holds.
        self.assertEqual(ran.stdout.decode().splitlines()[-1], "5")

    def test_indices_minus_1_and_count_fail_their_calls_with_the_script_stack(self):
        ran = oxtree("run", "--log-level", "0", data=with_int(stream("ranges.ox"), 999, -1))
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        # Index 2 ends the static constructor, -1 ends Main; the static destructor releases both.
        self.assertEqual(ran.stdout.decode(), "8\n7\n8\n")
        log = ran.stderr.decode()
        self.assertEqual(log.count("rangecheck fail"), 2)
        # Each frame by its function and the line of its statement in the printed program.
        self.assertIn("Item::Main+0x4 line 26+", log)
        self.assertIn("Item::Read+0x7 line 21+", log)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
