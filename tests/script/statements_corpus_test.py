#!/usr/bin/env python3
"""The statement corpus: each program NAME.ox (through orvex-stream) is checked by oxtree
against NAME.check, printed against NAME.print, and its bindings dumped against NAME.names
where there is one. The printed programs parse again with orvex-parse and with ANTLR's TestRig
on the same grammar, and print the same. Tables of small programs show which bodies always
return and which type tests are decided before run time; stored trees that no source text
makes (absent parts, calculated case values, deep nesting) end with a report, never a crash.

  statements_corpus_test.py OXTREE ORVEX_STREAM ORVEX_PARSE JAVA_CLASSPATH
"""
import os
import sys
import tempfile
import unittest

import corpus_tools
from corpus_tools import run

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus", "statements")
sys.path.insert(0, os.path.join(HERE, "corpus", "functions"))
import programs  # noqa: E402
from programs import T, block, function, integer, local, node, text  # noqa: E402
OXTREE, ORVEX_STREAM, ORVEX_PARSE, CLASSPATH = sys.argv[1:5]
# Type tests print as the declarations they share their fields with, not as source.
SHORTENED_PRINTS = {"folds.ox"}


corpus_files = corpus_tools.Corpus(CORPUS, OXTREE, ORVEX_STREAM)
read, source_stream, oxtree = corpus_files.read, corpus_files.source_stream, corpus_files.oxtree


def check_source(source):
    return oxtree("check", data=source_stream(source.encode()))


def corpus():
    return sorted(name for name in os.listdir(CORPUS) if name.endswith(".ox"))


class Corpus(unittest.TestCase):
    def test_checks_prints_and_bindings_match_the_goldens(self):
        self.assertTrue(corpus())
        for name in corpus():
            base = name[:-3]
            with self.subTest(name):
                stream = source_stream(read(name))
                self.assertEqual(oxtree("check", data=stream), read(base + ".check").decode())
                self.assertEqual(oxtree("print", data=stream), read(base + ".print").decode())
                if os.path.exists(os.path.join(CORPUS, base + ".names")):
                    self.assertEqual(oxtree("dump", "--resolved", data=stream), read(base + ".names").decode())

    def test_printed_programs_parse_again_and_print_the_same(self):
        for name in corpus():
            if name in SHORTENED_PRINTS:
                continue
            with self.subTest(name):
                printed = read(name[:-3] + ".print")
                with tempfile.NamedTemporaryFile(suffix=".ox") as written:
                    written.write(printed)
                    written.flush()
                    parsed = run(ORVEX_PARSE, written.name)
                    rig = run("java", "-cp", CLASSPATH, "org.antlr.v4.gui.TestRig", "Orvex", "compileUnit",
                              written.name)
                self.assertIn(b"syntax errors: 0", parsed.stdout, parsed.stdout.decode()[-2000:])
                self.assertEqual(rig.returncode, 0, rig.stderr.decode()[-2000:])
                self.assertEqual(rig.stderr, b"", rig.stderr.decode()[-2000:])
                self.assertEqual(oxtree("print", data=source_stream(printed)), printed.decode())


HIERARCHY = "class Animal { }\nclass Dog : Animal { }\nclass Cat : Animal { }\ninterface Pet { }\n"


class Tables(unittest.TestCase):
    def test_bodies_that_always_return(self):
        rows = [
            ("if b { return 1; }", True),
            ("if b { return 1; } else { return 2; }", False),
            ("if b { return 1; } else { int a = 0; }", True),
            ("if b { return 1; } else if b { return 2; }", True),
            ("if b { return 1; } else if b { return 2; } else { return 3; }", False),
            ("while b { return 1; }", True),
            ("do { return 1; } while b;", True),
            ("for (;;) { return 1; }", True),
            ("for i in 0..<3 { return i; }", True),
            ("switch 1 { case 1: return 1; default: return 2; }", True),
        ]
        for body, reported in rows:
            with self.subTest(body):
                reports = check_source("class R { int F(bool b) { " + body + " } }\n")
                self.assertEqual("must return something" in reports, reported, reports)

    def test_type_tests_decided_before_run_time(self):
        # (static type, tested type, then-block checked, else-block checked)
        rows = [
            ("Dog", "Dog", True, False),
            ("Dog", "Animal", True, False),
            ("Dog", "Cat", False, True),
            ("Animal", "Dog", True, True),
            ("object", "Dog", True, True),
            ("object", "int", True, True),
            ("Animal", "Pet", True, True),
            ("Pet", "Dog", True, True),
        ]
        for static, tested, then_checked, else_checked in rows:
            with self.subTest(static=static, tested=tested):
                reports = check_source(HIERARCHY + "class F { void G(" + static + " v) { if v is " + tested +
                                       " { int t = inThen; } else { int e = inElse; } } }\n")
                self.assertEqual("Can't resolve inThen" in reports, then_checked, reports)
                self.assertEqual("Can't resolve inElse" in reports, else_checked, reports)

    def test_a_type_value_downcast_is_decided(self):
        reports = check_source(HIERARCHY + "class F { void G() { if Animal is Dog { int t = inThen; } "
                                           "else { int e = inElse; } } }\n")
        self.assertNotIn("inThen", reports)
        self.assertIn("Can't resolve inElse", reports)


def method_call(target, name, *arguments):
    callee = node("IndexNode", isMemberAccess=1, object=target, selector=text(name))
    return node("FunctionCallNode", callee=callee, arguments=list(arguments))


def name(text_):
    return node("VarNode", name=text_.encode())


