#!/usr/bin/env python3
"""Random typed expressions over int, long, float, double and bool, written once as an Orvex
program (compiled by orvex-stream and oxtree, run by oxtree run) and once as C built by
gcc -fwrapv: both print the same lines. The expressions use every operator of the primitive
types, && and || (whose comparisons branch directly), comparisons as values, the compound
assignments and ++/-- on register variables and on fields, and the conversions int(x),
long(x), float(x), double(x) and bool(x) between all five, against C's casts. Division and
remainder by zero, INT_MIN / -1, shifts outside 0 to width-1 and conversions of floating
values outside the target's range are left out: Python evaluates each operation as C does
(integers wrapping, floats rounded to single precision) and draws again when one would be
undefined.

  gcc_differential_test.py OXTREE ORVEX_STREAM COUNT [SEED]
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile

OXTREE, ORVEX_STREAM, COUNT = sys.argv[1], sys.argv[2], int(sys.argv[3])
SEED = int(sys.argv[4]) if len(sys.argv) > 4 else 91
WIDTH = {"int": 32, "long": 64}
PRINT = {"int": "Print", "long": "printLong", "float": "printFloat", "double": "printDouble", "bool": "printBool"}
C_PRINT = {"int": 'printf("%d\\n", {})', "long": 'printf("%lld\\n", (long long)({}))',
           "float": 'printf("%.9g\\n", (double)({}))', "double": 'printf("%.17g\\n", {})',
           "bool": 'puts(({}) ? "true" : "false")'}
C_TYPE = {"int": "int", "long": "long long", "float": "float", "double": "double", "bool": "int"}
NAMES = {"int": "i", "long": "l", "float": "f", "double": "d", "bool": "b"}
KINDS = ["int", "long", "float", "double", "bool"]
COMPARE = {"<": lambda a, b: a < b, "<=": lambda a, b: a <= b, ">": lambda a, b: a > b, ">=": lambda a, b: a >= b,
           "==": lambda a, b: a == b, "!=": lambda a, b: a != b}
VARIABLES = 3


class Undefined(Exception):
    pass


def wrap(value, width):
    value &= (1 << width) - 1
    return value - (1 << width) if value >> (width - 1) else value


def single(value):
    """The double rounded to the nearest float, None when it is unknown or overflows."""
    if value is None:
        return None
    try:
        return struct.unpack("f", struct.pack("f", value))[0]
    except OverflowError:
        return None


def integer_to_single(value):
    """The integer rounded once to the nearest float (ties to even), as C converts it."""
    if abs(value) < 1 << 53:
        return single(float(value))
    magnitude = abs(value)
    shift = magnitude.bit_length() - 24
    kept, rest = divmod(magnitude, 1 << shift)
    half = 1 << (shift - 1)
    if rest > half or (rest == half and kept & 1):
        kept += 1
    return math.copysign(float(kept << shift), value)


def floating_value(kind, op, x, y):
    """x op y in double, then rounded to float for float operands; None when C's result is no
    finite number Python computes (a zero divisor, an overflow)."""
    if x is None or y is None:
        return None
    try:
        value = {"+": lambda: x + y, "-": lambda: x - y, "*": lambda: x * y, "/": lambda: x / y,
                 "%": lambda: math.fmod(x, y)}[op]()
    except (ZeroDivisionError, ValueError, OverflowError):
        return None
    if not math.isfinite(value):
        return None
    return single(value) if kind == "float" else value


def converted(kind, source, value):
    """C's cast of a known value of the source kind to the kind; Undefined when C leaves it
    undefined (a floating value whose whole part the integer can't hold)."""
    if kind == "bool":
        return None if value is None else value != 0
    if source == "bool":
        value = int(value) if value is not None else None
    if kind in WIDTH:
        if value is None:
            raise Undefined
        if source in ("float", "double"):
            whole = math.trunc(value)
            if not -(1 << (WIDTH[kind] - 1)) <= whole < 1 << (WIDTH[kind] - 1):
                raise Undefined
            return whole
        return wrap(value, WIDTH[kind])
    if value is None:
        return None
    if source in WIDTH or source == "bool":
        return integer_to_single(value) if kind == "float" else float(value)
    return single(value) if kind == "float" else value


def c_div(a, b):
    quotient = abs(a) // abs(b)
    return quotient if (a < 0) == (b < 0) else -quotient


class Expression:
    def __init__(self, orvex, c, value):
        self.orvex, self.c, self.value = orvex, c, value


class Generator:
    def __init__(self, rng):
        self.rng = rng
        self.values = {}

    def literal(self, kind):
        r = self.rng
        if kind == "int":
            v = r.choice([0, 1, 2, 7, 31, 100, 65535, 2147483647, r.randrange(0, 1 << 31)])
            return Expression(str(v), str(v), v)
        if kind == "long":
            v = r.choice([0, 1, 3, 63, 4294967296, 9223372036854775807, r.randrange(0, 1 << 63)])
            return Expression("%dL" % v, "%dLL" % v, v)
        if kind == "bool":
            v = r.random() < 0.5
            return Expression("true" if v else "false", "1" if v else "0", v)
        text = r.choice(["0.5", "1.25", "3.0", "1000.75", "0.1", "2.5e3", "7.0e-3"])
        if kind == "float":
            return Expression(text, text + "f", single(float(text)))
        return Expression(text + "d", text, float(text))

    def leaf(self, kind):
        if self.rng.random() < 0.6:
            name = "%s%d" % (NAMES[kind], self.rng.randrange(VARIABLES))
            return Expression(name, name, self.values.get(name))
        return self.literal(kind)

    def conversion(self, kind, depth):
        source = self.rng.choice([other for other in KINDS if other != kind])
        a = self.expression(source, depth - 1)
        if kind == "bool" and source != "bool" and self.rng.random() < 0.4:
            # A zero, which only bool(x) of the comparison with 0 makes false.
            x = self.leaf(source)
            zero = None if x.value is None else x.value - x.value
            a = Expression("(%s - %s)" % (x.orvex, x.orvex), "(%s - %s)" % (x.c, x.c), zero)
        value = converted(kind, source, a.value)
        c_cast = "_Bool" if kind == "bool" else C_TYPE[kind]
        return Expression("%s(%s)" % (kind, a.orvex), "((%s)(%s))" % (c_cast, a.c), value)

    def integer(self, kind, depth):
        width = WIDTH[kind]
        r = self.rng
        if r.random() < 0.25:
            return self.conversion(kind, depth)
        op = r.choice(["+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>", "neg", "~" if kind == "int" else "+"])
        if op in ("neg", "~"):
            a = self.expression(kind, depth - 1)
            value = None if a.value is None else wrap(-a.value if op == "neg" else ~a.value, width)
            text = "-" if op == "neg" else "~"
            return Expression("(%s%s)" % (text, a.orvex), "(%s%s)" % (text, a.c), value)
        a = self.expression(kind, depth - 1)
        b = self.expression(kind, depth - 1)
        if a.value is None or b.value is None:
            raise Undefined
        x, y = a.value, b.value
        if op in ("/", "%"):
            if y == 0 or (x == -(1 << (width - 1)) and y == -1):
                raise Undefined
            q = c_div(x, y)
            value = wrap(q if op == "/" else x - q * y, width)
        elif op in ("<<", ">>"):
            if not 0 <= y < width:
                raise Undefined
            value = wrap(x << y, width) if op == "<<" else x >> y
        else:
            value = wrap({"+": x + y, "-": x - y, "*": x * y, "&": x & y, "|": x | y, "^": x ^ y}[op], width)
        return Expression("(%s %s %s)" % (a.orvex, op, b.orvex), "(%s %s %s)" % (a.c, op, b.c), value)

    def floating(self, kind, depth):
        if self.rng.random() < 0.25:
            return self.conversion(kind, depth)
        op = self.rng.choice(["+", "-", "*", "/", "%", "neg"])
        a = self.expression(kind, depth - 1)
        if op == "neg":
            return Expression("(-%s)" % a.orvex, "(-%s)" % a.c, None if a.value is None else -a.value)
        b = self.expression(kind, depth - 1)
        value = floating_value(kind, op, a.value, b.value)
        if op == "%":
            function = "fmodf" if kind == "float" else "fmod"
            return Expression("(%s %% %s)" % (a.orvex, b.orvex), "%s(%s, %s)" % (function, a.c, b.c), value)
        return Expression("(%s %s %s)" % (a.orvex, op, b.orvex), "(%s %s %s)" % (a.c, op, b.c), value)

    def boolean(self, depth):
        r = self.rng
        op = r.choice(["cmp", "cmp", "&&", "||", "!", "==", "!=", "^", "cast", "cast"])
        if op == "cast":
            return self.conversion("bool", depth)
        if op == "cmp":
            kind = r.choice(["int", "long", "float", "double"])
            comparison = r.choice(["<", "<=", ">", ">=", "==", "!="])
            a, b = self.expression(kind, depth - 1), self.expression(kind, depth - 1)
            value = None if a.value is None or b.value is None else COMPARE[comparison](a.value, b.value)
            return Expression("(%s %s %s)" % (a.orvex, comparison, b.orvex), "(%s %s %s)" % (a.c, comparison, b.c), value)
        if op == "!":
            a = self.expression("bool", depth - 1)
            return Expression("(!%s)" % a.orvex, "(!%s)" % a.c, None if a.value is None else not a.value)
        a, b = self.expression("bool", depth - 1), self.expression("bool", depth - 1)
        value = None
        if a.value is not None and b.value is not None:
            value = {"&&": a.value and b.value, "||": a.value or b.value, "==": a.value == b.value,
                     "!=": a.value != b.value, "^": a.value != b.value}[op]
        return Expression("(%s %s %s)" % (a.orvex, op, b.orvex), "(%s %s %s)" % (a.c, op, b.c), value)

    def expression(self, kind, depth):
        if depth <= 0 or self.rng.random() < 0.25:
            return self.leaf(kind)
        if kind in WIDTH:
            return self.integer(kind, depth)
        if kind == "bool":
            return self.boolean(depth)
        return self.floating(kind, depth)

    def draw(self, kind, depth):
        while True:
            try:
                return self.expression(kind, depth)
            except Undefined:
                continue


COMPOUND = {"int": ["+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="],
            "long": ["+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="],
            "float": ["+=", "-=", "*=", "/="], "double": ["+=", "-=", "*=", "/="]}


def statements(rng, count):
    """Pairs of (Orvex, C) statements; each prints one line."""
    generator = Generator(rng)
    made = []
    for kind in ("int", "long", "float", "double", "bool"):
        for n in range(VARIABLES):
            literal = generator.literal(kind)
            name = "%s%d" % (NAMES[kind], n)
            generator.values[name] = literal.value
            made.append(("%s %s = %s;" % (kind, name, literal.orvex), "%s %s = %s;" % (C_TYPE[kind], name, literal.c)))
    made.append(("H h = new H();", "struct H h = {0};"))
    printed = 0
    while printed < count:
        kind = rng.choice(["int", "long", "float", "double", "bool"])
        if kind != "bool" and rng.random() < 0.15:
            # A compound assignment on a register variable or a field, printed, then undone by
            # setting the variable back so that later values stay known.
            field = rng.random() < 0.5
            target = "h.%s" % NAMES[kind] if field else "%s0" % NAMES[kind]
            c_target = target
            op = rng.choice(COMPOUND[kind] + (["++", "--"] if kind in WIDTH else []))
            if op in ("++", "--"):
                orvex, c = "%s%s;" % (target, op), "%s%s;" % (c_target, op)
            else:
                value = generator.draw(kind, 2)
                if kind in WIDTH:
                    current = 0 if field else generator.values.get(target)
                    if current is None or value.value is None:
                        continue
                    width = WIDTH[kind]
                    y = value.value
                    if op in ("/=", "%=") and (y == 0 or (current == -(1 << (width - 1)) and y == -1)):
                        continue
                    if op in ("<<=", ">>=") and not 0 <= y < width:
                        continue
                orvex, c = "%s %s %s;" % (target, op, value.orvex), "%s %s %s;" % (c_target, op, value.c)
            reset = generator.literal(kind) if not field else Expression("0", "0", 0)
            if kind == "float" and field:
                reset = Expression("0.0", "0.0f", None)
            if kind == "double" and field:
                reset = Expression("0.0d", "0.0", None)
            if kind == "long" and field:
                reset = Expression("0L", "0LL", 0)
            made.append((orvex, c))
            made.append(("%s(%s);" % (PRINT[kind], target), C_PRINT[kind].format(c_target) + ";"))
            if not field:
                generator.values[target] = reset.value
            made.append(("%s = %s;" % (target, reset.orvex), "%s = %s;" % (c_target, reset.c)))
        else:
            expression = generator.draw(kind, rng.randrange(1, 4))
            made.append(("%s(%s);" % (PRINT[kind], expression.orvex), C_PRINT[kind].format(expression.c) + ";"))
        printed += 1
    return made


# Values at the edges of each kind, as Orvex, C and their value.
EDGES = {
    "int": [("0", "0", 0), ("(-1)", "(-1)", -1), ("7", "7", 7), ("2147483647", "2147483647", 2147483647),
            ("(-2147483647 - 1)", "(-2147483647 - 1)", -2147483648)],
    "long": [("0L", "0LL", 0), ("(-1L)", "(-1LL)", -1), ("4294967297L", "4294967297LL", 4294967297),
             ("(-2147483649L)", "(-2147483649LL)", -2147483649), ("9007199254740993L", "9007199254740993LL", 9007199254740993),
             ("9223372036854775807L", "9223372036854775807LL", 9223372036854775807)],
    "float": [("0.0", "0.0f", 0.0), ("0.5", "0.5f", 0.5), ("(-1.5)", "(-1.5f)", -1.5), ("(-0.75)", "(-0.75f)", -0.75),
              ("2147483520.0", "2147483520.0f", 2147483520.0), ("16777217.0", "16777217.0f", 16777216.0),
              ("1.0e19", "1.0e19f", single(1.0e19))],
    "double": [("0.0d", "0.0", 0.0), ("0.25d", "0.25", 0.25), ("(-2.5d)", "(-2.5)", -2.5),
               ("2147483647.75d", "2147483647.75", 2147483647.75), ("(-2147483648.5d)", "(-2147483648.5)", -2147483648.5),
               ("1.0e10d", "1.0e10", 1.0e10), ("3.5e38d", "3.5e38", 3.5e38), ("1.0e-50d", "1.0e-50", 1.0e-50)],
    "bool": [("true", "1", True), ("false", "0", False)],
}


def edges():
    """Each conversion of each edge value that C defines, printed; bool results also as int and
    negated, which show a value other than 0 or 1."""
    made = []
    for kind in KINDS:
        for source in KINDS:
            if source == kind:
                continue
            for orvex, c, value in EDGES[source]:
                try:
                    converted(kind, source, value)
                except Undefined:
                    continue
                cast = "((%s)(%s))" % ("_Bool" if kind == "bool" else C_TYPE[kind], c)
                made.append(("%s(%s(%s));" % (PRINT[kind], kind, orvex), C_PRINT[kind].format(cast) + ";"))
                if kind == "bool":
                    made.append(("Print(int(bool(%s)));" % orvex, C_PRINT["int"].format("((int)%s)" % cast) + ";"))
                    made.append(("printBool(!bool(%s));" % orvex, C_PRINT["bool"].format("(!%s)" % cast) + ";"))
                if kind == "int" and source == "long":
                    made.append(("printLong(long(int(%s)));" % orvex, C_PRINT["long"].format("((long long)%s)" % cast) + ";"))
                    made.append(("printDouble(double(int(%s)));" % orvex, C_PRINT["double"].format("((double)%s)" % cast) + ";"))
    return made


def programs(count, seed):
    rng = random.Random(seed)
    chunks = [edges()]
    left = count
    while left > 0:
        chunks.append(statements(rng, min(left, 100)))
        left -= 100
    orvex = ["class H {", "  int i;", "  long l;", "  float f;", "  double d;", "}", "class D {"]
    c = ["#include <math.h>", "#include <stdio.h>", "struct H { int i; long long l; float f; double d; };"]
    for n, chunk in enumerate(chunks):
        orvex.append("  static void Part%d() {" % n)
        c.append("static void Part%d(void) {" % n)
        for line, c_line in chunk:
            orvex.append("    " + line)
            c.append("  " + c_line)
        orvex.append("  }")
        c.append("}")
    orvex.append("  static void Main() {")
    orvex += ["    Part%d();" % n for n in range(len(chunks))]
    orvex += ["  }", "}"]
    c.append("int main(void) {")
    c += ["  Part%d();" % n for n in range(len(chunks))]
    c += ["  return 0;", "}"]
    return "\n".join(orvex) + "\n", "\n".join(c) + "\n"


def main():
    orvex, c = programs(COUNT, SEED)
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "differential.ox")
        with open(source, "w") as file:
            file.write(orvex)
        with open(os.path.join(folder, "differential.c"), "w") as file:
            file.write(c)
        binary = os.path.join(folder, "differential")
        subprocess.run(["gcc", "-O0", "-fwrapv", "-ffp-contract=off", "-w", "-o", binary,
                        os.path.join(folder, "differential.c"), "-lm"], check=True)
        expected = subprocess.run([binary], capture_output=True, check=True).stdout.decode()
        stream = subprocess.run([ORVEX_STREAM, source], capture_output=True, timeout=600)
        if stream.returncode:
            sys.exit("orvex-stream: " + stream.stderr.decode()[:2000])
        ran = subprocess.run([OXTREE, "run", "--log-level", "0"], input=stream.stdout, capture_output=True, timeout=1200)
        if ran.returncode:
            sys.exit("oxtree run: " + ran.stderr.decode()[:2000])
        got = ran.stdout.decode()
    lines, wanted = got.splitlines(), expected.splitlines()
    orvex_lines = [line for line in orvex.splitlines() if "print" in line.lower() and "(" in line]
    for n, (a, b) in enumerate(zip(lines, wanted)):
        if a != b:
            sys.exit("line %d: oxtree %r, gcc %r\n  %s" % (n + 1, a, b, orvex_lines[n].strip() if n < len(orvex_lines) else ""))
    if len(lines) != len(wanted):
        sys.exit("oxtree printed %d lines, gcc %d" % (len(lines), len(wanted)))
    print("%d lines agree" % len(lines))


if __name__ == "__main__":
    main()
