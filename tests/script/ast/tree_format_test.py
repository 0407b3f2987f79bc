#!/usr/bin/env python3
"""oxtree's reader, writer and dump against tests/script/tree_format.py, which was written from
the format alone. Usage: tree_format_test.py OXTREE"""
import base64
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import tree_format as tf  # noqa: E402
from random_trees import INT_MIN, INT64_MIN, NAN_BITS, Trees  # noqa: E402

OXTREE = None


def oxtree(args, data=b""):
    return subprocess.run([OXTREE] + args, input=data, capture_output=True)


class RoundTrips(unittest.TestCase):
    def check_stream(self, has_header, version, records):
        stream = tf.write_stream(has_header, version, records)
        loaded = oxtree(["load", "-"], stream)
        self.assertEqual(loaded.returncode, 0, loaded.stderr)
        self.assertEqual(loaded.stdout.decode(), tf.dump_stream(*tf.read_stream(stream)))
        stored = oxtree(["store"], loaded.stdout)
        self.assertEqual(stored.returncode, 0, stored.stderr)
        self.assertEqual(stored.stdout, stream)
        return loaded.stdout.decode()

    def test_every_kind_at_every_version(self):
        for version in range(tf.NEWEST + 1):
            for seed in range(3):
                trees = Trees(version * 10 + seed)
                records = [trees.node(0, kind) for kind in range(len(tf.KIND_NAMES))] + [None]
                with self.subTest(version=version, seed=seed):
                    self.check_stream(version > 0 or seed == 1, version, records)

    def test_numbers_are_the_struct_encodings(self):
        records = [{"kind": 11, "value": INT_MIN, "isFloat": 1}, {"kind": 41, "value": INT64_MIN},
                   {"kind": 13, "value": struct.pack("<f", -0.0)}, {"kind": 13, "value": NAN_BITS[1]},
                   {"kind": 39, "value": struct.pack("<d", float("nan"))}]
        dump = self.check_stream(True, 4, records)
        stored = oxtree(["store"], dump.encode()).stdout
        self.assertEqual(stored[5:], b"\x0b" + struct.pack("<i", INT_MIN) + b"\x01" + b"\x29" + struct.pack("<q", INT64_MIN) +
                         b"\x0d" + struct.pack("<f", -0.0) + b"\x0d" + NAN_BITS[1] + b"\x27" + struct.pack("<d", float("nan")))

    def test_string_lengths_count_utf8_bytes(self):
        text = "na\u00efve \u20ac \U0001F600 \u4e2d"
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", delete=False) as file:
            file.write(text)
        try:
            wc = int(subprocess.run(["wc", "-c", file.name], capture_output=True, text=True).stdout.split()[0])
        finally:
            os.unlink(file.name)
        dump = 'header 4\nrecord VarNode\n  name "%s"\n  writtenRef 0\n' % "".join("\\x%02x" % b for b in text.encode())
        stored = oxtree(["store"], dump.encode())
        self.assertEqual(stored.returncode, 0, stored.stderr)
        self.assertEqual(struct.unpack("<i", stored.stdout[6:10])[0], wc)
        self.assertEqual(stored.stdout[10:10 + wc], text.encode())

    def test_interned_ids(self):
        self.assertEqual(oxtree(["intern", "", "object", "Foo", "Foo", "Bar"]).stdout, b"0 1 24 24 25\n")

    def test_interned_names_of_two_to_four_bytes(self):
        names = [c.encode() for c in "\u00e9\u20ac\U0001F600"] + [b"\xc3\xa9"]
        latin1 = subprocess.run(["iconv", "-f", "latin1", "-t", "utf-8"], input=b"\xe9", capture_output=True).stdout
        result = oxtree(["intern"] + [n.decode() for n in names] + [latin1.decode()])
        self.assertEqual(result.stdout.decode().split(), ["24", "25", "26", "24", "24"])


class StoredText(unittest.TestCase):
    DUMP = b'header 4\nrecord BlockNode\n  statements [1]\n    item NullNode\n'

    def test_stored_text_is_base64_of_length_and_zlib(self):
        stored = oxtree(["store", "--text"], self.DUMP)
        self.assertTrue(stored.stdout.startswith(b"#"))
        pipeline = ("cut -c2- | base64 -d | tail -c +5 | python3 -c "
                    "'import sys,zlib;d=zlib.decompress(sys.stdin.buffer.read());print(len(d),d[:5].hex())'")
        shown = subprocess.run(["bash", "-c", pipeline], input=stored.stdout, capture_output=True).stdout.decode().split()
        prefix = struct.unpack("<I", base64.b64decode(stored.stdout[1:])[:4])[0]
        self.assertEqual(shown, [str(prefix), "ff04000000"])

    def test_text_from_python_zlib_and_base64_loads(self):
        stream = tf.write_stream(True, 4, [{"kind": 22, "statements": [{"item": {"kind": 28}}]}])
        block = struct.pack("<I", len(stream)) + zlib.compress(stream)
        text = subprocess.run(["base64", "-w0"], input=block, capture_output=True).stdout
        loaded = oxtree(["load", "--text"], b"#" + text)
        self.assertEqual(loaded.returncode, 0, loaded.stderr)
        self.assertEqual(loaded.stdout, self.DUMP)


