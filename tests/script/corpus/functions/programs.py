#!/usr/bin/env python3
"""The trees of the function corpus, as the tree creator would make them from each .ox file
beside this one, written as streams by tree_format.py.

  programs.py --write   writes every NAME.oxt here
Each program names the rule its printed text parses with: "class" (the text wrapped in a
class), "interface" (wrapped in an interface) or "block" (a top-level block).
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import tree_format  # noqa: E402

KIND = {name: kind for kind, name in enumerate(tree_format.KIND_NAMES)}
BASIC = {"void": 0, "bool": 4, "int": 5, "char": 6, "float": 7, "double": 8, "long": 9, "string": 11,
         "byte": 22}


def T(name, *arguments):
    """A type as the tree creator writes it: basic names by kind, others as classes."""
    if name in BASIC:
        return (BASIC[name], [], b"", 0)
    return (12, list(arguments), name.encode(), 0)


def empty(kind):
    if kind in ("byte", "i32", "i64"):
        return 0
    if kind == "f32":
        return struct.pack("<f", 0.0)
    if kind == "f64":
        return struct.pack("<d", 0.0)
    if kind == "str":
        return b""
    if kind == "type":
        return (0, [], b"", 0)
    if kind == "node":
        return None
    return []


def node(class_name, **fields):
    kind = KIND[class_name]
    made = {"kind": kind}
    for field_kind, field, _, entry in tree_format.SCHEMA[kind]:
        value = fields.pop(field, empty(field_kind))
        if entry and [name for _, name, _, _ in entry] == ["item"]:
            value = [{"item": item} for item in value]
        made[field] = value
    assert not fields, fields
    return made


def block(*statements):
    return node("BlockNode", statements=list(statements))


def function(return_type, name, parameters, body, static=0):
    return node("FunctionDef", functionKind=-1, name=name.encode(), isStatic=static,
                parameters=[node("bpParam", type=t, name=n.encode()) for t, n in parameters],
                returnType=return_type, body=body)


def local(type_, name, initializer=None):
    return node("VarDefNode", type=type_ or (0, [], b"", 0), name=name.encode(), initializer=initializer)


def ret(value=None, yield_=0):
    return node("ReturnNode", value=value, isYield=yield_)


def integer(value):
    return node("IntNode", value=value)


def text(value, parts=(), formats=()):
    return node("StringNode", text=value.encode(), parts=list(parts), formats=[f.encode() for f in formats])


def default(type_):
    return node("DefaultNode", type=type_)


PROGRAMS = {
    "blocks": ("class", [
        function(T("void"), "NotExecutable", [], block(text("text"), local(T("int"), "a", integer(1)))),
        function(T("void"), "StopsAtFailure", [], block(
            local(T("int"), "a", integer(1)),
            local(None, "b", default(T("void"))),
            text("never checked"))),
        function(T("int"), "Add", [(T("int"), "a"), (T("int"), "b")], block(ret(integer(0))), static=1),
    ]),
    "returns": ("class", [
        function(T("int"), "NoReturn", [], block(local(T("int"), "a", integer(1)))),
        function(T("void"), "NothingNeeded", [], block(local(T("int"), "a", integer(1)))),
        function(T("CoroutineVoid"), "Steps", [], block(node("BreakNode", isYield=1))),
        function(T("Coroutine", T("int")), "Numbers", [], block(ret(integer(1), 1))),
        function(T("Coroutine", T("int")), "WrongYield", [], block(ret(text("x"), 1))),
        function(T("void"), "ValueFromVoid", [], block(ret(integer(1)))),
        function(T("int"), "TextForInt", [], block(ret(text("s")))),
        function(T("void"), "Bare", [], block(ret())),
    ]),
    "inferred": ("block", [
        block(ret(integer(1)), ret(text("two"))),
    ]),
    "leave": ("class", [
        function(T("void"), "Leave", [], block(node("BreakNode"), node("ContinueNode"), ret())),
    ]),
    "locals": ("class", [
        function(T("int"), "Locals", [(T("int"), "x"), (T("int"), "x")], block(
            local(T("int"), "x", integer(3)),
            local(T("int"), "a", integer(1)),
            local(T("int"), "a", integer(2)),
            local(None, "b", integer(5)),
            local(T("float"), "f", integer(1)),
            local(T("string"), "s", integer(1)),
            ret(integer(3)))),
    ]),
    "literals": ("class", [
        function(T("void"), "Literals", [], block(
            local(T("string"), "s", text('quote " backslash \\ newline \n tab \t dollar $ cr \r bell \x07 end')),
            local(T("string"), "t", text("a", [integer(1), text("b")], ["", ""])),
            local(T("string"), "u", text("pad ", [integer(7)], ["02d"])),
            local(T("string"), "w", text("bad ", [integer(7)], ["%n"])),
            local(T("string"), "v", text("wide ", [integer(7)], ["lld"])),
            local(T("char"), "q", node("CharNode", value=ord("'"))),
            local(T("char"), "n", node("CharNode", value=ord("\n"))),
            local(T("char"), "e", node("CharNode", value=0xE9)),
            local(T("double"), "d", node("DoubleNode", value=struct.pack("<d", 0.1))),
            local(T("double"), "big", node("DoubleNode", value=struct.pack("<d", 1e20))),
            local(T("double"), "small", node("DoubleNode", value=struct.pack("<d", 1e-5))),
            local(T("double"), "many", node("DoubleNode", value=struct.pack("<d", 123456789.0))),
            local(T("double"), "negativeZero", node("DoubleNode", value=struct.pack("<d", -0.0))),
            local(T("float"), "g", node("FloatNode", value=struct.pack("<f", 0.1))),
            local(T("float"), "huge", node("FloatNode", value=struct.pack("<f", 1e20))),
            local(T("long"), "m", node("Int64Node", value=-(2 ** 63))),
            local(T("int"), "i", integer(-(2 ** 31))),
            local(T("bool"), "b", node("BoolNode", value=1)),
            local(T("object"), "o", node("NullNode")),
            local(T("int"), "z", default(T("int"))),
            local(T("byte"), "y", default(T("byte"))),
        )),
    ]),
    "bodiless": ("interface", [
        function(T("int"), "Declared", [(T("int"), "a")], None),
    ]),
}


def stream(records):
    return tree_format.write_stream(True, tree_format.NEWEST, records)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if sys.argv[1:] != ["--write"]:
        sys.exit(__doc__)
    for name, (_, records) in PROGRAMS.items():
        with open(os.path.join(here, name + ".oxt"), "wb") as out:
            out.write(stream(records))


if __name__ == "__main__":
    main()
