#!/usr/bin/env python3
"""The engine binding as oxtree shows it: the registry of the bundled game against its golden,
the table classes' properties against the list written from the schema's field tables
(make_field_golden.py), and a program compiled from source reading and writing a fixture
game through handles.

  registry_test.py OXTREE ORVEX_STREAM GAME.qed
"""
import difflib
import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
OXTREE, ORVEX_STREAM, GAME = sys.argv[1], sys.argv[2], sys.argv[3]
SCALARS = {"bool", "int", "string", "path", "float", "point", "rect", "sprite", "ActionCommand"}


def run(*arguments, data=None):
    done = subprocess.run(arguments, input=data, capture_output=True, timeout=300)
    assert done.returncode == 0, done.stderr.decode()
    return done


def registry():
    return run(OXTREE, "registry", "--dump", GAME).stdout.decode()


def table_properties(dump):
    """'Class.Property : type' of each field property, links as 'link' and 'link list'."""
    properties, owner = set(), None
    for line in dump.splitlines():
        heading = re.match(r"^class (\S+)\b.* table -?\d+$", line)
        if heading or not line.startswith("  "):
            owner = heading.group(1) if heading else None
            continue
        field = re.match(r"^  property (\S+) : (\S+) get set field \d+$", line)
        if owner and field:
            name, kind = field.groups()
            if kind.endswith("List"):
                kind = "link list"
            elif kind not in SCALARS and not kind.endswith("[]"):
                kind = "link"
            properties.add(f"{owner}.{name} : {kind}")
    return properties


class Registry(unittest.TestCase):
    def test_the_registry_matches_its_golden(self):
        with open(os.path.join(HERE, "registry.txt"), encoding="utf-8") as file:
            golden = file.read()
        dump = registry()
        self.assertEqual(dump, golden, "".join(difflib.unified_diff(golden.splitlines(True), dump.splitlines(True))))

    def test_every_field_property_is_named_and_typed_as_the_field_tables_say(self):
        with open(os.path.join(HERE, "field_properties.txt"), encoding="utf-8") as file:
            expected = set(file.read().splitlines())
        found = table_properties(registry())
        self.assertEqual(sorted(found - expected), [])
        self.assertEqual(sorted(expected - found), [])
        for each in ["Game.CurrentScene : link", "CommentSetEntry.Text : link", "ActionPart.Command : ActionCommand"]:
            self.assertIn(each, found)

    def test_a_second_registration_and_the_engine_types_resolve_without_errors(self):
        done = run(OXTREE, "registry", "--dump", GAME)
        self.assertNotIn("Engine type registration: ", done.stderr.decode())
        dump = done.stdout.decode()
        self.assertIn("  property CurrentScene : Scene get set field", dump)
        self.assertIn("  item SceneBrightness = ", dump)


class Handles(unittest.TestCase):
    def test_a_program_reads_and_writes_the_fixture_game_through_handles(self):
        stream = run(ORVEX_STREAM, os.path.join(HERE, "handles.ox")).stdout
        ran = run(OXTREE, "run", "--log-level", "0", "--game", os.path.join(HERE, "fixture", "game.qed"), data=stream)
        with open(os.path.join(HERE, "handles.out"), encoding="utf-8") as file:
            self.assertEqual(ran.stdout.decode(), file.read())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
