#!/usr/bin/env python3
"""The embedded library run through oxtree against the engine types of a game: Random against
Mono's System.Random (a C# program compiled here), the primes against factor(1), Map and List
step by step against python3's dict and list, the sorts against sorted().

  library_test.py OXTREE ORVEX_STREAM GAME.qed
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

OXTREE, ORVEX_STREAM, GAME = sys.argv[1], sys.argv[2], sys.argv[3]
SEEDS = [0, 1, 42, -1, -2147483648]
UNSEEDED = 239846235


def run_program(body, members="", types=""):
    """Runs static Main() { body } of a class with the members, after the types; stdout lines
    and stderr."""
    source = "%s\nclass LibraryTest\n{\n%s\n  static void Main()\n  {\n%s\n  }\n}\n" % (types, members, body)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "program.ox")
        with open(path, "w", encoding="utf-8") as file:
            file.write(source)
        stream = subprocess.run([ORVEX_STREAM, path], capture_output=True, timeout=120)
        assert stream.returncode == 0, stream.stderr.decode()
        done = subprocess.run([OXTREE, "run", "--game", GAME, "-"], input=stream.stdout, capture_output=True, timeout=600)
    errors = done.stderr.decode()
    assert done.returncode == 0, errors
    assert "Embedded library" not in errors, errors
    return done.stdout.decode().split(), errors


def ints(body, members="", types=""):
    return [int(word) for word in run_program(body, members, types)[0]]


class RandomAgainstMono(unittest.TestCase):
    def test_the_first_thousand_values_of_each_seed_are_monos(self):
        self.assertTrue(shutil.which("mcs") and shutil.which("mono"), "mono-mcs and mono-runtime are needed")
        with tempfile.TemporaryDirectory() as folder:
            program = os.path.join(folder, "random.cs")
            with open(program, "w") as file:
                file.write("using System;\nclass P { static void Main(string[] seeds) {\n"
                           "  foreach (var s in seeds) {\n"
                           "    var r = s == \"none\" ? new Random(%d) : new Random(int.Parse(s));\n"
                           "    for (int i = 0; i < 1000; i++) Console.WriteLine(r.Next()); } } }\n" % UNSEEDED)
            built = subprocess.run(["mcs", "-out:" + program + ".exe", program], capture_output=True, timeout=300)
            self.assertEqual(built.returncode, 0, built.stdout.decode() + built.stderr.decode())
            mono = subprocess.run(["mono", program + ".exe"] + [str(s) for s in SEEDS] + ["none"],
                                  capture_output=True, timeout=300)
            self.assertEqual(mono.returncode, 0, mono.stderr.decode())
            expected = [int(line) for line in mono.stdout.decode().split()]
        makers = ["new Random(%d)" % seed if seed != -2147483648 else "new Random(int.MinValue)" for seed in SEEDS]
        body = "".join("    r = %s;\n    for (int i = 0; i < 1000; i++) { Print(r.Next()); }\n" % maker
                       for maker in makers + ["new Random()"])
        self.assertEqual(ints("    Random r = null;\n" + body), expected)

    def test_two_generators_of_one_seed_agree_and_samples_lie_in_the_unit_interval(self):
        values = ints("""
    Random a = new Random(7);
    Random b = new Random(7);
    int same = 1;
    int inside = 1;
    for (int i = 0; i < 500; i++)
    {
      if a.Next() != b.Next() { same = 0; }
      double s = a.Sample();
      if s != b.Sample() { same = 0; }
      double l = a.GetSampleForLargeRange();
      if l != b.GetSampleForLargeRange() { same = 0; }
      if s < 0.0d || s >= 1.0d || l < 0.0d || l >= 1.0d { inside = 0; }
    }
    Print(same);
    Print(inside);""")
        self.assertEqual(values, [1, 1])


class Primes(unittest.TestCase):
    @staticmethod
    def is_prime(n):
        words = subprocess.run(["factor", str(n)], capture_output=True, check=True).stdout.decode().split()
        return words[1:] == [str(n)]

    def test_the_table_holds_seventy_two_primes_in_rising_order(self):
        table = ints("    int[] p = HashHelpers.primes;\n    for (int i = 0; i < p.Len; i++) { Print(p[i]); }")
        self.assertEqual(len(table), 72)
        self.assertEqual(table, sorted(table))
        self.assertTrue(all(self.is_prime(n) for n in table), [n for n in table if not self.is_prime(n)])

    def test_is_prime_and_the_sizes_beyond_the_table(self):
        candidates = list(range(-3, 200)) + [7199369, 7199371, 9999991, 2147483647]
        out = ints("    int[] c = [%s];\n    for (int i = 0; i < c.Len; i++) { Print(HashHelpers.IsPrime(c[i]) ? 1 : 0); }\n"
                   "    Print(HashHelpers.GetPrime(-5));\n    Print(HashHelpers.GetPrime(7199370));\n"
                   "    Print(HashHelpers.ExpandPrime(3));\n    Print(HashHelpers.ExpandPrime(1100000000));"
                   % ", ".join(str(c) for c in candidates))
        # The library's own test: odd numbers without an odd divisor up to the root, and 2.
        expected = [1 if (n == 2 or (n % 2 and n > 1 and self.is_prime(n)) or n in (-3, -1, 1)) else 0
                    for n in candidates]
        self.assertEqual(out[:len(candidates)], expected)
        beyond = next(j for j in range(7199370 | 1, 2 ** 31, 2) if self.is_prime(j) and (j - 1) % 101)
        self.assertEqual(out[len(candidates):], [3, beyond, 7, 2146435069])


MAP_PROGRAM = """
    Map<KEY, int> m = new Map<KEY, int>();
    Random r = new Random(SEED);
    for (int step = 0; step < STEPS; step++)
    {
      int op = r.Next() % 7;
      int n = r.Next() % RANGE;
      KEY key = MAKE;
      int v = r.Next() % 1000;
      Print(op);
      Print(n);
      Print(v);
      if op == 0 { if !m.ContainsKey(key) { m.Add(key, v); } Print(m.Len); }
      if op == 1 { m[key] = v; Print(m.Len); }
      if op == 2 { Print(m[key]); }
      if op == 3 { Print(m.Remove(key) ? 1 : 0); }
      if op == 4 { Print(m.ContainsKey(key) ? 1 : 0); }
      if op == 5 { int got = -7; Print(m.TryGetValue(key, ref got) ? 1 : 0); Print(got); }
      if op == 6 { Print(m.Len); }
    }
    int total = 0;
    int entries = 0;
    for e in m { total += e.Value; entries += 1; }
    Print(total);
    Print(entries);
