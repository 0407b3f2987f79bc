#!/usr/bin/env python3
"""The script API's small natives run from Orvex source against python3: the text hash of
Array.GetHashCode against a model of its steps, the number hash codes against struct's bits,
the object texts, Refcount, Array.Copy and Array.Clear against list slices, and Debug.Stack.

  api_natives_test.py OXTREE ORVEX_STREAM GAME.qed
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

OXTREE, ORVEX_STREAM, GAME = sys.argv[1], sys.argv[2], sys.argv[3]
MASK = (1 << 64) - 1


def text_hash(data):
    """The steps in 64 bits, each byte sign-extended, the last two in 32."""
    h = 0
    for byte in data:
        h = (h + (byte - 256 if byte >= 128 else byte)) & MASK
        h = (h + (h << 10)) & MASK
        h ^= h >> 6
    h = (h + (h << 3)) & MASK
    low = (h & 0xFFFFFFFF) ^ ((h >> 11) & 0xFFFFFFFF)
    low = (low + (low << 15)) & 0xFFFFFFFF
    return low - (1 << 32) if low >= 1 << 31 else low


def signed32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value >= 1 << 31 else value


TEXTS = ["", "a", "Quenvaline", "éÿ", "日本語のテキスト", "\x7f\x01 tab\tend", "Map key " * 40]
FLOATS = ["0.5", "1.5", "-2.25", "3.4e38"]
DOUBLES = ["0.5d", "1.1d", "-1e300d", "2.5e-10d"]
LONGS = [4294967297, -1, 9223372036854775807, -4294967296]


def orvex_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t") + '"'


def program():
    lines = [f"    print(Array.GetHashCode({orvex_text(t)}));" for t in TEXTS]
    lines += [f"    print(Array.GetHashCode({f}));" for f in FLOATS + DOUBLES]
    lines += [f"    print(Array.GetHashCode({n}L));" for n in LONGS]
    lines += ["    print(Array.GetHashCode(-7));"]
    body = "\n".join(lines)
    return f"""class Thing {{ int n; }}
class Api {{
  static void Main() {{
{body}
    object none = null;
    printString(none.ToString());
    Thing t = new Thing();
    printString(t.ToString());
    print(t.Refcount);
    Thing again = t;
    print(t.Refcount);
    print(Array.GetHashCode(t));
    int[] a = new int[](5);
    for (int i = 0; i < 5; i = i + 1) {{ a[i] = i + 1; }}
    int[] d = new int[](5);
    Array.Copy(a, 1, d, 2, 3);
    for (int i = 0; i < 5; i = i + 1) {{ print(d[i]); }}
    Array.Clear(d, 3, 2);
    for (int i = 0; i < 5; i = i + 1) {{ print(d[i]); }}
    printString(Debug.Stack);
  }}
}}
"""


def run(*arguments, data=None):
    done = subprocess.run(arguments, input=data, capture_output=True, timeout=300)
    assert done.returncode == 0, done.stderr.decode()
    return done


class SmallNatives(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "api.ox")
            with open(source, "w", encoding="utf-8") as file:
                file.write(program())
            stream = run(ORVEX_STREAM, source).stdout
        cls.printed = run(OXTREE, "run", "--log-level", "0", "--game", GAME, data=stream).stdout.decode().splitlines()

    def take(self, count):
        return [next(self.lines) for _ in range(count)]

    def test_each_native_prints_what_python_computes(self):
        self.lines = iter(self.printed)
        self.assertEqual([int(x) for x in self.take(len(TEXTS))], [text_hash(t.encode()) for t in TEXTS])
        self.assertEqual(text_hash(b""), 0)
        floats = [struct.unpack("<i", struct.pack("<f", float(f)))[0] for f in FLOATS]
        doubles = [signed32(struct.unpack("<Q", struct.pack("<d", float(d[:-1])))[0] << 1) for d in DOUBLES]
        self.assertEqual([int(x) for x in self.take(len(FLOATS) + len(DOUBLES))], floats + doubles)
        self.assertEqual(doubles[0], 0, "0.5 has no bits in its low word")
        self.assertEqual([int(x) for x in self.take(len(LONGS) + 1)], [signed32(n) for n in LONGS] + [-7])
        null, thing, first, second, hashed = self.take(5)
        self.assertEqual(null, "{object:null}")
        match = re.fullmatch(r"\{Thing:([0-9a-f]+)\}", thing)
        self.assertTrue(match, thing)
        self.assertEqual((first, second), ("1", "2"))
        self.assertEqual(int(hashed), signed32(int(match.group(1), 16)), "an object hashes its address")
        expected = [0] * 5
        expected[2:5] = [2, 3, 4]
        self.assertEqual([int(x) for x in self.take(5)], expected)
        expected[3:5] = [0, 0]
        self.assertEqual([int(x) for x in self.take(5)], expected)
        self.assertRegex(self.take(1)[0], r"^Api::Main\+0x[0-9a-f]+ line \d+\+\d+$")
        self.assertEqual(list(self.lines), [""], "one frame, its line ended")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
