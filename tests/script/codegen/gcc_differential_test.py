#!/usr/bin/env python3
"""Random typed expressions over int, long, float, double and bool, written once as an Orvex
program (compiled by orvex-stream and oxtree, run by oxtree run) and once as C built by
gcc -fwrapv: both print the same lines. The expressions use every operator of the primitive
types, && and || (whose comparisons branch directly), comparisons as values, and the compound
assignments and ++/-- on register variables and on fields. Division and remainder by zero,
INT_MIN / -1 and shifts outside 0 to width-1 are left out: Python evaluates each integer
operation with C's wrapping semantics and draws again when one would be undefined.

  gcc_differential_test.py OXTREE ORVEX_STREAM COUNT [SEED]
"""
import os
import random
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
VARIABLES = 3


class Undefined(Exception):
    pass


def wrap(value, width):
    value &= (1 << width) - 1
    return value - (1 << width) if value >> (width - 1) else value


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
            return Expression(text, text + "f", None)
        return Expression(text + "d", text, None)

    def leaf(self, kind):
        if self.rng.random() < 0.6:
            name = "%s%d" % (NAMES[kind], self.rng.randrange(VARIABLES))
            return Expression(name, name, self.values.get(name))
        return self.literal(kind)

    def integer(self, kind, depth):
        width = WIDTH[kind]
        r = self.rng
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
        op = self.rng.choice(["+", "-", "*", "/", "%", "neg"])
        a = self.expression(kind, depth - 1)
        if op == "neg":
            return Expression("(-%s)" % a.orvex, "(-%s)" % a.c, None)
        b = self.expression(kind, depth - 1)
        if op == "%":
            function = "fmodf" if kind == "float" else "fmod"
            return Expression("(%s %% %s)" % (a.orvex, b.orvex), "%s(%s, %s)" % (function, a.c, b.c), None)
        return Expression("(%s %s %s)" % (a.orvex, op, b.orvex), "(%s %s %s)" % (a.c, op, b.c), None)

    def boolean(self, depth):
        r = self.rng
        op = r.choice(["cmp", "cmp", "&&", "||", "!", "==", "!=", "^"])
        if op == "cmp":
            kind = r.choice(["int", "long", "float", "double"])
            comparison = r.choice(["<", "<=", ">", ">=", "==", "!="])
            a, b = self.expression(kind, depth - 1), self.expression(kind, depth - 1)
            return Expression("(%s %s %s)" % (a.orvex, comparison, b.orvex), "(%s %s %s)" % (a.c, comparison, b.c), None)
        if op == "!":
            a = self.expression("bool", depth - 1)
            return Expression("(!%s)" % a.orvex, "(!%s)" % a.c, None)
        a, b = self.expression("bool", depth - 1), self.expression("bool", depth - 1)
        c_op = {"^": "^", "==": "==", "!=": "!="}.get(op, op)
        return Expression("(%s %s %s)" % (a.orvex, op, b.orvex), "(%s %s %s)" % (a.c, c_op, b.c), None)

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


def programs(count, seed):
    rng = random.Random(seed)
    chunks = []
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
