#!/usr/bin/env python3
"""oxtree's type rules against tests/script/ast/type_model.py on random types and hierarchies
drawn by hypothesis: the same answers and the same messages. Usage: type_rules_test.py OXTREE"""
import os
import subprocess
import sys
import unittest

from hypothesis import HealthCheck, given, settings, strategies as st

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import type_model as model  # noqa: E402

OXTREE = None
CLASS_NAMES = ["Foo", "Bar", "Baz", "IFace", "Qux", "\u00c9t\u00e9"]
NAMES = CLASS_NAMES + ["object", "pobject", "null", "Array", "Map", "Handle", ""]
# Kinds weighted towards the ones with rules of their own.
KINDS = [12] * 8 + [14] * 5 + [16, 17, 18] * 2 + [5, 6, 7, 21, 21, 13] + list(range(24))


def quoted(text):
    return '"' + "".join(chr(b) if 0x20 <= b < 0x7F and b not in b'"\\' else "\\x%02x" % b for b in text.encode()) + '"'


def type_text(t):
    return "(%d [%s] %s %d)" % (t[0], " ".join(type_text(a) for a in t[1]), quoted(t[2]), t[3])


leaf = st.tuples(st.sampled_from(KINDS), st.just([]), st.sampled_from(NAMES), st.sampled_from([0, 0, 0, 1]))
types = st.recursive(
    leaf,
    lambda inner: st.tuples(st.sampled_from(KINDS), st.lists(inner, max_size=3), st.sampled_from(NAMES),
                            st.sampled_from([0, 0, 0, 1])),
    max_leaves=6)


@st.composite
def hierarchies(draw):
    names = draw(st.permutations(CLASS_NAMES))[:draw(st.integers(0, len(CLASS_NAMES)))]
    classes = {}
    for i, name in enumerate(names):
        earlier = names[:i]
        base = draw(st.sampled_from([None] + earlier)) if earlier else None
        interfaces = draw(st.lists(st.sampled_from(earlier), max_size=2, unique=True)) if earlier else []
        classes[name] = (base, interfaces)
    return classes


@st.composite
def cases(draw):
    """(query kind, first, second): a pair of types, a function and argument types, or one type."""
    which = draw(st.sampled_from(["convert"] * 6 + ["args"] * 2 + ["print", "equal"]))
    if which == "args":
        function = draw(st.one_of(types, st.tuples(st.sampled_from([16, 17, 18]), st.lists(types, max_size=4),
                                                    st.just(""), st.just(0))))
        return which, function, draw(st.lists(types, max_size=3))
    first = draw(types)
    # Often the actual type is a near copy of the expected one.
    second = draw(st.one_of(types, st.just(first), st.builds(lambda t, k: (k,) + t[1:], st.just(first), st.sampled_from(KINDS))))
    return which, first, second


class TypeRules(unittest.TestCase):
    @settings(max_examples=100, deadline=None, database=None, suppress_health_check=list(HealthCheck))
    @given(hierarchies(), st.lists(cases(), min_size=100, max_size=100))
    def test_oxtree_agrees_with_the_model(self, classes, drawn):
        queries, expected = [], []
        for name, (base, interfaces) in classes.items():
            queries.append("class name %s base %s interfaces [%d] %s" % (
                quoted(name), quoted(base or ""), len(interfaces), " ".join("item " + quoted(i) for i in interfaces)))
        rules = model.Rules(classes)
        for which, first, second in drawn:
            if which == "print":
                queries.append("print type " + type_text(first))
                expected.append("%s\t%s\t%s" % (model.to_string(first), model.to_string(first, True),
                                                model.to_string(first, False, True)))
                continue
            if which == "equal":
                queries.append("equal a %s b %s" % (type_text(first), type_text(second)))
                expected.append("1" if model.types_equal(first, second) else "0")
                continue
            for quiet in (0, 1):
                rules.messages = []
                if which == "convert":
                    queries.append("convert quiet %d expected %s actual %s" % (quiet, type_text(first), type_text(second)))
                    result = rules.convert(first, second, quiet)
                else:
                    queries.append("args quiet %d function %s arguments [%d] %s" % (
                        quiet, type_text(first), len(second), " ".join("item " + type_text(t) for t in second)))
                    result = rules.arguments(first, second, quiet)
                self.assertTrue(not quiet or not rules.messages)
                expected.append("\t".join(["1" if result else "0"] + rules.messages))
        run = subprocess.run([OXTREE, "types"], input="\n".join(queries).encode(), capture_output=True)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        self.assertEqual(run.stdout.decode().split("\n")[:-1], expected)

    def test_the_messages_of_the_rules(self):
        int_array = "(14 [(5 [] \"\" 0)] \"\" 0)"
        queries = ["convert quiet 0 expected %s actual (14 [(7 [] \"\" 0)] \"\" 0)" % int_array,
                   "args quiet 0 function (18 [(5 [] \"\" 0) (0 [] \"\" 0)] \"\" 0) arguments [2] item (5 [] \"\" 0) item (5 [] \"\" 0)",
                   "args quiet 0 function (5 [] \"\" 0) arguments [0]",
                   "args quiet 1 function (5 [] \"\" 0) arguments [0]"]
        run = subprocess.run([OXTREE, "types"], input="\n".join(queries).encode(), capture_output=True)
        self.assertEqual(run.stdout.decode().split("\n")[:-1], [
            "0\tunexpected array type float[], expected int[]", "0\tparameter count mismatch, expected 1, got 2",
            "0\ttried call on non-function type", "0"])


if __name__ == "__main__":
    OXTREE = sys.argv.pop(1)
    unittest.main()
