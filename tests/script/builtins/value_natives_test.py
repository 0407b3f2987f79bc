#!/usr/bin/env python3
"""The value types, numbers and Math compiled from source and run on the native road with a
fixture game: the golden run of values.ox; ToString of int, long and float against printf(1)
with and without formats, and with size markers and wide fields against the C library's snprintf; int.Parse and long.Parse against bash's printf '%d' (strtol base 0);
float.Bits against python3's struct; and bad input (formats that don't convert one value,
columns and components outside the value, empty ranges' Random) without a crash.

  value_natives_test.py OXTREE ORVEX_STREAM GAME.qed
"""
import ctypes
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
OXTREE, ORVEX_STREAM, GAME = sys.argv[1], sys.argv[2], sys.argv[3]


def run(source, log_level="0"):
    with tempfile.NamedTemporaryFile("w", suffix=".ox", delete=False, encoding="utf-8") as file:
        file.write(source)
    try:
        made = subprocess.run([ORVEX_STREAM, file.name], capture_output=True, timeout=120)
        assert made.returncode == 0, made.stderr.decode()
    finally:
        os.unlink(file.name)
    ran = subprocess.run([OXTREE, "run", "--log-level", log_level, "--game", GAME], input=made.stdout,
                         capture_output=True, timeout=300)
    return ran


def main_of(groups):
    """Main calling functions of at most 40 groups of statements each: a block holds at most
    255 statements."""
    if isinstance(groups, str):
        groups = [groups]
    parts = ["".join(groups[at:at + 40]) for at in range(0, len(groups), 40)]
    functions = "".join("  static void Part%d() {\n%s  }\n" % (n, part) for n, part in enumerate(parts))
    calls = "".join("    Part%d();\n" % n for n in range(len(parts)))
    return "class NumberRun {\n" + functions + "  static void Main() {\n" + calls + "  }\n}\n"


def printf(format_text, value):
    return subprocess.run(["/usr/bin/printf", format_text, value], capture_output=True, check=True).stdout.decode()


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def output_lines(ran):
    assert ran.returncode == 0, ran.stderr.decode()
    return ran.stdout.decode().split("\n")[:-1]


class Golden(unittest.TestCase):
    def test_the_value_types_give_their_parts_results(self):
        with open(os.path.join(HERE, "values.ox"), encoding="utf-8") as file:
            ran = run(file.read())
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        with open(os.path.join(HERE, "values.out"), encoding="utf-8") as file:
            self.assertEqual(ran.stdout.decode(), file.read())


