#!/usr/bin/env python3
"""A model of strong and weak counts replayed over random programs: assignments of new objects,
other locals, null, weak-field reads and returned objects to locals, strong and weak fields and
array elements. After every statement each local's counts ("c STRONG WEAK", from the tool's
Counts) and every destructor run so far (the object's id) equal the model's; at the end of each
program every object is gone, and the sanitised tool finds nothing left behind.

  counts_model_test.py OXTREE ORVEX_STREAM [PROGRAMS [WRAPPER]]

WRAPPER is a command that runs the tool (valgrind with its options, say).
"""
import os
import random
import subprocess
import sys
import tempfile
import unittest

OXTREE, ORVEX_STREAM = sys.argv[1], sys.argv[2]
PROGRAMS = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
WRAPPER = sys.argv[4].split() if len(sys.argv) > 4 else []
PER_RUN = 100
LOCALS = 3
ELEMENTS = 3

CLASS_HEAD = """class Obj {
  Obj s;
  weak Obj w;
  int id;
  Obj(int i) { id = i; }
  ~Obj { Print(id); }
  static Obj Make(int i) { Obj t = new Obj(i); return t; }
  static Obj Pass(Obj o) { return o; }
"""


class Heap:
    """Objects by id: strong and weak counts, fields; the output the program should print."""

    def __init__(self):
        self.objects, self.out, self.next_id = {}, [], 1

    def new(self):
        made = self.next_id
        self.next_id += 1
        self.objects[made] = {"strong": 0, "weak": 0, "s": None, "w": None, "dead": False}
        return made

    def inc(self, ref):
        if ref:
            self.objects[ref]["strong"] += 1

    def dec(self, ref):
        if not ref:
            return
        obj = self.objects[ref]
        obj["strong"] -= 1
        if obj["strong"] == 0:
            # The body runs first, then the fields are released in their order.
            self.out.append(str(ref))
            obj["dead"] = True
            strong, weak = obj["s"], obj["w"]
            obj["s"] = obj["w"] = None
            self.dec(strong)
            if weak:
                self.objects[weak]["weak"] -= 1

    def store(self, holder, key, ref):
        """A strong slot takes the new reference before the old one goes."""
        self.inc(ref)
        old = holder[key]
        holder[key] = ref
        self.dec(old)

    def store_weak(self, obj, ref):
        if ref:
            self.objects[ref]["weak"] += 1
        old = obj["w"]
        obj["w"] = ref
        if old:
            self.objects[old]["weak"] -= 1

    def reaches(self, start, target):
        """Whether target lies on start's chain of strong fields."""
        while start:
            if start == target:
                return True
            start = self.objects[start]["s"]
        return False

    def counts(self, ref):
        if not ref:
            return "c null"
        obj = self.objects[ref]
        return "c %d %d" % (obj["strong"], obj["weak"])


def make_program(rng, heap, index, statements):
    """One function of random statements and the output the model expects of it."""
    lines = ["  static void T%d() {" % index]
    slots = {"L%d" % n: None for n in range(LOCALS)}
    elements = {n: None for n in range(ELEMENTS)}
    for name in slots:
        lines.append("    Obj %s = null;" % name)
    lines.append("    Obj[] A = new Obj[](%d);" % ELEMENTS)
    names = list(slots)

    def value():
        """A right-hand side: its text and the reference it yields (made on the heap)."""
        kind = rng.choice(["new", "local", "null", "make", "pass", "weak"])
        if kind in ("new", "make"):
            made = heap.new()
            return ("new Obj(%d)" if kind == "new" else "Make(%d)") % made, made, True
        other = rng.choice(names)
        if kind == "local":
            return other, slots[other], False
        if kind == "pass":
            return "Pass(%s)" % other, slots[other], False
        if kind == "weak" and slots[other]:
            target = heap.objects[slots[other]]["w"]
            alive = target if target and not heap.objects[target]["dead"] else None
            return "%s.w" % other, alive, False
        return "null", None, False

    for _ in range(statements):
        target = rng.choice(["local", "local", "field", "weak", "element", "read"])
        holder = rng.choice(names)
        if target in ("field", "weak") and not slots[holder]:
            target = "local"
        if target == "read":
            position = rng.randrange(ELEMENTS)
            lines.append("    %s = A[%d];" % (holder, position))
            heap.store(slots, holder, elements[position])
        elif target == "weak":
            other = rng.choice(names)
            lines.append("    %s.w = %s;" % (holder, other))
            heap.store_weak(heap.objects[slots[holder]], slots[other])
        else:
            text, ref, fresh = value()
            if target == "field" and ref and heap.reaches(ref, slots[holder]):
                text, ref, fresh = "null", None, False  # no strong cycle: counts cannot free one
            if fresh:
                heap.objects[ref]["strong"] = 1  # the statement's own reference
            if target == "local":
                lines.append("    %s = %s;" % (holder, text))
                heap.store(slots, holder, ref)
            elif target == "field":
                lines.append("    %s.s = %s;" % (holder, text))
                heap.store(heap.objects[slots[holder]], "s", ref)
            else:
                position = rng.randrange(ELEMENTS)
                lines.append("    A[%d] = %s;" % (position, text))
                heap.store(elements, position, ref)
            if fresh:
                heap.dec(ref)  # dropped at the statement's end
        for name in names:
            lines.append("    Counts(%s);" % name)
            heap.out.append(heap.counts(slots[name]))
    # The locals go in their order at the function's end, then the array and its elements.
    for name in names:
        heap.dec(slots[name])
    for position in range(ELEMENTS):
        heap.dec(elements[position])
    lines.append("  }")
    return lines


def run_programs(seed, count):
    rng = random.Random(seed)
    heap = Heap()
    body = []
    for index in range(count):
        body += make_program(rng, heap, index, rng.randint(4, 14))
    calls = " ".join("T%d();" % n for n in range(count))
    source = CLASS_HEAD + "\n".join(body) + "\n  static void Main() { %s }\n}\n" % calls
    with tempfile.NamedTemporaryFile("w", suffix=".ox", delete=False) as file:
        file.write(source)
        path = file.name
    try:
        made = subprocess.run([ORVEX_STREAM, path], capture_output=True, timeout=300)
    finally:
        os.unlink(path)
    assert made.returncode == 0, made.stderr.decode()[:2000]
    ran = subprocess.run(WRAPPER + [OXTREE, "run", "--log-level", "0"], input=made.stdout, capture_output=True,
                         timeout=1800)
    alive = [ref for ref, obj in heap.objects.items() if not obj["dead"]]
    return ran, heap.out, alive


class CountsModel(unittest.TestCase):
    def test_random_programs_keep_the_models_counts(self):
        for first in range(0, PROGRAMS, PER_RUN):
            with self.subTest(first=first):
                ran, expected, alive = run_programs(90 + first, min(PER_RUN, PROGRAMS - first))
                self.assertEqual(alive, [])
                self.assertEqual(ran.returncode, 0, ran.stderr.decode()[-3000:])
                got = ran.stdout.decode().splitlines()
                for line, (have, want) in enumerate(zip(got, expected)):
                    self.assertEqual(have, want, "line %d of the run of seed %d" % (line + 1, 90 + first))
                self.assertEqual(len(got), len(expected))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