"""


def replay_map(words):
    """Checks each printed result against a dict, and Len against the slots the map has used."""
    model, slots, free, at = {}, 0, 0, 0

    def take():
        nonlocal at
        at += 1
        return words[at - 1]

    while at < len(words) - 2:
        op, n, v = take(), take(), take()
        if op == 0 or op == 1:
            if n not in model:
                if free:
                    free -= 1
                else:
                    slots += 1
                model[n] = v
            elif op == 1:
                model[n] = v
            assert take() == slots, (at, "Len")
        elif op == 2:
            assert take() == model.get(n, 0), (at, "Index")
        elif op == 3:
            assert take() == (1 if model.pop(n, None) is not None else 0), (at, "Remove")
            free += words[at - 1]
        elif op == 4:
            assert take() == (1 if n in model else 0), (at, "ContainsKey")
        elif op == 5:
            assert take() == (1 if n in model else 0), (at, "TryGetValue")
            assert take() == model.get(n, 0), (at, "TryGetValue value")
        elif op == 6:
            assert take() == slots, (at, "Len")
    assert words[at:] == [sum(model.values()), len(model)], "enumeration"
    return len(model)


class MapModel(unittest.TestCase):
    def run_model(self, key, make):
        program = (MAP_PROGRAM.replace("KEY", key).replace("MAKE", make).replace("SEED", "2024")
                   .replace("STEPS", "10000").replace("RANGE", "300"))
        live = replay_map(ints(program))
        self.assertGreater(live, 50)

    def test_int_keys_follow_a_dict(self):
        self.run_model("int", "n")

    def test_string_keys_follow_a_dict(self):
        self.run_model("string", '"key" + n.ToString()')

    def test_buckets_grow_from_three_to_seven_and_a_removed_slot_is_taken_again(self):
        out = ints("""
    Map<int, int> m = new Map<int, int>();
    Print(m.buckets == null ? 1 : 0);
    m[10] = 1;
    Print(m.buckets.Len);
    m[20] = 2;
    m[30] = 3;
    Print(m.buckets.Len);
    m[40] = 4;
    Print(m.buckets.Len);
    m.Remove(20);
    Print(m.Len);
    m[50] = 5;
    Print(m.Len);
    Print(m[50] + m[20]);
    m.Clear();
    Print(m.Len);
    Print(m.ContainsKey(10) ? 1 : 0);""")
        self.assertEqual(out, [1, 3, 3, 7, 4, 4, 5, 0, 0])

    def test_a_repeated_add_fails_the_call_and_a_missing_key_reads_the_default(self):
        # Held by a static: a failed call does not release its frames' locals.
        words, errors = run_program("    m = new Map<string, int>();\n    Print(m[\"none\"]);\n"
                                    "    m.Add(\"a\", 1);\n    Print(m.GetValueOrDefault(\"a\"));\n"
                                    "    m.Add(\"a\", 2);\n    Print(99);", "  static Map<string, int> m;")
        self.assertEqual(words, ["0", "1"])
        self.assertIn("rangecheck fail", errors)

    def test_handles_on_one_object_are_one_key(self):
        self.assertEqual(ints("""
    Map<QelObj, int> m = new Map<QelObj, int>();
    m[game] = 5;
    QelObj other = Qel.GetGame();
    m[other] += 1;
    Print(m.Len);
    Print(m[game]);
    Print(m.ContainsKey(other) ? 1 : 0);"""), [1, 6, 1])

    def test_to_dictionary_and_value_search(self):
        self.assertEqual(ints("""
    int[] a = [3, 5, 8];
    Map<int, int> m = a.ToDictionary((int x) => x * 10);
    Print(m[50]);
    Map<int, int> n = a.ToDictionary((int x) => x, (int x) => x * x);
    Print(n[8]);
    Print(n.ContainsValue(25) ? 1 : 0);
    Print(n.ContainsValue(26) ? 1 : 0);"""), [5, 64, 1, 0])


class ListModel(unittest.TestCase):
    def test_ten_thousand_operations_follow_a_python_list(self):
        out = ints("""
    List<int> l = new List<int>();
    Random r = new Random(77);
    for (int step = 0; step < 10000; step++)
    {
      int op = r.Next() % 6;
      int a = r.Next();
      int v = r.Next() % 1000;
      Print(op);
      Print(a);
      Print(v);
      if op == 0 || op == 1 { l.Add(v); }
      if op == 2 { l.Insert(a % (l.Len + 1), v); }
      if op == 3 && l.Len > 0 { l.RemoveAt(a % l.Len); }
      if op == 4 && l.Len > 0 { l[a % l.Len] = v; Print(l[a % l.Len]); }
      if op == 5 { Print(l.Contains(v) ? 1 : 0); }
      Print(l.Len);
    }
    for x in l { Print(x); }""")
        model, at = [], 0
        while at < len(out) - len(model):
            op, a, v = out[at:at + 3]
            at += 3
            if op in (0, 1):
                model.append(v)
            elif op == 2:
                model.insert(a % (len(model) + 1), v)
            elif op == 3 and model:
                del model[a % len(model)]
            elif op == 4 and model:
                model[a % len(model)] = v
                self.assertEqual(out[at], v)
                at += 1
            elif op == 5:
                self.assertEqual(out[at], 1 if v in model else 0, at)
                at += 1
            self.assertEqual(out[at], len(model), at)
            at += 1
        self.assertEqual(out[at:], model)
        self.assertGreater(len(model), 100)

    def test_positions_are_checked_against_the_length_not_the_capacity(self):
        for access in ("Print(l[2]);", "l[2] = 9;", "l.RemoveAt(2);", "l.Insert(3, 1);", "Print(l[-1]);"):
            words, errors = run_program("    l = new List<int>();\n    l.Add(4);\n    l.Add(5);\n"
                                        "    Print(l.Capacity);\n    %s\n    Print(99);" % access, "  static List<int> l;")
            self.assertEqual(words, ["8"], access)
            self.assertIn("rangecheck fail", errors, access)

    def test_a_list_shares_its_array_until_it_grows(self):
        self.assertEqual(ints("""
    int[] a = [1, 2, 3];
    List<int> l = new List<int>(a);
    l[0] = 10;
    Print(a[0]);
    l.Add(4);
    l[1] = 20;
    Print(a[1]);
    Print(l.Capacity);
    l.Capacity = 4;
    Print(l.Capacity);
    int[] copy = l.ToArray();
    Print(copy.Len);
    l.Clear();
    Print(l.Len);"""), [10, 2, 6, 4, 4, 0])


STRUCTS = """
struct Cell { int a; long b; double d; bool f; }
struct Outer { Cell inner; int tag; }
struct Named { int n; string name; }
class Token { int v; ~Token { Print(v); } }
struct Held { int n; Token token; }
struct Seeded { int x = 5; Cell cell; }
"""

# A name too long to be held in the string value itself, so that a lost or doubled release
# shows in the leak check.
LONG = '"a name long enough for a heap buffer " + i.ToString()'

# Fills 65 elements of an array of TYPE, grown as List grows its array, by new arrays and Array.Copy.
GROW = """
    TYPE[] grown = new TYPE[](1);
    for (int i = 0; i < 65; i++)
    {
      if i == grown.Len
      {
        TYPE[] bigger = new TYPE[](2 * grown.Len);
        Array.Copy(grown, 0, bigger, 0, i);
        grown = bigger;
      }
      FILL
    }"""


class StructArrays(unittest.TestCase):
    """Arrays of structs, plain ones (numbers and plain structs only) and ones holding a string
    or an object: made, copied, cleared, grown by hand and through Map's entries, and released,
    under the leak check."""

    def test_plain_structs_start_zero_and_keep_their_values_through_copies(self):
        out = ints("""
    Outer[] o = new Outer[](5);
    int zeros = 0;
    for (int i = 0; i < o.Len; i++)
    {
      if o[i].tag == 0 && o[i].inner.a == 0 && o[i].inner.b == long(0) && o[i].inner.d == 0.0d && !o[i].inner.f { zeros += 1; }
    }
    Print(zeros);
    long big = long(100000) * long(100000);
    for (int i = 0; i < o.Len; i++) { o[i].tag = i + 1; o[i].inner.b = long(i + 1) * big; o[i].inner.d = 0.5d * double(i); }
    Outer[] c = new Outer[](7);
    Array.Copy(o, 1, c, 2, 4);
    Print(c[1].tag);
    for (int i = 2; i < 6; i++) { Print(c[i].tag); Print(int(c[i].inner.b / big)); Print(int(c[i].inner.d * 2.0d)); }
    Print(c[6].tag);
    Array.Copy(c, 2, c, 3, 4);
    for (int i = 2; i < 7; i++) { Print(c[i].tag); }
    Array.Clear(c, 3, 2);
    for (int i = 2; i < 7; i++) { Print(c[i].tag + int(c[i].inner.b / big)); }
    Outer[] slice = o[1...2];
    Print(slice.Len);
    Print(slice[1].tag);
    Outer one = o[2];
    one.tag = 99;
    Print(o[2].tag);
    Cell blank;
    Print(blank.a + int(blank.b));""" + GROW.replace("TYPE", "Outer").replace("FILL", "grown[i].tag = i; grown[i].inner.b = long(i) * long(3);") + """
    long sum = long(0);
    for (int i = 0; i < 65; i++) { sum += long(grown[i].tag) + grown[i].inner.b; }
    Print(int(sum));
    Print(grown[65].tag + grown[127].tag);
    Map<int, int> m = new Map<int, int>();
    for (int i = 0; i < 1000; i++) { m[i * 5] = i; }
    int bad = 0;
    for (int i = 0; i < 1000; i++) { if m[i * 5] != i { bad += 1; } }
    Print(bad);
    m.Clear();
    Print(m.ContainsKey(5) ? 1 : 0);
    Seeded[] seeded = new Seeded[](3);
    Print(seeded[2].x + seeded[2].cell.a);""", types=STRUCTS)
        self.assertEqual(out, [5, 0, 2, 2, 1, 3, 3, 2, 4, 4, 3, 5, 5, 4, 0, 2, 2, 3, 4, 5, 4, 0, 0, 8, 10, 2, 3, 3, 0,
                               4 * 2080, 0, 0, 0, 5])

    def test_a_struct_holding_a_string_keeps_one_text_per_element(self):
        out = ints(("""
    Named[] a = new Named[](4);
    int empty = 0;
    for (int i = 0; i < a.Len; i++) { if a[i].name.Len == 0 && a[i].n == 0 { empty += 1; } }
    Print(empty);
    for (int i = 0; i < a.Len; i++) { a[i].n = i; a[i].name = LONG; }
    Named[] b = new Named[](4);
    Array.Copy(a, 0, b, 1, 3);
    a[1].name = "changed";
    Print(b[2].name == "a name long enough for a heap buffer 1" ? 1 : 0);
    Array.Copy(b, 1, b, 0, 3);
    Print(b[0].name == "a name long enough for a heap buffer 0" ? 1 : 0);
    Print(b[2].n);
    Array.Clear(b, 0, 2);
    Print(b[0].name.Len + b[1].name.Len);""" + GROW.replace("TYPE", "Named").replace("FILL", "grown[i].n = i; grown[i].name = LONG;") + """
    a[0].name = "changed";
    Print(grown[10].name == "a name long enough for a heap buffer 10" ? 1 : 0);
    Print(grown[64].n);
    Map<string, int> m = new Map<string, int>();
    for (int i = 0; i < 300; i++) { m[LONG] = i; }
    int bad = 0;
    for (int i = 0; i < 300; i++) { if m[LONG] != i { bad += 1; } }
    Print(bad);
    m.Remove("a name long enough for a heap buffer 7");
    m["a name long enough for a heap buffer 7"] = 1;
    Print(m.Len);
    m.Clear();
    Print(m.Len);""").replace("LONG", LONG), types=STRUCTS)
        self.assertEqual(out, [4, 1, 1, 2, 0, 1, 64, 0, 300, 0])

    def test_a_struct_holding_an_object_counts_each_copy(self):
        # The token's destructor prints its value: once, when the last element holding it goes.
        self.assertEqual(ints("""
    Held[] a = new Held[](2);
    a[0].token = new Token();
    a[0].token.v = 7;
    Held[] b = new Held[](3);
    Array.Copy(a, 0, b, 1, 2);
    Array.Copy(b, 1, b, 2, 1);
    a = null;
    Print(1);
    Array.Clear(b, 1, 1);
    Print(2);
    b = null;
    Print(3);""", types=STRUCTS), [1, 2, 7, 3])



OWNERS = """
struct Owner { string name; Token token; }
struct Pair { Owner inner; string tag; }
struct WeakOwner { string name; weak Token token; }
class Keeper { Owner s; int k; }
"""

OWNER_MEMBERS = """
  static Token T(int v) { Token t = new Token(); t.v = v; return t; }
  static Owner Make(int v) { Owner s; s.name = LONG; s.token = T(v); return s; }
  static Owner Pass(Owner s) { return s; }
  static int Take(Owner s) { Owner copy = s; copy.name = LONG + "x"; return s.token.v; }
  static int Early(int k) { Owner s = Make(k); if k > 0 { return k + 1; } return 0; }
  static void Ends() { Owner s = Make(12); Print(1); }
