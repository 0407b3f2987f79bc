#!/usr/bin/env python3
"""Names, member accesses, calls and operators from source text: the module text oxtree mir
lists for each case, and what oxtree run prints (failing checks with their reports); engine
fields, object texts and Math over a game's registered engine types.

  access_calls_test.py OXTREE ORVEX_STREAM GAME
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
OXTREE, ORVEX_STREAM, GAME = sys.argv[1], sys.argv[2], sys.argv[3]


def stream(name):
    made = subprocess.run([ORVEX_STREAM, os.path.join(HERE, name)], capture_output=True, timeout=60)
    assert made.returncode == 0, made.stderr.decode()
    return made.stdout


def oxtree(*arguments, data):
    return subprocess.run([OXTREE, *arguments], input=data, capture_output=True, timeout=120)


def function(text, name):
    """The lines of one function's body in the module text."""
    return text.split("func %s" % name, 1)[1].split("endfunc", 1)[0].splitlines()[1:]


def program(body, members=""):
    """A class with a static Main running the body, after a class Target with a method."""
    return ("class Target {\n  int n;\n  void Hello() { Print(5); }\n}\n"
            "class Case {\n  static int[] items;\n%s\n  static void Main() {\n%s\n  }\n}\n" % (members, body))


def stream_text(source):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "case.ox")
        with open(path, "w", encoding="utf-8") as file:
            file.write(source)
        made = subprocess.run([ORVEX_STREAM, path], capture_output=True, timeout=60)
    assert made.returncode == 0, made.stderr.decode()
    return made.stdout


