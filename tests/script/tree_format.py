#!/usr/bin/env python3
"""A reader, writer and text dump of the Orvex binary syntax-tree format, written from the
format's description alone, to check the engine's own against.

A node is a dict {"kind": k, field: value, ...}; an absent node is None. A type is a tuple
(kind, [arguments], name bytes, ref). Lists of composite entries hold dicts of their fields.
"""
import struct

KIND_NAMES = [
    "IndexNode", "bpCapture", "bpParam", "OverloadNode", "FunctionDef", "VariableDef", "FieldDef",
    "IFunctionDef", "ClassDef", "StringNode", "BoolNode", "IntNode", "CharNode", "FloatNode",
    "VarDefNode", "VarNode", "FunctionCallNode", "FunctionNode", "SwitchNode", "MapConstructor",
    "ArrayConstructor", "ReturnNode", "BlockNode", "BreakNode", "ContinueNode", "WhileNode",
    "BranchNode", "RangeNode", "NullNode", "ForeachNode", "ForNode", "AssignNode", "LocalNode",
    "NewNode", "IsNode", "AsNode", "TernaryNode", "NewClassNode", "OptNode", "DoubleNode",
    "ExtensionDef", "Int64Node", "EnumDef", "DefaultNode"]
ABSENT = 0x64
NEWEST = 5


def f(kind, name, since=0, entry=None):
    """One field: its encoding, name, the version that added it, the fields of list entries."""
    return (kind, name, since, entry)


def nodes(name, since=0):
    return f("list8", name, since, [f("node", "item")])


def strings(name):
    return f("list8", name, 0, [f("str", "item")])


TYPE_TEST = [f("str", "name"), f("type", "type"), f("node", "initializer")]
SCHEMA = {
    0: [f("node", "object"), f("node", "selector"), f("byte", "isMemberAccess"),
        f("list32", "templateArgs", 0, [f("type", "item")]), f("byte", "refWritten", 3),
        f("byte", "optionalChain", 5)],
    1: [f("str", "name"), f("byte", "isQualified"), f("i32", "referenceMode")],
    2: [f("type", "type"), f("str", "name")],
    3: [nodes("overloads")],
    4: [f("i32", "functionKind"), f("str", "name"), f("byte", "isVirtual"), f("byte", "isOverride"),
        f("byte", "isStatic"), nodes("parameters"),
        f("list8", "initializers", 0, [f("str", "name"), nodes("arguments")]),
        strings("templateParameters"), f("type", "returnType"), f("node", "body")],
    5: [f("type", "type"), f("str", "name"), f("node", "initializer"), f("byte", "isStatic"),
        f("i32", "referenceMode"), f("byte", "inImplicitConstructor")],
    6: [f("type", "type"), f("str", "name"), f("byte", "isVirtual"), f("byte", "isOverride"),
        f("byte", "isStatic"), f("byte", "isAutoProperty"), f("byte", "isReadOnly"), f("node", "getter"),
        f("node", "setter"), f("node", "defaultValue", 5)],
    7: [f("str", "name"), nodes("parameters"), f("type", "returnType")],
    8: [f("str", "name"), f("byte", "isSealed", 4), f("byte", "isStruct", 2), f("byte", "isInterface"),
        nodes("interfaceMethods"), nodes("properties"), nodes("fields"), nodes("methods"),
        f("node", "constructors"), f("node", "destructor"), f("node", "staticConstructor"),
        f("node", "staticDestructor"), strings("baseNames"), strings("templateParams")],
    9: [f("byte", "isWide", 1), f("str", "text"), nodes("parts"), strings("formats")],
    10: [f("byte", "value")],
    11: [f("i32", "value"), f("byte", "isFloat")],
    12: [f("i32", "value")],
    13: [f("f32", "value")],
    14: [f("type", "type"), f("str", "name"), f("node", "initializer"), f("i32", "referenceMode")],
    15: [f("str", "name"), f("byte", "writtenRef")],
    16: [f("node", "callee"), nodes("arguments")],
    17: [f("node", "body"), nodes("parameters"), nodes("captures"), f("type", "returnType")],
    18: [f("node", "value"), f("list8", "caseValues", 0, [nodes("values")]), nodes("caseBlocks"),
         f("node", "defaultBlock")],
    19: [nodes("keys"), nodes("values")],
    20: [nodes("elements")],
    21: [f("node", "value"), f("byte", "isYield", 4)],
    22: [nodes("statements")],
    23: [f("byte", "isYield", 4)],
    24: [],
    25: [f("node", "condition"), f("node", "body"), f("byte", "isDoWhile")],
    26: [f("node", "condition"), f("node", "thenBlock"), f("node", "elseBranch")],
    27: [f("i32", "operatorKind"), f("node", "to"), f("node", "from")],
    28: [],
    29: [f("str", "variable"), f("node", "collection"), f("node", "body")],
    30: [nodes("initializers"), f("node", "condition"), f("node", "increment"), f("node", "body")],
    31: [f("node", "value"), f("node", "target")],
    32: [],
    33: [f("type", "type"), nodes("arguments"), f("list8", "initializers", 0, [f("str", "name"), f("node", "value")])],
    34: TYPE_TEST,
    35: TYPE_TEST,
    36: [f("node", "condition"), f("node", "whenTrue"), f("node", "whenFalse")],
    37: [f("node", "classDef"), nodes("arguments", 4)],
    38: [f("node", "value"), f("node", "fallback")],
    39: [f("f64", "value")],
    40: [f("str", "targetName"), nodes("methods")],
    41: [f("i64", "value")],
    42: [f("str", "name"), f("list32", "entries", 0, [f("str", "name"), f("i32", "value")])],
    43: [f("type", "type")],
}
PACK = {"i32": "<i", "i64": "<q", "f32": "<f", "f64": "<d"}


