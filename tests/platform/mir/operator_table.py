#!/usr/bin/env python3
"""Runs a table of small modules through mirtool and the same C expressions through gcc -fwrapv.

One row per operator the code generator emits (32- and 64-bit integers, float and double),
the signed and unsigned branches, alloca frames, a zeroed block, a forward, natives imported by
name and a struct returned through a hidden result pointer. Random cases (division by zero,
INT_MIN / -1 and full-width shifts left out) must print the same on both sides.

Usage: operator_table.py --mirtool PATH --work DIR [--native] [--cases N] [--seed S] [--wrap "valgrind ..."]
"""
import argparse
import pathlib
import random
import shlex
import struct
import subprocess
import sys

C_TYPES = {"i32": "int32_t", "i64": "int64_t", "f": "float", "d": "double", "p": "void*"}
REG = {"i32": "i64", "i64": "i64", "f": "f", "d": "d"}
LIMITS = {"i32": (-(2**31), 2**31 - 1), "i64": (-(2**63), 2**63 - 1)}


class Row:
    """A function of both sides: MIR body lines, the C body, a case generator."""

    def __init__(self, name, args, result, mir, c, gen=None, decls=""):
        self.name, self.args, self.result = name, args, result
        self.mir, self.c, self.gen, self.decls = mir, c, gen, decls


def rand_int(kind, rng):
    low, high = LIMITS[kind]
    pick = rng.random()
    if pick < 0.2:
        return rng.choice([low, high, -1, 0, 1, 2, low + 1, high - 1])
    if pick < 0.5:
        return rng.randint(-1000, 1000)
    return rng.randint(low, high)