class Operators(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = stream("operators.ox")
        listed = oxtree("mir", data=cls.data)
        assert listed.returncode == 0, listed.stderr.decode()
        cls.main = function(listed.stdout.decode(), "Operators::Main()()")
        cls.ran = oxtree("run", "--log-level", "0", data=cls.data)

    def lines_between(self, first, last):
        text = "\n".join(self.main)
        return text[text.index(first):text.index(last)]

    def test_it_prints_its_golden(self):
        self.assertEqual(self.ran.returncode, 0, self.ran.stderr.decode())
        with open(os.path.join(HERE, "operators.out"), encoding="utf-8") as file:
            self.assertEqual(self.ran.stdout.decode(), file.read())

    def test_and_as_a_value_is_made_in_tmpAND_from_direct_branches(self):
        both = self.lines_between("mov b_", "mov both_")
        self.assertRegex(both, r"blts L\d+, a_\d+, b_\d+")
        self.assertRegex(both, r"mov tmpAND_\d+, 1")
        self.assertRegex(both, r"mov tmpAND_\d+, 0")
        self.assertNotIn("lts tmp", both)

    def test_not_of_a_comparison_swaps_the_labels_without_xor(self):
        swapped = self.lines_between("mov both_", "mov swapped_")
        self.assertNotIn("xor", swapped)
        # a < b goes to the false label of the and: the one that makes 0.
        taken = re.search(r"blts (L\d+), a_\d+, b_\d+", swapped).group(1)
        made_zero = re.search(r"(L\d+):\n  mov tmpAND_\d+, 0", swapped).group(1)
        self.assertEqual(taken, made_zero)

    def test_a_register_variable_changes_in_place_and_a_field_by_load_add_store(self):
        text = "\n".join(self.main)
        self.assertRegex(text, r"adds a_(\d+), a_\1, c_\d+")
        self.assertRegex(text, r"mov (tmp_\d+), i32:\[(objvar_\d+)\]\n  mov c_\d+, 1\n  adds \1, \1, c_\d+\n"
                               r"  mov i32:\[\2\], \1")

    def test_a_double_remainder_is_one_fmod_of_one_call(self):
        self.assertEqual(sum("fmod" in line for line in self.main), 1)
        self.assertEqual(sum("Operators::F()" in line for line in self.main), 1)

    def test_a_ref_argument_is_spilled_and_reloaded_after_the_call(self):
        text = "\n".join(self.main)
        self.assertRegex(text, r"mov i32:\[fp_\d+\], a_(\d+)\n  add (stack_\d+), fp_\d+, 0\n"
                               r"  call proto_l, Operators::Bump\(ref int\), \2\n  mov a_\1, i32:\[fp_\d+\]")

    def test_an_int_literal_where_a_float_is_expected_is_a_float_immediate(self):
        self.assertIn("fmov g_", "\n".join(self.main))
        self.assertTrue(any(re.fullmatch(r"  fmov g_\d+, 0x1p\+1f", line) for line in self.main))
        self.assertFalse(any("i2f" in line for line in self.main))

    def test_a_struct_behind_a_property_is_written_back_through_its_setter(self):
        text = "\n".join(self.main)
        getter, setter = text.index("Holder::Pos_get()"), text.index("Holder::Pos_set(Spot)")
        self.assertLess(getter, setter)
        self.assertIn("mov i32:[ret_", text[getter:setter])


class Members(unittest.TestCase):
    def test_indexers_closures_and_enum_constants(self):
        data = stream("members.ox")
        ran = oxtree("run", "--log-level", "0", data=data)
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        with open(os.path.join(HERE, "members.out"), encoding="utf-8") as file:
            self.assertEqual(ran.stdout.decode(), file.read())
        main = "\n".join(function(oxtree("mir", data=data).stdout.decode(), "Members::Main()()"))
        # A closure's code is slot 2 of its table; the closure goes after the result.
        self.assertRegex(main, r"mov (vptr_\d+), i64:\[\1 \+ 16\]\n  mov c_\d+, 1\n  call protoipi, \1, funcret_\d+, plain_")
        self.assertRegex(main, r"mov c_(\d+), 7\n  mov s_\d+, c_\1")


class EngineFields(unittest.TestCase):
    """A game's engine types: the binding's accessors, object texts and Math."""

    @classmethod
    def setUpClass(cls):
        # In a folder of its own: the two-road corpus of this folder's programs has no game.
        cls.data = stream(os.path.join("game", "engine_fields.ox"))
        listed = oxtree("mir", "--game", GAME, data=cls.data)
        assert listed.returncode == 0, listed.stderr.decode()
        cls.main = "\n".join(function(listed.stdout.decode(), "EngineFields::Main()()"))
        cls.ran = oxtree("run", "--log-level", "0", "--game", GAME, data=cls.data)

    def test_it_prints_its_golden(self):
        self.assertEqual(self.ran.returncode, 0, self.ran.stderr.decode())
        with open(os.path.join(HERE, "game", "engine_fields.out"), encoding="utf-8") as file:
            self.assertEqual(self.ran.stdout.decode(), file.read())

    def test_a_struct_field_changed_by_its_method_goes_back_through_the_setter(self):
        # Getter into a block, SetPath on that block, then the setter given the same block.
        found = re.search(r"call proto\w*, \d+, (ret_\d+), (first_\d+), 236\n"
                          r"(?:.*\n)*?  call proto\w*, sprite::SetPath\(string\), \1, \w+_\d+\n"
                          r"(?:.*\n)*?  call proto\w*, \d+, \2, 236, \1\n", self.main + "\n")
        self.assertTrue(found, self.main)

    def test_math_round_calls_round_for_a_double_and_roundf_for_a_float(self):
        self.assertEqual(len(re.findall(r"call protodd, Math::Round\(double\), ", self.main)), 2)
        self.assertEqual(len(re.findall(r"call protoff, Math::Round\(float\), ", self.main)), 2)


class Failures(unittest.TestCase):
    """Each case ends its run's Main with the check's report."""

    def run_case(self, body, members=""):
        ran = oxtree("run", "--log-level", "0", data=stream_text(program(body, members)))
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        return ran.stdout.decode(), ran.stderr.decode()

    def test_bad_indices_fail_the_range_check(self):
        for name, body in [
            ("minus one", "items = new int[](2);\n    Print(items[-1]);"),
            ("count", "items = new int[](2);\n    Print(items[items.Len]);"),
            ("empty", "items = new int[](0);\n    Print(items[0]);"),
        ]:
            with self.subTest(name):
                printed, log = self.run_case(body.replace("-1", "0 - 1") + "\n    Print(1);")
                self.assertIn("rangecheck fail", log)
                self.assertEqual(printed, "")

    def test_a_null_receiver_fails_before_the_call(self):
        printed, log = self.run_case("Target none;\n    none.Hello();\n    Print(1);")
        self.assertIn("nullcheck fail", log)
        self.assertNotIn("5", printed)

    def test_a_null_closure_fails_the_null_check(self):
        printed, log = self.run_case("Func<void> f;\n    f();\n    Print(1);")
        self.assertIn("nullcheck fail", log)
        self.assertEqual(printed, "")

    def test_text_of_a_null_object_is_asked_without_a_null_check(self):
        listed = oxtree("mir", data=stream_text(program("Target none;\n    none.ToString();")))
        self.assertEqual(listed.returncode, 0, listed.stderr.decode())
        main = "\n".join(function(listed.stdout.decode(), "Case::Main()()"))
        self.assertIn("object::ToString()", main)
        self.assertNotIn("nullcheck_fail", main)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
