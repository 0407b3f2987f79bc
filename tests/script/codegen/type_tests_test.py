#!/usr/bin/env python3
"""Type tests, casts, boxes and range values compiled from source and run: each program prints
its golden with nothing leaked (the sanitised tool's leak check); the module text shows what a
decided test, a box and a struct's copies cost; bad input fails the script call it is in.

  type_tests_test.py OXTREE ORVEX_STREAM
"""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from codegen_tools import Tools, function_text  # noqa: E402

TOOLS = Tools(sys.argv[1], sys.argv[2], "--log-level", "0")
stream_of, stream_text, oxtree = TOOLS.stream_of, TOOLS.stream_text, TOOLS.oxtree


class Runs(unittest.TestCase):
    def test_programs_print_their_goldens(self):
        for name in ["type_tests", "range_values"]:
            with self.subTest(name):
                ran = oxtree("run", data=stream_of(os.path.join(HERE, name + ".ox")))
                self.assertEqual(ran.returncode, 0, ran.stderr.decode())
                with open(os.path.join(HERE, name + ".out"), encoding="utf-8") as file:
                    self.assertEqual(ran.stdout.decode(), file.read())


SHAPES = ("class Base { long b; } class Derived : Base { }\n"
          "struct Pair { int a; int b; }\n")


class ModuleText(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        source = SHAPES + (
            "class Test {\n"
            "  static bool Up(Derived d) { return d is Base; }\n"
            "  static bool Down(Base b) { return b is Derived; }\n"
            "  static object Seven() { return 7 as object; }\n"
            "  static object Wrap(Pair p) { return p as object; }\n"
            "  static Pair Open(object o) { return o as Pair; }\n"
            "  static int Once(object o) { if o is int n { return n; } return 0; }\n"
            "}\n")
        listed = oxtree("mir", data=stream_text(source))
        assert listed.returncode == 0, listed.stderr.decode()
        cls.listing = listed.stdout.decode()

    def test_a_static_upcast_is_1_with_no_code(self):
        up = function_text(self.listing, "Test::Up")
        self.assertNotIn("call", up)
        self.assertNotIn("d,", up)
        self.assertIn("ret 1", up)
        self.assertIn("DynamicCastObject", function_text(self.listing, "Test::Down"))

    def test_a_boxed_int_holds_7_at_24_and_one_reference(self):
        seven = function_text(self.listing, "Test::Seven")
        box = re.search(r"call \w+, operator new, (box_\d+), 28\n", seven)
        self.assertIsNotNone(box, seven)
        name = box.group(1)
        self.assertIn(f"mov i64:[{name} + 8], 1\n", seven)
        value = re.search(r"mov (c_\d+), 7\n", seven)
        self.assertIsNotNone(value, seven)
        self.assertIn(f"mov i32:[{name} + 24], {value.group(1)}\n", seven)

    def test_a_struct_is_copied_into_its_box_and_out_of_it(self):
        # Pair is plain bytes: copied a word at a time into the new box, and out of the opened one.
        for name, made, source, target in (("Test::Wrap", "operator new", r"p", r"tmp_\d+"),
                                           ("Test::Open", "UnboxValue", r"payload_\d+", r"stackret")):
            text = function_text(self.listing, name).replace("\n  ", "\n")
            copy = re.search(r"mov (tmp_\d+), i64:\[%s\]\nmov i64:\[%s\], \1\n" % (source, target), text)
            self.assertIsNotNone(copy, text)
            self.assertLess(text.index(made), copy.start(), text)

    def test_x_is_int_n_reads_the_box_once(self):
        once = function_text(self.listing, "Test::Once")
        self.assertEqual(once.count("IsBoxOf"), 1)
        self.assertEqual(once.count("UnboxInt"), 1)
        self.assertRegex(once, r"bf L\d+, is_B_\d+\n  call \w+, UnboxInt, ")


BAD = """class Thing { int v; }
class Shelf { int size; int Len { get { return size; } } int Index(int i) { return i; } }
class Bad {
  static int[] numbers;
  static object boxed;
  static void Main() {
    numbers = new int[](3);
    boxed = 7 as object;
    %s
    Print(999);
  }
}
"""


class BadInput(unittest.TestCase):
    def test_each_fails_its_call_with_nothing_leaked(self):
        cases = [
            ("int[] s = numbers[1...9];", "rangecheck fail"),
            ("int[] s = numbers[-9...-1];", "rangecheck fail"),
            ("int[] s = numbers[0..<4];", "rangecheck fail"),
            ("int[] none = null; int[] s = none[0...1];", "nullcheck fail"),
            ("object none = null; int n = none as int;", "nullcheck fail"),
            ("float f = boxed as float;", "nullcheck fail"),
            ("long l = boxed as long;", "nullcheck fail"),
            ("boxed = new Thing(); int n = boxed as int;", "nullcheck fail"),
            ("Shelf none = null; for v in none { Print(v); }", "nullcheck fail"),
            ("Func<int, int> f = null; boxed = f as object;", "nullcheck fail"),
        ]
        for statement, message in cases:
            with self.subTest(statement):
                ran = oxtree("run", data=stream_text(BAD % statement))
                self.assertEqual(ran.returncode, 0, ran.stderr.decode())
                self.assertEqual(ran.stderr.decode().count(message), 1, ran.stderr.decode())
                self.assertNotIn("999", ran.stdout.decode())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