def to_float(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def rand_real(kind, rng):
    pick = rng.random()
    if pick < 0.15:
        value = rng.choice([0.0, -0.0, 1.0, -1.0, 0.5, 1e30, -3.25])
    elif pick < 0.5:
        value = rng.uniform(-1000, 1000)
    else:
        value = rng.uniform(-1, 1) * 10 ** rng.randint(-30, 30)
    return to_float(value) if kind == "f" else value


def rand_value(kind, rng):
    return rand_int(kind, rng) if kind in LIMITS else rand_real(kind, rng)


def text(kind, value):
    return str(value) if kind in LIMITS else float.hex(value)


def binary_rows():
    rows = []
    int_ops = [("add", "+"), ("sub", "-"), ("mul", "*"), ("and", "&"), ("or", "|"), ("xor", "^")]
    for kind, suffix in (("i32", "s"), ("i64", "")):
        for op, sign in int_ops:
            rows.append(Row(f"{op}_{kind}", [kind, kind], kind, [f"{op}{suffix} r, a, b"], f"return a {sign} b;"))
        width = 32 if kind == "i32" else 64
        low = LIMITS[kind][0]

        def divisor(rng, kind=kind, low=low):
            a, b = rand_int(kind, rng), rand_int(kind, rng)
            while b == 0 or (a == low and b == -1):
                b = rand_int(kind, rng)
            return [a, b]

        for op, sign in (("div", "/"), ("mod", "%")):
            rows.append(Row(f"{op}_{kind}", [kind, kind], kind, [f"{op}{suffix} r, a, b"], f"return a {sign} b;", divisor))

        def shift(rng, kind=kind, width=width):
            return [rand_int(kind, rng), rng.randint(0, width - 1)]

        utype = "uint32_t" if kind == "i32" else "uint64_t"
        rows.append(Row(f"lsh_{kind}", [kind, kind], kind, [f"lsh{suffix} r, a, b"], f"return ({C_TYPES[kind]})(({utype})a << b);", shift))
        rows.append(Row(f"rsh_{kind}", [kind, kind], kind, [f"rsh{suffix} r, a, b"], "return a >> b;", shift))
        rows.append(Row(f"neg_{kind}", [kind], kind, [f"neg{suffix} r, a"], "return -a;"))
        # Bitwise complement, increment and decrement as the code generator writes them.
        rows.append(Row(f"bnot_{kind}", [kind], kind, [f"xor{suffix} r, a, -1"], "return ~a;"))
        rows.append(Row(f"inc_{kind}", [kind], kind, [f"mov r, a", f"add{suffix} r, r, 1"], "return a + 1;"))
        rows.append(Row(f"dec_{kind}", [kind], kind, [f"mov r, a", f"sub{suffix} r, r, 1"], "return a - 1;"))
    for kind in ("f", "d"):
        for op, sign in (("add", "+"), ("sub", "-"), ("mul", "*"), ("div", "/")):
            rows.append(Row(f"{op}_{kind}", [kind, kind], kind, [f"{kind}{op} r, a, b"], f"return a {sign} b;"))
        rows.append(Row(f"neg_{kind}", [kind], kind, [f"{kind}neg r, a"], "return -a;"))
    # The remainders of float and double are calls of the C library, imported by name.
    for kind, native in (("f", "fmodf"), ("d", "fmod")):
        rows.append(Row(f"mod_{kind}", [kind, kind], kind, [f"call proto_{kind}{kind}{kind}, {native}, r, a, b"],
                        f"return {native}(a, b);", decls=f"import {native}\nproto proto_{kind}{kind}{kind}({kind}, {kind}): {kind}"))
    return rows


COMPARES = [("eq", "=="), ("ne", "!="), ("lt", "<"), ("le", "<="), ("gt", ">"), ("ge", ">=")]


def compare_rows():
    rows = []
    for kind in ("i32", "i64", "f", "d"):
        prefix = {"f": "f", "d": "d"}.get(kind, "")
        suffix = "s" if kind == "i32" else ""

        def close(rng, kind=kind):
            a = rand_value(kind, rng)
            return [a, a if rng.random() < 0.3 else rand_value(kind, rng)]

        for op, sign in COMPARES:
            rows.append(Row(f"{op}_{kind}", [kind, kind], "i32", [f"{prefix}{op}{suffix} r, a, b"], f"return a {sign} b;", close))
            branch = f"{prefix}b{op}{suffix}" if prefix else f"b{op}{suffix}"
            rows.append(Row(f"b{op}_{kind}", [kind, kind], "i32", [f"{branch} yes, a, b", "ret 0", "yes:", "ret 1"],
                            f"return a {sign} b;", close))
    # Unsigned forms: a negative index is above every count.
    for op, sign in (("lt", "<"), ("le", "<="), ("gt", ">"), ("ge", ">=")):
        def with_minus_one(rng):
            return [rng.choice([-1, rand_int("i64", rng), rng.randint(0, 10)]), rng.randint(-2, 10)]

        rows.append(Row(f"ub{op}_i64", ["i64", "i64"], "i32", [f"ub{op} yes, a, b", "ret 0", "yes:", "ret 1"],
                        f"return (uint64_t)a {sign} (uint64_t)b;", with_minus_one))
        rows.append(Row(f"u{op}s_i32", ["i32", "i32"], "i32", [f"u{op}s r, a, b"], f"return (uint32_t)a {sign} (uint32_t)b;", with_minus_one))
    # Branches on a value, short-circuit and / or materialised as the code generator does.
    rows.append(Row("bt_i64", ["i64"], "i32", ["bt yes, a", "ret 0", "yes:", "ret 1"], "return a != 0;"))
    rows.append(Row("bf_i64", ["i64"], "i32", ["bf yes, a", "ret 0", "yes:", "ret 1"], "return a == 0;"))
    rows.append(Row("andand_i32", ["i32", "i32"], "i32",
                    ["bges no, a, 0", "blts no, b, 0", "mov r, 1", "jmp end", "no:", "mov r, 0", "end:"],
                    "return a < 0 && b >= 0;"))
    rows.append(Row("not_i32", ["i32"], "i32", ["nes r, a, 0", "xor r, r, 1"], "return !(a != 0);"))
    return rows


def conversion_rows():
    return [
        Row("f2i", ["f"], "i32", ["f2i r, a"], "return (int32_t)a;", lambda rng: [to_float(rng.uniform(-2e9, 2e9))]),
        Row("d2i", ["d"], "i32", ["d2i r, a"], "return (int32_t)a;", lambda rng: [rng.uniform(-2e9, 2e9)]),
        Row("d2l", ["d"], "i64", ["d2i r, a"], "return (int64_t)a;", lambda rng: [rng.uniform(-9e18, 9e18)]),
        Row("narrow", ["i64"], "i32", ["mov r, a"], "return (int32_t)a;"),
        Row("i2f", ["i32"], "f", ["i2f r, a"], "return (float)a;"),
        Row("l2f", ["i64"], "f", ["i2f r, a"], "return (float)a;"),
        Row("i2d", ["i32"], "d", ["i2d r, a"], "return (double)a;"),
        Row("l2d", ["i64"], "d", ["i2d r, a"], "return (double)a;"),
        Row("f2d", ["f"], "d", ["f2d r, a"], "return (double)a;"),
        Row("d2f", ["d"], "f", ["d2f r, a"], "return (float)a;"),
    ]


def memory_rows():
    rows = []
    # A compound assignment through a memory target, and typed loads that extend.
    rows.append(Row("addassign_mem", ["i32", "i32"], "i32",
                    ["local i64 p", "alloca p, 8", "mov i32:[p], a", "adds i32:[p], i32:[p], b", "mov r, i32:[p]"],
                    "int32_t t = a; t += b; return t;"))
    rows.append(Row("load_i8", ["i32"], "i64", ["local i64 p", "alloca p, 8", "mov i32:[p], a", "mov r, i8:[p + 1]"],
                    "int32_t t = a; int8_t b; memcpy(&b, (char*)&t + 1, 1); return b;"))
    rows.append(Row("load_u16", ["i32"], "i64", ["local i64 p", "alloca p, 8", "mov i32:[p], a", "mov r, u16:[p + 2]"],
                    "int32_t t = a; uint16_t h; memcpy(&h, (char*)&t + 2, 2); return h;"))
    # An alloca frame indexed with scale, filled through memset imported by name.
    rows.append(Row("frame_memset", ["i32", "i32"], "i64",
                    ["local i64 p, i, q", "alloca p, 64", "call proto_pip, memset, q, p, a, 64", "and i, b, 7",
                     "mov i32:[p + 4 + i*8], b", "mov r, i64:[p + 0 + i*8]"],
                    "int64_t f[8]; memset(f, a, 64); int i = b & 7; int32_t t = b; memcpy((char*)f + 4 + i * 8, &t, 4); return f[i];",
                    decls="import memset\nproto proto_pip(p, i32, i64): p"))
    # A zeroed block that keeps its value from call to call.
    rows.append(Row("bss_counter", ["i64"], "i64", ["local i64 p", "mov p, counter", "add r, i64:[p + 8], a", "mov i64:[p + 8], r"],
                    "static int64_t counter[2]; counter[1] += a; return counter[1];", decls="bss counter 16"))
    # A forward resolved at link to a function defined after its caller.
    rows.append(Row("forward_call", ["i64", "i64"], "i64", ["call proto_lll, later, r, a, b", "mul r, r, 3"],
                    "return (a - b) * 3;", decls="forward later\nproto proto_lll(i64, i64): i64"))
    # A struct built by the callee in the caller's block ("stackret").
    rows.append(Row("stackret_pair", ["i32", "i32"], "i64",
                    ["local i64 p", "alloca p, 16", "call proto_pii, make_pair, p, a, b", "mul r, i64:[p + 8], 3",
                     "sub r, r, i32:[p]"],
                    "struct pair q = make_pair(a, b); return q.y * 3 - q.x;", decls="forward make_pair\nproto proto_pii(p, i32, i32)"))
    return rows


MIR_HELPERS = """func later(i64 a, i64 b): i64
  local i64 r
  sub r, a, b
  ret r
endfunc
func make_pair(p stackret, i32 a, i32 b)
  local i64 t
  adds t, a, b
  mov i32:[stackret], t
  mul t, a, b
  mov i64:[stackret + 8], t
  ret
endfunc
"""

C_HEADER = """#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
struct pair { int32_t x; int64_t y; };
static struct pair make_pair(int32_t a, int32_t b) { struct pair q; q.x = a + b; q.y = (int64_t)a * b; return q; }
"""


def write_sides(rows, work):
    mir = ["module M0"]
    seen = set()
    for row in rows:
        for line in row.decls.splitlines():
            if line not in seen:
                seen.add(line)
                mir.append(line)
    c = [C_HEADER]
    dispatch = []
    for row in rows:
        params = ", ".join(f"{kind} {chr(97 + n)}" for n, kind in enumerate(row.args))
        mir.append(f"func {row.name}({params}): {row.result}")
        mir.append(f"  local {REG[row.result]} r")
        mir.extend("  " + line for line in row.mir)
        mir.append("  ret r")
        mir.append("endfunc")
        cparams = ", ".join(f"{C_TYPES[kind]} {chr(97 + n)}" for n, kind in enumerate(row.args))
        c.append(f"static {C_TYPES[row.result]} {row.name}({cparams}) {{ {row.c} }}")
        # Read into locals first: the order in which C evaluates arguments is unspecified.
        reads = []
        for n, kind in enumerate(row.args):
            conv = {"f": "strtof", "d": "strtod"}.get(kind, "(" + C_TYPES[kind] + ")strtoll")
            extra = "" if kind in ("f", "d") else ", 0"
            reads.append(f"{C_TYPES[kind]} {chr(97 + n)} = {conv}(strtok(NULL, \" \"), NULL{extra});")
        call = f"{row.name}({', '.join(chr(97 + n) for n in range(len(row.args)))})"
        if row.result in LIMITS:
            out = f'printf("%lld\\n", (long long){call});'
        else:
            out = f'printf("%a\\n", (double){call});'
        dispatch.append(f'    if (!strcmp(name, "{row.name}")) {{ {" ".join(reads)} {out} continue; }}')
    mir.append(MIR_HELPERS + "endmodule")
    c.append("int main(void) {\n  char line[512];\n  while (fgets(line, sizeof line, stdin)) {\n"
             "    line[strcspn(line, \"\\n\")] = 0;\n    char* name = strtok(line, \" \");\n    if (!name) continue;")
    c.extend(dispatch)
    c.append('    printf("unknown %s\\n", name);\n  }\n  return 0;\n}')
    (work / "table.mir").write_text("\n".join(mir) + "\n")
    (work / "table.c").write_text("\n".join(c) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mirtool", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--cases", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=20261216)
    parser.add_argument("--wrap", default="")
    parser.add_argument("--native", action="store_true", help="runs the modules as machine code")
    options = parser.parse_args()
    work = pathlib.Path(options.work)
    work.mkdir(parents=True, exist_ok=True)
    rows = binary_rows() + compare_rows() + conversion_rows() + memory_rows()
    write_sides(rows, work)
    rng = random.Random(options.seed)
    lines = []
    for n in range(options.cases):
        row = rows[n % len(rows)]
        values = row.gen(rng) if row.gen else [rand_value(kind, rng) for kind in row.args]
        lines.append(" ".join([row.name] + [text(kind, v) for kind, v in zip(row.args, values)]))
    cases = "\n".join(lines) + "\n"
    subprocess.run(["gcc", "-O1", "-fwrapv", "-o", str(work / "table_ref"), str(work / "table.c"), "-lm"], check=True)
    expected = subprocess.run([str(work / "table_ref")], input=cases, capture_output=True, text=True, check=True).stdout
    got = subprocess.run(shlex.split(options.wrap) + [options.mirtool] + (["--native"] if options.native else []) + ["run", str(work / "table.mir"), "-"],
                         input=cases, capture_output=True, text=True)
    if got.returncode != 0:
        print(got.stderr, file=sys.stderr)
        print(f"mirtool ended with {got.returncode}", file=sys.stderr)
        return 1
    mismatches = [(case, want, have) for case, want, have in zip(lines, expected.splitlines(), got.stdout.splitlines())
                  if want != have]
    if len(got.stdout.splitlines()) != len(lines):
        mismatches.append(("(line count)", str(len(lines)), str(len(got.stdout.splitlines()))))
    for case, want, have in mismatches[:20]:
        print(f"{case}: C gives {want}, mirtool {have}", file=sys.stderr)
    print(f"{len(rows)} rows, {len(lines)} cases, {len(mismatches)} mismatches")
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
