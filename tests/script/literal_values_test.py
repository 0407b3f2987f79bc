#!/usr/bin/env python3
"""Literal values of the tree creator against Python's own reading of the same texts: a
generated corpus of integer, floating, character and string literals, one assignment a line,
dumped by orvex-ast and compared value for value.

  literal_values_test.py ORVEX_AST
"""
import random
import re
import struct
import subprocess
import sys
import tempfile
import unittest

ORVEX_AST = sys.argv[1]
COUNT = 1500  # of each kind

HEX = "0123456789abcdefABCDEF"
SIMPLE_ESCAPES = {"n": 10, "a": 7, "b": 8, "f": 12, "r": 13, "t": 9, "v": 11, "z": ord("z"),
                  '"': ord('"'), "'": ord("'"), "\\": ord("\\")}


def wrap(value, bits):
    value &= (1 << bits) - 1
    return value - (1 << bits) if value >> (bits - 1) else value


def float_bits(value):
    try:
        packed = struct.pack("<f", value)
    except OverflowError:  # rounds beyond the largest float
        packed = struct.pack("<f", float("inf"))
    return "0x%08x" % struct.unpack("<I", packed)[0]


def double_bits(value):
    return "0x%016x" % struct.unpack("<Q", struct.pack("<d", value))[0]


def digits(rng, alphabet, low, high):
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(low, high)))


def integer(rng):
    wide = rng.random() < 0.5
    if rng.random() < 0.5:
        text = rng.choice("123456789") + digits(rng, "0123456789", 0, rng.choice([3, 9, 10, 19, 20, 100]))
        if rng.random() < 0.1:
            text = "0" * rng.randint(1, 3) + text  # 010 is ten
        value = int(text, 10)
    else:
        text = "0" + rng.choice("xX") + digits(rng, HEX, 1, rng.choice([4, 8, 9, 16, 17, 40]))
        value = int(text, 16)
    if wide:
        return text + rng.choice("lL"), ("Int64Node", str(wrap(value, 64)))
    return text, ("IntNode", str(wrap(value, 32)))


def exponent(rng, mark):
    scale = rng.choice([2, 40, 320, 1100])
    return mark + rng.choice(["", "+", "-"]) + str(rng.randint(0, scale))


def floating(rng):
    if rng.random() < 0.6:
        whole = digits(rng, "0123456789", 1, rng.choice([1, 3, 20]))
        if rng.random() < 0.7:
            text = whole + "." + digits(rng, "0123456789", 1, rng.choice([1, 6, 25]))
            if rng.random() < 0.5:
                text += exponent(rng, rng.choice("eE"))
        else:
            text = whole + exponent(rng, rng.choice("eE"))
        value = float(text)
    else:
        form = rng.randint(0, 2)
        mantissa = digits(rng, HEX, 1, rng.choice([1, 4, 20]))
        if form == 0:
            mantissa += "." + digits(rng, HEX, 0, 8)
        elif form == 1:
            mantissa = "." + mantissa
        text = "0" + rng.choice("xX") + mantissa + exponent(rng, rng.choice("pP"))
        try:
            value = float.fromhex(text)
        except OverflowError:
            value = float("inf")
    if rng.random() < 0.5:
        return text + "d", ("DoubleNode", double_bits(value))
    return text, ("FloatNode", float_bits(value))


def code_point(rng):
    while True:
        point = rng.choice([rng.randint(0x20, 0x7E), rng.randint(0xA0, 0x7FF), rng.randint(0x800, 0xFFFF),
                            rng.randint(0x10000, 0x10FFFF)])
        if not 0xD800 <= point <= 0xDFFF:
            return point


def escape(rng, whole=False):
    """One escape sequence and the code point it stands for; with whole set, a decimal escape
    has all three digits, so that a digit after it cannot join it."""
    kind = rng.randint(0, 3)
    if kind == 0:
        letter = rng.choice(sorted(SIMPLE_ESCAPES))
        return "\\" + letter, SIMPLE_ESCAPES[letter]
    if kind == 1:
        text = rng.choice(HEX) + rng.choice(HEX)
        return "\\x" + text, int(text, 16)
    if kind == 2:
        number = rng.randint(0, 299)
        text = str(number).zfill(3 if whole else rng.randint(len(str(number)), 3))
        return "\\" + text, number & 0xFF
    point = code_point(rng)
    return "\\u{" + "0" * rng.randint(0, 2) + "%x" % point + "}", point


def character(rng):
    if rng.random() < 0.5:
        text, point = escape(rng)
    else:
        point = code_point(rng)
        while chr(point) in "\\'":
            point = code_point(rng)
        text = chr(point)
    return "'" + text + "'", ("CharNode", str(point))


def string(rng):
    text, expected = "", ""
    for _ in range(rng.randint(0, 8)):
        if rng.random() < 0.5:
            piece, point = escape(rng, whole=True)
            text += piece
            expected += chr(point)
        else:
            point = code_point(rng)
            if chr(point) not in '\\"$':
                text += chr(point)
                expected += chr(point)
    return '"' + text + '"', ("StringNode", expected.encode())


def corpus():
    rng = random.Random(81)
    makers = [integer, floating, character, string]
    return [maker(rng) for maker in makers for _ in range(COUNT)]


def dumped_text(quoted):
    """The bytes of a dump's quoted text, whose \\xNN stand for bytes."""
    body = quoted[1:-1].encode("latin-1")
    return re.sub(rb"\\x([0-9a-f]{2})", lambda match: bytes([int(match.group(1), 16)]), body)


def assigned_values(dump):
    """(kind, value) of each statement's assigned literal, in order."""
    lines = dump.splitlines()
    found = []
    for i, line in enumerate(lines):
        match = re.match(r"^      value (\w+) ", line)
        if not match:
            continue
        kind = match.group(1)
        if kind == "StringNode":
            text = next(entry for entry in lines[i + 1:] if entry.startswith("        text "))
            found.append((kind, dumped_text(text[len("        text "):].encode().decode("utf-8"))))
        else:
            found.append((kind, lines[i + 1].split()[1]))
    return found


class LiteralValues(unittest.TestCase):
    def test_every_literal_has_pythons_value(self):
        literals = corpus()
        source = "".join("x = %s;\n" % text for text, _ in literals)
        with tempfile.NamedTemporaryFile("wb", suffix=".ox") as script:
            script.write(source.encode())
            script.flush()
            run = subprocess.run([ORVEX_AST, "--rule", "blockEof", "--dump", script.name], capture_output=True,
                                 timeout=600)
        self.assertEqual(run.returncode, 0, run.stderr)
        dump = run.stdout.decode("latin-1")
        self.assertNotIn("\nerror: ", dump)
        values = assigned_values(dump)
        self.assertEqual(len(values), len(literals))
        for (text, expected), value in zip(literals, values):
            self.assertEqual(value, expected, text)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