class AgainstPrintf(unittest.TestCase):
    def test_int_and_long_texts_equal_printf(self):
        chooser = random.Random(128)
        ints = [0, 1, -1, 2147483647, -2147483648] + [chooser.randint(-2**31, 2**31 - 1) for _ in range(60)]
        longs = [0, -1, 2**63 - 1, -2**63] + [chooser.randint(-2**63, 2**63 - 1) for _ in range(40)]
        int_formats = ["%d", "%x", "%X", "%o", "%u", "%+d", "%-8d|", "%08i", "%#x", "(%5.3d)", "%c"]
        body, expected = [], []
        for n, value in enumerate(ints):
            group = "    int i%d = int.Parse(%s);\n    printString(i%d.ToString());\n" % (n, quoted(str(value)), n)
            expected.append(printf("%d", str(value)))
            form = int_formats[n % len(int_formats)]
            if form == "%c":
                value = 65 + n % 26
                group += "    i%d = %d;\n" % (n, value)
            body.append(group + "    printString(i%d.ToString(%s));\n" % (n, quoted(form)))
            # printf(1) reads its arguments as 64-bit; the script's conversions see 32 bits.
            shown = value & 0xFFFFFFFF if form[-1] in "xXou" else value
            expected.append(printf(form, chr(value) if form == "%c" else str(shown))[:20])
        for n, value in enumerate(longs):
            form = ["%d", "%x", "%+21d", "%-5o!"][n % 4]
            body.append("    long l%d = long.Parse(%s);\n    printString(l%d.ToString());\n" % (n, quoted(str(value)), n) +
                        "    printString(l%d.ToString(%s));\n" % (n, quoted(form)))
            expected.append(printf("%d", str(value)))
            expected.append(printf(form, str(value & 0xFFFFFFFFFFFFFFFF if form[-1] in "xo" or form[-2] in "o" else value)))
        self.assertEqual(output_lines(run(main_of(body))), expected)

    def test_float_texts_equal_printf_of_the_same_value(self):
        chooser = random.Random(17128)
        values = [0.0, -0.0, 1.0, 0.1, 1e-7, 123456.0, 1234567.0, 3.4028234663852886e38, 1.401298464324817e-45,
                  float("inf"), float("-inf")]
        values += [struct.unpack("<f", struct.pack("<I", chooser.getrandbits(32) & 0x7F7FFFFF))[0] for _ in range(40)]
        values += [chooser.uniform(-1000, 1000) for _ in range(40)]
        # printf(1) prints long doubles: its "%a" normalises apart, the decimal forms agree.
        formats = ["%g", "%.3f", "%e", "%+010.2E", "[%-12g]", "%G"]
        body, expected = [], []
        for n, value in enumerate(values):
            exact = struct.unpack("<f", struct.pack("<f", value))[0]
            text = exact.hex() if exact == exact and abs(exact) != float("inf") else repr(exact)
            form = formats[n % len(formats)]
            body.append("    float f%d = float.Parse(%s);\n    printString(f%d.ToString());\n" % (n, quoted(text), n) +
                        "    printString(f%d.ToString(%s));\n" % (n, quoted(form)))
            expected.append(printf("%g", text))
            # The text is cut to the 30 bytes of the formatter's buffer, its zero included.
            expected.append(printf(form, text)[:29])
        self.assertEqual(output_lines(run(main_of(body))), expected)

    def test_size_markers_and_wide_fields_reach_snprintf(self):
        """As the C library's snprintf fills the Part's buffer with the value as the size marker
        asks: ToString and the formats of interpolations."""
        libc = ctypes.CDLL(None)

        def snprintf(size, form, value):
            buffer = ctypes.create_string_buffer(size)
            libc.snprintf(buffer, size, form.encode(), value)
            return buffer.value.decode()

        int_cases = [("%015lld", -12, ctypes.c_longlong), ("%ld", 12, ctypes.c_long), ("%lx", -1, ctypes.c_longlong),
                     ("%hhd", 300, ctypes.c_int), ("%hd", 70000, ctypes.c_int), ("[%1234d]", 5, ctypes.c_int),
                     ("%-1234d|", 5, ctypes.c_int), ("%.1234d", 7, ctypes.c_int), ("%012345678d", 3, ctypes.c_int),
                     ("%jd", 7, ctypes.c_longlong), ("%zu", 3, ctypes.c_size_t)]
        long_cases = [("%015lld", -2**40, ctypes.c_longlong), ("%ld", 2**62, ctypes.c_long),
                      ("%hd", 70000, ctypes.c_int), ("%99999d", 5, ctypes.c_longlong), ("%qx", -2, ctypes.c_longlong)]
        float_cases = [("%Lf", 1.5, ctypes.c_longdouble), ("%lf", 0.25, ctypes.c_double),
                       ("%.1500f", 0.1, ctypes.c_double), ("%99999.3e", 2.5, ctypes.c_double),
                       ("%-20000.2f|", 2.5, ctypes.c_double), ("%.20000g", 0.1, ctypes.c_double)]
        body, expected = [], []
        for kind, size, cases in [("int", 21, int_cases), ("long", 50, long_cases), ("float", 30, float_cases)]:
            for n, (form, value, passed) in enumerate(cases):
                name = "%s%d" % (kind[0], n)
                written = "%d" % value if kind != "float" else repr(value)
                spec = form.strip("[]|")
                body.append("    %s %s = %s.Parse(%s);\n" % (kind, name, kind, quoted(written)) +
                            "    printString(%s.ToString(%s));\n" % (name, quoted(form)) +
                            '    printString("${%s|%s}");\n' % (name, spec[1:]))
                exact = struct.unpack("<f", struct.pack("<f", value))[0] if kind == "float" else value
                expected.append(snprintf(size, form, passed(exact)))
                expected.append(snprintf(size, spec, passed(exact)))
        self.assertEqual(output_lines(run(main_of(body))), expected)

    def test_parse_reads_as_bash_printf_does_and_bits_as_struct(self):
        texts = ["0x10", "010", "42", "-17", "  7", "0", "2147483647", "-2147483648", "0X7fffffff", "077", "+5",
                 "-0x1F", "12abc", "0x", "08"]
        body, expected = [], []
        for text in texts:
            body.append("    print(int.Parse(%s));\n    printLong(long.Parse(%s));\n" % (quoted(text), quoted(text)))
            done = subprocess.run(["bash", "-c", 'printf "%d" "$1"', "bash", text], capture_output=True)
            value = done.stdout.decode()
            expected += [value, value]
        chooser = random.Random(4)
        floats = [0.0, -0.0, 1.5, -0.5, float("inf")] + [chooser.uniform(-1e6, 1e6) for _ in range(30)]
        for n, value in enumerate(floats):
            exact = struct.unpack("<f", struct.pack("<f", value))[0]
            text = exact.hex() if abs(exact) != float("inf") else repr(exact)
            body.append("    float b%d = float.Parse(%s);\n    print(b%d.Bits);\n" % (n, quoted(text), n))
            expected.append(str(struct.unpack("<i", struct.pack("<f", value))[0]))
        self.assertEqual(output_lines(run(main_of(body))), expected)


