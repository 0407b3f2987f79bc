#!/usr/bin/env python3
"""Hostile programs through orvex-stream and oxtree run: each failure ends the call it happens
in with its report, and the next call runs: class A's static constructor fails, and Main, run
after it as the player runs the game's first code after loading, still prints.

A failed call's frames are abandoned without their cleanup, so what its locals held stays
allocated: the leak check is off.

  guards_test.py OXTREE ORVEX_STREAM GAME
"""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from codegen_tools import Tools  # noqa: E402

# The fixture game registers the library's List and Map.
TOOLS = Tools(sys.argv[1], sys.argv[2], "--game", sys.argv[3])

STACK = "fail: stack overflow in "
MEMORY = "fail: out of memory: the game's scripts may hold at most 16 MB"
TIME = "fail: the script ran longer than 300 ms without returning and was stopped"

# name: (members of class A, its static constructor's body, log text of the failure).
FAILURES = {
    "int division by zero": ("static int zero;", "Print(7 / zero);", "fail: division by zero in A::.sctor"),
    "int modulo by zero": ("static int zero;", "Print(7 % zero);", "fail: division by zero in A::.sctor"),
    "long division by zero": ("static long zero;", "long q = zero / zero;", "fail: division by zero"),
    "new int[](-1)": ("", "int[] a = new int[](0 - 1); a[0] = 1;", "rangecheck fail"),
    "new int[](-5)": ("", "int[] a = new int[](0 - 5); Print(a[3]);", "rangecheck fail"),
    "int[2147483647]": ("", "int[] a = new int[](2147483647); Print(a.Len);", MEMORY),
    "string[1073741824]": ("", "string[] a = new string[](1073741824); Print(a.Len);", MEMORY),
    "an endless loop": ("static int n;", "while (true) { n = n + 1; }", TIME),
    "an endless loop of calls": ("static void Step() { }", "while (true) { Step(); }", TIME),
    "static recursion": ("static int Deep(int k) { return Deep(k + 1) + 1; }", "Print(Deep(0));", STACK + "A::Deep"),
    "mutual recursion": ("static int Ping(int k) { return Pong(k) + 1; }\nstatic int Pong(int k) { return Ping(k) + 1; }",
                         "Print(Ping(0));", STACK + "A::P"),
    "closure recursion": ("static Func<int, int> f;", "f = x => f(x + 1) + 1; Print(f(0));", STACK),
    "endless List growth": ("", "List<int> l = new List<int>(); while (true) { l.Add(1); }", MEMORY),
    "endless Map growth": ("static int n;", "Map<int, int> m = new Map<int, int>(); while (true) { n = n + 1; m[n] = n; }", MEMORY),
    "endless object growth": ("A next;", "A first = new A(); while (true) { A made = new A(); made.next = first; first = made; }", MEMORY),
    "endless string growth": ("", "string s = \"grow\"; while (true) { s = s + s; }", MEMORY),
}


def run(members, body, time_limit_ms):
    source = "class A {\n%s\nstatic {\n%s\n}\n}\nclass B { static void Main() { Print(99); } }\n" % (members, body)
    data = TOOLS.stream_text(source)
    arguments = ["run", "--log-level", "0", "--time-limit", str(time_limit_ms), "--heap-limit", "16", *TOOLS.options]
    return subprocess.run([TOOLS.oxtree_path, *arguments], input=data, capture_output=True, timeout=120,
                          env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))


# name: (source, what Main prints). Each compiled in time once loading is linear in the code.
PROGRAMS = {
    "10,000 classes": ("".join("class C%d { static int v; }\n" % n for n in range(10000)) +
                       "class A { static void Main() { Print(1); } }\n", "1"),
    "a chain a + a + ... of 990 terms": (
        "class A { static void Main() { int a = 1; Print(%s); } }\n" % " + ".join(["a"] * 990), "990"),
}


class Loading(unittest.TestCase):
    def test_large_programs_compile_and_run(self):
        for name, (source, printed) in PROGRAMS.items():
            with self.subTest(name):
                ran = TOOLS.oxtree("run", "--log-level", "0", data=TOOLS.stream_text(source))
                self.assertEqual(ran.returncode, 0, ran.stderr.decode()[-3000:])
                self.assertEqual(ran.stdout.decode().split(), [printed])


class Failures(unittest.TestCase):
    def test_each_failure_ends_its_call_and_the_next_call_runs(self):
        for name, (members, body, report) in FAILURES.items():
            with self.subTest(name):
                # Only the loops run under a time limit, so that only its own failure ends the rest.
                ran = run(members, body, 300 if report == TIME else 0)
                log = ran.stderr.decode(errors="replace")
                self.assertEqual(ran.returncode, 0, log[-3000:])
                self.assertIn(report, log)
                self.assertEqual(ran.stdout.decode().split(), ["99"], log[-3000:])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