""".replace("LONG", '"a name long enough for a heap buffer"')


class StructValues(unittest.TestCase):
    """Script structs holding a long string and an object as locals, temporaries, parameters,
    results, fields and boxes, under the leak check: the token's destructor prints its value
    once, when the last value holding it goes."""

    CASES = [
        ("a block's end", "if true { Owner s = Make(11); } Print(1);", [11, 1]),
        ("a function's end", "Ends(); Print(2);", [1, 12, 2]),
        ("an early return", "Print(Early(13)); Print(2);", [13, 14, 2]),
        ("loop iterations, continue and break",
         "for (int i = 0; i < 4; i++) { Owner s = Make(20 + i); if i == 1 { continue; } if i == 2 { break; } Print(i); }"
         " Print(9);", [0, 20, 21, 22, 9]),
        ("an assignment releases the old value and counts the new",
         "Owner a = Make(31); Owner b = Make(32); a = b; Print(1); b.token = null; Print(2);", [31, 1, 2, 32]),
        ("reassigned in a loop", "Owner a; for (int i = 0; i < 3; i++) { a = Make(40 + i); Print(i); } Print(9);",
         [0, 40, 1, 41, 2, 9, 42]),
        ("a field of an object", "Keeper k = new Keeper(); k.s = Make(51); Print(1); k = null; Print(2);", [1, 51, 2]),
        ("nested in a struct", "if true { Pair p; p.tag = \"a tag long enough for a heap buffer\"; p.inner = Make(52); } Print(1);",
         [52, 1]),
        ("passed by value", "Owner a = Make(61); Print(Take(a)); a.token = null; Print(2);", [61, 61, 2]),
        ("results used and dropped", "Make(71); Print(1); Print(Make(72).token.v); Print(2);", [71, 1, 72, 72, 2]),
        ("a parameter returned", "Owner x = Pass(Make(73)); Print(1); x = Pass(Make(74)); Print(2);", [1, 73, 2, 74]),
        ("a box and its copy",
         "Owner a = Make(81); object o = a as object; a.token = null; Print(1); Owner back = o as Owner; o = null;"
         " Print(back.token.v); back.token = null; Print(2);", [1, 81, 81, 2]),
        ("a box test's name", "object o = Make(82) as object; if o is Owner t { Print(t.token.v); } Print(1); o = null; Print(2);",
         [82, 1, 82, 2]),
        ("a weak reference", "Token t = T(90); if true { WeakOwner w; w.name = \"a name long enough for a heap buffer\"; w.token = t; }"
         " Print(1); t = null; Print(2);", [1, 90, 2]),
        ("loop items and array literals",
         "Owner[] all = [Make(91), Make(92)]; for e in all { Print(e.token.v); } all = null; Print(1);", [91, 92, 91, 92, 1]),
    ]

    def test_each_value_releases_what_it_holds_once(self):
        # One program, each case in a function of its own followed by a mark.
        cases = "".join("  static void Case%d() { %s }\n" % (n, body) for n, (_, body, _) in enumerate(self.CASES))
        calls = "".join("    Case%d(); Print(-1);\n" % n for n in range(len(self.CASES)))
        out = ints(calls, members=OWNER_MEMBERS + cases, types=STRUCTS + OWNERS)
        runs = [[]]
        for value in out:
            if value == -1:
                runs.append([])
            else:
                runs[-1].append(value)
        self.assertEqual(len(runs), len(self.CASES) + 1, out)
        for (name, _, expected), run in zip(self.CASES, runs):
            self.assertEqual(run, expected, name)


class Sorts(unittest.TestCase):
    def test_sorts_with_and_without_a_comparer_equal_sorted(self):
        rng = random.Random(5)
        numbers = [rng.randrange(-1000, 1000) for _ in range(250)]
        texts = ["w%d" % rng.randrange(10000) for _ in range(200)]
        literal = ", ".join(map(str, numbers))
        strings = ", ".join('"%s"' % t for t in texts)
        out, _ = run_program("""
    int[] a = [%s];
    Array.Sort(a);
    for x in a { Print(x); }
    int[] b = [%s];
    b.Sort((int x, int y) => x > y);
    for x in b { Print(x); }
    List<int> l = new List<int>();
    for x in [%s] { l.Add(x); }
    l.Sort();
    for x in l { Print(x); }
    l.Sort((int x, int y) => x > y);
    for x in l { Print(x); }
    l.Sort((int x) => x %% 10);
    for x in l { Print(x %% 10); }
    string[] s = [%s];
    s.Sort();
    Print(s.IndexOf("%s"));
    Print(s.IndexOf("none"));
    Print(s.Reverse().IndexOf("%s"));""" % (literal, literal, literal, strings, min(texts), min(texts)))
        out = [int(word) for word in out]
        n = len(numbers)
        self.assertEqual(out[:n], sorted(numbers))
        self.assertEqual(out[n:2 * n], sorted(numbers, reverse=True))
        self.assertEqual(out[2 * n:3 * n], sorted(numbers))
        self.assertEqual(out[3 * n:4 * n], sorted(numbers, reverse=True))
        self.assertEqual(out[4 * n:5 * n], sorted(int(math.fmod(x, 10)) for x in numbers))
        self.assertEqual(out[5 * n:], [0, -1, len(texts) - texts.count(min(texts))])

    def test_items_move_with_their_keys(self):
        rng = random.Random(9)
        keys = [rng.randrange(100) for _ in range(100)]
        for kind, literal in (("int", ", ".join(map(str, keys))), ("string", ", ".join('"%03d"' % k for k in keys))):
            out = ints("""
    %s[] keys = [%s];
    int[] items = new int[](keys.Len);
    for (int i = 0; i < items.Len; i++) { items[i] = i; }
    Array.Sort(keys, items, 0, keys.Len, null);
    for x in items { Print(x); }""" % (kind, literal))
            moved = [keys[i] for i in out]
            self.assertEqual(sorted(out), list(range(len(keys))), kind)
            self.assertEqual(moved, sorted(keys), kind)

    def test_the_other_array_functions(self):
        self.assertEqual(ints("""
    int[] a = [4, 9, 2];
    int[] empty = new int[](0);
    Print(a.Max());
    Print(empty.Max() == int.MinValue ? 1 : 0);
    int[] twice = a.Select((int x) => x * 2);
    for x in twice { Print(x); }
    int[] big = a.Where<int>((int x) => x > 3);
    for x in big { Print(x); }
    // What the call's result is given to is not what its closure returns.
    int[] typed = a.Where((int x) => x > 3);
    string[] words = ["ab", "c", "def"];
    string[] longer = words.Where((string w) => w.Len > 1);
    Print(typed.Len * 10 + longer.Len);
    List<int> l = a.ToList();
    Print(l.Len);
    float[] f = a.Cast<float, int>();
    Print(int(f[1] * 2.0));
    // A second instance of Cast with the same parameters: its own function.
    string[] s = a.Cast<string, int>();
    Print(s[1].Len);
    Print(s.IndexOf("9"));
    object[] boxes = new object[](2);
    boxes.Sort();
    Print(boxes.Len);"""), [9, 1, 8, 18, 4, 4, 9, 22, 3, 18, 1, 1, 2])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