class BadInput(unittest.TestCase):
    def test_formats_that_do_not_convert_one_value_give_an_empty_text(self):
        formats = ["%s", "%n", "%d%d", "%p", "%ls", "%*d", "%.*d", "%Ld", "%hf", "%", "abc", "%d and %s", "%5", "%lc",
                   "%'d", "%%"]
        body = ["    int i = 12;\n    long l = long.Parse(\"12\");\n    float f = 1.5;\n"]
        for form in formats:
            for name in "ilf":
                body[0] += '    printString("<" + %s.ToString(%s) + ">");\n' % (name, quoted(form))
        ran = run(main_of(body))
        self.assertEqual(output_lines(ran), ["<>"] * (3 * len(formats)))
        self.assertNotIn(b"runtime error", ran.stderr)

    def test_columns_and_components_outside_the_value_fail_the_call(self):
        cases = ["mat4 m = mat4(); vec4 c = m[4];", "mat4 m = mat4(); vec4 c = m[-1];",
                 "mat4 m = mat4(); m[4] = vec4();", "mat4 m = mat4(); m[-1] = vec4();",
                 "vec3 v = vec3(); printFloat(v[3]);", "vec3 v = vec3(); printFloat(v[-1]);",
                 "vec2 v = vec2(); v[2] = 1.0;", "vec4 v = vec4(); printFloat(v[2147483647]);"]
        for case in cases:
            ran = run(main_of("    print(1);\n    %s\n    print(2);\n" % case), log_level="1")
            self.assertEqual(ran.returncode, 0, case + ran.stderr.decode())
            self.assertEqual(ran.stdout.decode(), "1\n", case)
            self.assertIn(b"rangecheck fail", ran.stderr, case)
            self.assertNotIn(b"runtime error", ran.stderr, case)

    def test_random_of_an_empty_range_is_its_start(self):
        body = ""
        for start in [0, 5, -3, 2147483647]:
            body += "    int s%d = int.Parse(\"%d\");\n    print((s%d...s%d).Random());\n" % (
                abs(start) % 97, start, abs(start) % 97, abs(start) % 97)
        body += "    int low = int.MinValue;\n    int high = int.MaxValue;\n    range wide = low...high;\n"
        body += "    int drawn = wide.Random();\n    print(1);\n"
        ran = run(main_of(body))
        self.assertEqual(output_lines(ran), ["0", "5", "-3", "2147483647", "1"])
        self.assertNotIn(b"runtime error", ran.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