class EdgeCases(unittest.TestCase):
    def load(self, stream):
        result = oxtree(["load"], stream)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.decode()

    def test_headers_and_absent_kinds(self):
        self.assertEqual(self.load(b"\xff\x04\x00\x00\x00"), "header 4\n")
        self.assertEqual(self.load(b"\x1c\x18"), "noheader\nrecord NullNode\nrecord ContinueNode\n")
        self.assertEqual(self.load(b"\xff\x1c"), "noheader\nrecord -\nrecord NullNode\n")
        dump = self.load(b"\x16\x03\x2c\x80\x64")
        self.assertEqual(dump, "noheader\nrecord BlockNode\n  statements [3]\n    item -\n    item -\n    item -\n")
        self.assertEqual(oxtree(["store"], dump.encode()).stdout, b"\x16\x03\x64\x64\x64")

    def test_version_gates(self):
        sealed = {"kind": 8, "name": b"Foo", "isSealed": 1, "isStruct": 1, "isInterface": 1, "interfaceMethods": [],
                  "properties": [], "fields": [], "methods": [], "constructors": None, "destructor": None,
                  "staticConstructor": None, "staticDestructor": None, "baseNames": [{"item": b"Base"}],
                  "templateParams": []}
        v4 = self.load(tf.write_stream(True, 4, [sealed]))
        self.assertIn("  isSealed 1\n  isStruct 1\n  isInterface 1\n", v4)
        v3 = self.load(tf.write_stream(True, 3, [sealed]))
        self.assertEqual(v3.replace("header 3", "header 4"), v4.replace("  isSealed 1\n", ""))
        # A bare return at version 3 has no yield byte: the next record follows the 0x64 at once.
        self.assertEqual(self.load(b"\xff\x03\x00\x00\x00\x15\x64\x1c"), "header 3\nrecord ReturnNode\n  value -\nrecord NullNode\n")
        index = self.load(b"\xff\x02\x00\x00\x00\x00\x64\x64\x01\x00\x00\x00\x00\x1c")
        self.assertEqual(index, "header 2\nrecord IndexNode\n  object -\n  selector -\n  isMemberAccess 1\n"
                                "  templateArgs [0]\nrecord NullNode\n")
        self.assertEqual(self.load(b"\xff\x03\x00\x00\x00\x25\x64\x1c"), "header 3\nrecord NewClassNode\n  classDef -\nrecord NullNode\n")

    def test_map_of_string_to_int_array(self):
        param = {"kind": 2, "type": (12, [(11, [], b"", 0), (14, [(5, [], b"", 0)], b"", 0)], b"Map", 1), "name": b"m"}
        stream = tf.write_stream(True, 4, [param])
        self.assertEqual(stream[5:], b"\x02\x0c\x02" b"\x0b\x00\x00\x00\x00\x00\x00" b"\x0e\x01\x05\x00\x00\x00\x00\x00\x00"
                                     b"\x00\x00\x00\x00\x00" b"\x03\x00\x00\x00Map\x01" b"\x01\x00\x00\x00m")
        dump = self.load(stream)
        self.assertIn('type (12 [(11 [] "" 0) (14 [(5 [] "" 0)] "" 0)] "Map" 1)', dump)


class BadInput(unittest.TestCase):
    def refused(self, stream, message):
        result = oxtree(["load"], stream)
        self.assertEqual(result.returncode, 1)
        self.assertIn(message, result.stderr.decode())
        self.assertNotIn("Sanitizer", result.stderr.decode())

    def test_truncated_and_overlong(self):
        trees = Trees(7)
        stream = tf.write_stream(True, 4, [trees.node(0, kind) for kind in (4, 8, 18, 33, 42)])
        cuts = sorted(set(random.Random(1).sample(range(6, len(stream)), min(30, len(stream) - 6))))
        for cut in cuts:
            result = oxtree(["load"], stream[:cut])
            self.assertIn(result.returncode, (0, 1))
            self.assertNotIn("Sanitizer", result.stderr.decode())
        self.refused(b"\xff\x04\x00\x00\x00\x0f\xfe\xff\xff\xff", "a text length of -2 at byte 6")
        self.refused(b"\xff\x04\x00\x00\x00\x0f\x10\x00\x00\x00ab", "a text length of 16 at byte 6")
        self.refused(b"\xff\x04\x00\x00\x00\x2a\x00\x00\x00\x00\x00\x00\x00\x10", "a count of 268435456 at byte 10")

    def test_deep_nesting(self):
        self.refused(b"\xff\x04\x00\x00\x00" + b"\x16\x01" * 100000, "nodes nested deeper than 2000 levels")
        deep_type = b"\xff\x04\x00\x00\x00\x2b" + b"\x0e\x01" * 100000
        self.refused(deep_type, "nested deeper")


if __name__ == "__main__":
    OXTREE = sys.argv.pop(1)
    unittest.main()
