#!/usr/bin/env python3
"""Writes the property list the registration must give the table classes, from the schema's
field tables in markdown (a table's heading names it, e.g. 'eScenes (object XML name
"Scene"):', then rows '| Id | XML name | Type | Link | Kind | Range 1 | Range 2 |'): one line
'Class.Property : type' per field of the current version, kinds 5 and 19 left out; links are
typed 'link' and link lists 'link list', their classes being the registration's to choose.

  make_field_golden.py SCHEMA.md... > field_properties.txt
"""
import re
import sys

CURRENT_VERSION = 200
# Tables whose field names do not start with their table's singular name.
PREFIXES = {"eActiveTexts": 4, "eActiveActions": 6, "eActiveAnimations": 9, "eCommentSetEntries": 15,
            "eInterfaceClasses": 14, "eAudioBusses": 8}
TYPES = {"ftBool": "bool", "ftInt": "int", "ftString": "string", "ftPath": "path", "ftFloat": "float",
         "ftRectList": "rect[]", "ftSpriteList": "sprite[]", "ftPointList": "point[]", "ftStringList": "string[]",
         "ftIntList": "int[]", "ftPathList": "string[]", "ftFloatList": "float[]", "ftPoint": "point", "ftRect": "rect",
         "ftSprite": "sprite", "ftLink": "link", "ftLinkList": "link list", "ftRecordList": "text[]",
         "ftBoolList": "bool[]"}
ROW = re.compile(r"^\| (\d+) \| (\w+) \| (ft\w+) \| [^|]* \| (\d+) \| ([^|]*) \| ([^|]*) \|")
# The way system's fields are listed in a sentence: 638 "WaySystemBorder" (`ftPointList`, ...,
# range 1 1.., range 2 all).
SPOKEN = re.compile(r'(\d+) "(\w+)" \(`(ft\w+)`[^)]*?kind (\d+), range 1 ([^,]+), range 2 ([^)]+)\)')
TABLE = re.compile(r'(e[A-Z]\w+)\b[^"\n]*object XML name "(\w+)"')


def rows(line, table):
    """(field, XML name, type, kind, range 1, range 2) of each field the line declares."""
    if line.startswith("- `WaySystemFieldDefinition`"):
        return [match.groups() for match in SPOKEN.finditer(line)], ("eWaySystems", "WaySystem")
    row = ROW.match(line)
    return ([row.groups()] if row else []), table


def in_range(text):
    text = text.strip()
    if text == "all":
        return True
    low, _, high = text.partition("..")
    return (not low or int(low) <= CURRENT_VERSION) and (not high or CURRENT_VERSION <= int(high))


def property_name(stripped, kind):
    if kind == "ftString" and stripped == "Id":
        return "GameId"
    if kind == "ftString" and stripped == "Name":
        return "NameField"
    if kind == "ftLink" and stripped == "Name":
        return "NameLink"
    return stripped


def line_of(table, field, xml, kind):
    name, singular = table
    prefix = 4 if name == "eGame" else PREFIXES.get(name, len(name) - 2)
    shown = "ActionCommand" if field == "179" else TYPES[kind]
    return f"{singular}.{property_name(xml[prefix:], kind)} : {shown}"


def main(paths):
    lines = []
    for path in paths:
        table = None
        with open(path, encoding="utf-8") as file:
            for line in file:
                heading = TABLE.search(line)
                if heading and not line.startswith("|"):
                    table = heading.groups()
                elif line.startswith("The game object is the database's one object outside the tables"):
                    table = ("eGame", "Game")
                declared, owner = rows(line, table)
                for field, xml, kind, storage, project, savegame in declared:
                    # Savegame fields (storage 1) are laid out by their savegame versions, the
                    # others by their project versions.
                    if owner and kind in TYPES and in_range(savegame if storage == "1" else project):
                        lines.append(line_of(owner, field, xml, kind))
    sys.stdout.write("".join(line + "\n" for line in sorted(set(lines))))


if __name__ == "__main__":
    main(sys.argv[1:])
