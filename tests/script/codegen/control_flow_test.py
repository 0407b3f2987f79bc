#!/usr/bin/env python3
"""Branches, loops, switches, break and continue, ?: and ?? compiled from source and run: each
program prints its golden with nothing leaked (the sanitised tool's leak check), and a
comparison in an if branches on its operands without making a boolean.

  control_flow_test.py OXTREE ORVEX_STREAM
"""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from codegen_tools import Tools, function_text  # noqa: E402

TOOLS = Tools(sys.argv[1], sys.argv[2])
stream_of, stream_text, oxtree = TOOLS.stream_of, TOOLS.stream_text, TOOLS.oxtree


class Runs(unittest.TestCase):
    def test_programs_print_their_goldens(self):
        for name in ["branches", "loops"]:
            with self.subTest(name):
                ran = oxtree("run", "--log-level", "0", data=stream_of(os.path.join(HERE, name + ".ox")))
                self.assertEqual(ran.returncode, 0, ran.stderr.decode())
                with open(os.path.join(HERE, name + ".out"), encoding="utf-8") as file:
                    self.assertEqual(ran.stdout.decode(), file.read())

    def test_a_null_array_fails_the_null_check_of_its_foreach(self):
        ran = oxtree("run", "--log-level", "0", data=stream_of(os.path.join(HERE, "loops.ox")))
        self.assertEqual(ran.stderr.decode().count("nullcheck fail"), 1)
        self.assertNotIn("998", ran.stdout.decode().split())
        self.assertNotIn("997", ran.stdout.decode().split())

    def test_break_and_continue_release_the_objects_of_the_scopes_they_leave(self):
        ran = oxtree("run", "--log-level", "0", data=stream_of(os.path.join(HERE, "loops.ox")))
        printed = ran.stdout.decode().split()
        # Each object made in the nested loops is destroyed once, early exits included.
        for value, times in [("10", 1), ("11", 1), ("12", 1), ("20", 3), ("21", 3), ("30", 6), ("31", 6)]:
            self.assertEqual(printed.count(value), times, value)



class ConditionalTemporaries(unittest.TestCase):
    """A string made on a path of &&, || or ?: that does not run is never cleaned up, and one
    that runs is cleaned up once: each row runs on both roads of the sanitised tool, which
    reports either."""

    PROGRAM = ("class Test {{ static string Name(int n) {{ return n == 0 ? \"Menu\" : \"Garden\"; }}"
               " static void Main() {{ string scene = Name(1); {body} }} }}")

    def test_each_side_cleans_up_only_what_it_made(self):
        rows = [
            # body, printed
            ('Print(Name(0) != "Menu" && Name(0) != "Options" ? 1 : 0);', "0"),
            ('Print(Name(1) != "Menu" && Name(1) != "Options" ? 1 : 0);', "1"),
            ('Print(Name(1) != "Menu" || Name(0) != "Options" ? 1 : 0);', "1"),
            ('Print(Name(0) != "Menu" || Name(0) != "Options" ? 1 : 0);', "1"),
            ('bool playing = scene != "Menu" && scene != "Options"; Print(playing ? 1 : 0);', "1"),
            ('bool playing = scene == "Menu" && scene != "Options"; Print(playing ? 1 : 0);', "0"),
            ('if (Name(0) == "Menu" && Name(1) + "s" == "Gardens") || Name(0) == "x" { Print(2); }', "2"),
            ('if !(Name(1) == "Menu" || scene + "!" == "x") { Print(3); }', "3"),
            ('string s = Name(0) == "Menu" ? Name(1) + "s" : Name(0) + "t"; Print(s == "Gardens" ? 7 : 0);', "7"),
            ('string s = Name(1) == "Menu" ? Name(1) + "s" : Name(0) + "t"; Print(s == "Menut" ? 5 : 0);', "5"),
            ('Print((scene == "Garden" ? Name(0) + "s" : Name(1)) == "Menus" ? 1 : 0);', "1"),
        ]
        for body, printed in rows:
            program = stream_text(self.PROGRAM.format(body=body))
            for road in [[], ["--bytecode"]]:
                with self.subTest(body, road=road):
                    ran = oxtree("run", *road, "--log-level", "0", data=program)
                    self.assertEqual((ran.returncode, ran.stderr.decode()), (0, ""))
                    self.assertEqual(ran.stdout.decode().split(), [printed])

class ModuleText(unittest.TestCase):
    def test_a_comparison_in_an_if_branches_directly(self):
        source = "class Test { static void Less(int a, int b) { if (a < b) { Print(1); } else { Print(2); } } }"
        listed = oxtree("mir", "--log-level", "0", data=stream_text(source))
        self.assertEqual(listed.returncode, 0, listed.stderr.decode())
        body = function_text(listed.stdout.decode(), "Test::Less")
        self.assertRegex(body, r"\n  blts L\d+, a, b\n  jmp L\d+\n")
        for boolean in [r"\blts\b", r"\bbt\b", r"\bbf\b", "tmpAND"]:
            self.assertIsNone(re.search(boolean, body), boolean)

    def test_a_type_test_the_static_types_decide_generates_only_its_statement(self):
        source = ("class Base { } class Derived : Base { } class Test { static void Pick(Derived d) {"
                  " if d is Base { Print(71); } else { Print(72); } } }")
        listed = oxtree("mir", "--log-level", "0", data=stream_text(source))
        self.assertEqual(listed.returncode, 0, listed.stderr.decode())
        body = function_text(listed.stdout.decode(), "Test::Pick")
        # The immediates only: a routine's address in the listing may hold any digits.
        self.assertRegex(body, r"\b71\b")
        self.assertNotRegex(body, r"\b72\b")
        self.assertNotRegex(body, r"\n  (b\w*|jmp) L")

    def test_a_switch_tests_multi_value_cases_by_beqs_and_single_ones_by_bnes(self):
        source = ("class Test { static int Pick(int n) { switch n { case 1, 2: return 12; case 3: return 3; }"
                  " return 0; } }")
        listed = oxtree("mir", "--log-level", "0", data=stream_text(source))
        self.assertEqual(listed.returncode, 0, listed.stderr.decode())
        body = function_text(listed.stdout.decode(), "Test::Pick")
        self.assertEqual(len(re.findall(r"beqs L\d+, switch_\d+, [12]\n", body)), 2)
        # The last case of a switch without default misses to the end.
        miss = re.search(r"bnes (L\d+), switch_\d+, 3\n", body)
        self.assertIsNotNone(miss, body)
        self.assertEqual(miss.group(1), re.findall(r"jmp (L\d+)", body)[-1])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