def fields_of(kind, version):
    return [field for field in SCHEMA[kind] if field[2] <= version]


class Reader:
    def __init__(self, data, version):
        self.data, self.pos, self.version = data, 0, version

    def take(self, count):
        if count < 0 or self.pos + count > len(self.data):
            raise ValueError("runs past the end at byte %d" % self.pos)
        chunk = self.data[self.pos:self.pos + count]
        self.pos += count
        return chunk

    def value(self, kind, entry):
        if kind == "byte":
            return self.take(1)[0]
        if kind in PACK:
            raw = self.take(struct.calcsize(PACK[kind]))
            return raw if kind in ("f32", "f64") else struct.unpack(PACK[kind], raw)[0]
        if kind == "str":
            return self.take(struct.unpack("<i", self.take(4))[0])
        if kind == "node":
            return self.node()
        if kind == "type":
            return self.type()
        count = self.take(1)[0] if kind == "list8" else struct.unpack("<i", self.take(4))[0]
        return [self.fields(entry) for _ in range(count)]

    def fields(self, fields):
        return {name: self.value(kind, entry) for kind, name, _, entry in fields if _ <= self.version}

    def node(self):
        kind = self.take(1)[0]
        if kind >= len(KIND_NAMES):
            return None
        node = {"kind": kind}
        node.update(self.fields(SCHEMA[kind]))
        return node

    def type(self):
        kind = self.take(1)[0]
        arguments = [self.type() for _ in range(self.take(1)[0])]
        name = self.value("str", None)
        return (kind, arguments, name, self.take(1)[0])


def read_stream(data):
    """(header?, version, records) of a whole stream."""
    has_header = len(data) >= 5 and data[0] == 0xFF
    version = struct.unpack("<i", data[1:5])[0] if has_header else 0
    reader = Reader(data, version)
    reader.pos = 5 if has_header else 0
    records = []
    while reader.pos < len(data):
        records.append(reader.node())
    return has_header, version, records


class Writer:
    def __init__(self, version):
        self.out, self.version = bytearray(), version

    def value(self, kind, entry, value):
        if kind == "byte":
            self.out.append(value)
        elif kind in ("f32", "f64"):
            self.out += value
        elif kind in PACK:
            self.out += struct.pack(PACK[kind], value)
        elif kind == "str":
            self.out += struct.pack("<i", len(value)) + value
        elif kind == "node":
            self.node(value)
        elif kind == "type":
            self.type(value)
        else:
            self.out += bytes([len(value)]) if kind == "list8" else struct.pack("<i", len(value))
            for item in value:
                self.fields(entry, item)

    def fields(self, fields, values):
        for kind, name, since, entry in fields:
            if since <= self.version:
                self.value(kind, entry, values[name])

    def node(self, node):
        if node is None:
            self.out.append(ABSENT)
            return
        self.out.append(node["kind"])
        self.fields(SCHEMA[node["kind"]], node)

    def type(self, value):
        kind, arguments, name, ref = value
        self.out += bytes([kind, len(arguments)])
        for argument in arguments:
            self.type(argument)
        self.value("str", None, name)
        self.out.append(ref)


def write_stream(has_header, version, records):
    writer = Writer(version)
    if has_header:
        writer.out += b"\xff" + struct.pack("<i", version)
    for record in records:
        writer.node(record)
    return bytes(writer.out)


def quoted(text):
    return '"' + "".join(chr(b) if 0x20 <= b < 0x7F and b not in b'"\\' else "\\x%02x" % b for b in text) + '"'


def type_text(value):
    kind, arguments, name, ref = value
    return "(%d [%s] %s %d)" % (kind, " ".join(type_text(a) for a in arguments), quoted(name), ref)


class Dumper:
    def __init__(self, version):
        self.lines, self.indent, self.version = [], 0, version

    def line(self, text):
        self.lines.append("  " * self.indent + text)

    def value(self, kind, name, entry, value):
        if kind in ("byte", "i32", "i64"):
            self.line("%s %d" % (name, value))
        elif kind in ("f32", "f64"):
            width = 8 if kind == "f32" else 16
            bits = struct.unpack("<I" if kind == "f32" else "<Q", value)[0]
            self.line("%s 0x%0*x" % (name, width, bits))
        elif kind == "str":
            self.line("%s %s" % (name, quoted(value)))
        elif kind == "node":
            self.node(name, value)
        elif kind == "type":
            self.line("%s %s" % (name, type_text(value)))
        else:
            self.line("%s [%d]" % (name, len(value)))
            self.indent += 1
            for item in value:
                self.fields(entry, item)
            self.indent -= 1

    def fields(self, fields, values):
        for kind, name, since, entry in fields:
            if since <= self.version:
                self.value(kind, name, entry, values[name])

    def node(self, name, node):
        if node is None:
            self.line(name + " -")
            return
        self.line("%s %s" % (name, KIND_NAMES[node["kind"]]))
        self.indent += 1
        self.fields(SCHEMA[node["kind"]], node)
        self.indent -= 1


def dump_stream(has_header, version, records):
    dumper = Dumper(version)
    dumper.line("header %d" % version if has_header else "noheader")
    for record in records:
        dumper.node("record", record)
    return "\n".join(dumper.lines) + "\n"