def switch(value, cases, default=None):
    return node("SwitchNode", value=value, caseValues=[{"values": [{"item": v} for v in values]} for values, _ in cases],
                caseBlocks=[b for _, b in cases], defaultBlock=default)


def checked(*statements, parameters=((T("int"), "n"),)):
    return oxtree("check", data=programs.stream([function(T("void"), "F", list(parameters), block(*statements))]))


def use(name_):
    return local(T("int"), "x", name(name_))


class StoredTrees(unittest.TestCase):
    def test_absent_parts_answer_as_the_checks_say(self):
        rows = [
            ("while without condition", node("WhileNode", body=block(use("inBody"))), ""),
            ("while without body", node("WhileNode", condition=name("n")), ""),
            ("if without condition", node("BranchNode", thenBlock=block(use("inThen"))), ""),
            ("if without then-block", node("BranchNode", condition=node("BoolNode", value=1),
                                           elseBranch=block(use("inElse"))), "Can't resolve inElse"),
            ("for without anything", node("ForNode"), ""),
            ("foreach without collection", node("ForeachNode", variable=b"i", body=block(use("inBody"))), ""),
            ("foreach without body", node("ForeachNode", variable=b"i",
                                         collection=node("RangeNode", to=integer(3))), ""),
            ("switch without value", switch(None, []), "requires a value"),
            ("case without block", switch(name("n"), [([integer(1)], None), ([integer(2)], block(use("inCase")))]),
             "Can't resolve inCase"),
            ("case without value", switch(name("n"), [([None], block())]), "case requires a value"),
            ("assignment without value", node("AssignNode", target=name("n")), ""),
            ("conditional without arm", node("TernaryNode", condition=node("BoolNode", value=1)), ""),
        ]
        for label, statement, reported in rows:
            with self.subTest(label):
                reports = checked(statement, use("after"))
                if reported:
                    self.assertIn(reported, reports)
                if label.startswith(("while without condition", "if without condition")):
                    self.assertEqual(reports, "")

    def test_a_range_without_a_bound_checks_and_prints_without_it(self):
        stored = programs.stream([function(T("void"), "F", [], block(
            local(None, "upTo", node("RangeNode", operatorKind=1, to=integer(3))),
            local(None, "from", node("RangeNode", operatorKind=0, **{"from": integer(2)}))))])
        self.assertEqual(oxtree("check", data=stored), "")
        printed = oxtree("print", data=stored)
        self.assertIn("var upTo = ..<3;\n", printed)
        self.assertIn("var from = 2...;\n", printed)

    def test_case_values_must_be_written_in_place(self):
        rows = [
            ("int", [method_call(integer(1), "Add", integer(2))], True),
            ("int", [method_call(integer(1), "Neg")], False),
            ("int", [node("CharNode", value=97)], False),
            ("string", [name("other")], True),
            ("string", [text("a")], False),
        ]
        for kind, values, reported in rows:
            with self.subTest(kind=kind, value=values[0]["kind"]):
                parameters = ((T(kind), "n"), (T(kind), "other"))
                reports = checked(switch(name("n"), [(values, block())]), parameters=parameters)
                self.assertEqual("switch value must not be calculated" in reports, reported, reports)

    def test_negated_and_plain_cases_of_one_value_are_duplicates_only_when_equal(self):
        minus = method_call(integer(1), "Neg")
        self.assertEqual(checked(switch(name("n"), [([minus], block()), ([integer(1)], block())])), "")
        reports = checked(switch(name("n"), [([minus], block()), ([method_call(integer(1), "Neg")], block())]))
        self.assertIn("duplicate case value", reports)

    def test_an_enum_variable_as_case_value_is_calculated(self):
        dump = oxtree("load", data=source_stream(
            b"enum Color { Red, Green }\nclass S { void F(Color c, Color d) { switch c { case Color.Red: int a = 0; } } }\n"))
        written = dump[dump.index("                item IndexNode\n"):dump.index("            caseBlocks")]
        variable = '                item VarNode\n                  name "d"\n                  writtenRef 0\n'
        data = run(OXTREE, "store", "-", data=dump.replace(written, variable).encode()).stdout
        self.assertIn("switch value must not be calculated", oxtree("check", data=data))

    def test_three_hundred_nested_loops_and_a_switch_of_three_hundred_cases(self):
        loop = block(use("inside"))
        for _ in range(300):
            loop = block(node("WhileNode", condition=name("n"), body=loop))
        self.assertEqual(checked(loop).count("Can't resolve inside"), 1)
        # The stored form counts cases in one byte: 255 is the most a stored switch holds.
        cases = [([integer(i)], block(node("BreakNode"))) for i in range(254)]
        self.assertEqual(checked(switch(name("n"), cases + [([integer(7)], block())])).count("duplicate case value 7"), 1)
        printed = oxtree("print", data=programs.stream([function(T("void"), "F", [(T("int"), "n")],
                                                                 block(switch(name("n"), cases)))]))
        self.assertEqual(printed.count("case "), 254)

    def test_a_switch_of_three_hundred_cases_is_refused_by_the_stored_form(self):
        cases = "".join("case %d: break; " % i for i in range(300))
        with tempfile.NamedTemporaryFile(suffix=".ox") as source:
            source.write(("class S { void F(int n) { switch n { " + cases + "} } }\n").encode())
            source.flush()
            made = run(ORVEX_STREAM, source.name)
        self.assertNotEqual(made.returncode, 0)
        self.assertIn(b"a list of 300 entries cannot be stored (at most 255): caseValues", made.stderr)
        self.assertNotIn(b"Sanitizer", made.stderr)

if __name__ == "__main__":
    sys.setrecursionlimit(100000)
    unittest.main(argv=sys.argv[:1])
