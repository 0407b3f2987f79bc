#!/usr/bin/env python3
"""Independent reader of the binary project file ("QBIN"), written from the format's
description with struct and zlib only. The values carry no types, so the field types come
from the command line as id:type pairs. Prints one line per table, object and field value:
  header <projectType> <revision> <version> <objectCount>
  table <xmlId> <count>
  object <xmlId> <id> <order> <stamp> <json name>
  field <xmlId> <objectId> <fieldId> <json value>
Usage: qbin_reader.py FILE ID:TYPE..."""
import json
import struct
import sys
import zlib

MARKER = 0x06054AB6
HEADER_IDS = (53, 54, 17)
GAME = 116


class Block:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += struct.calcsize("<" + fmt)
        return values if len(values) > 1 else values[0]

    def text(self):
        n = self.take("i")
        raw = self.data[self.pos:self.pos + n]
        if len(raw) != n:
            raise ValueError("text beyond the block")
        self.pos += n
        return raw.rstrip(b"\0").decode("utf-8")


def node(block):
    ident, count = block.take("HH")
    return ident, [node(block) for _ in range(count)]


def value(block, kind):
    scalar = {0: lambda: block.take("B"), 1: lambda: block.take("i"), 2: block.text, 3: block.text,
              4: lambda: block.take("f"), 13: lambda: list(block.take("ii")),
              14: lambda: list(block.take("iiii")), 15: lambda: sprite(block),
              16: lambda: list(block.take("iiBB"))}
    element = {6: 14, 7: 15, 8: 13, 9: 2, 10: 1, 11: 2, 12: 4, 17: 16, 20: 0}
    if kind in scalar:
        return scalar[kind]()
    if kind in element:
        return [value(block, element[kind]) for _ in range(block.take("i"))]
    if kind == 18:
        return [[block.text(), block.text(), block.take("i")] for _ in range(block.take("i"))]
    return None  # codes without a value


def sprite(block):
    path = block.text()
    pause = block.take("i")
    name = block.text()
    return [path, pause, name] + list(block.take("iiii"))


def main():
    path, types = sys.argv[1], dict(tuple(int(x) for x in a.split(":")) for a in sys.argv[2:])
    raw = open(path, "rb").read()
    if raw[:4] != b"QBIN":
        sys.exit("not a QBIN file")
    count, raw_size, stored_size = struct.unpack_from("<III", raw, 4)
    data = raw[16:16 + stored_size]
    if stored_size != raw_size:
        data = zlib.decompress(data)
    assert len(data) == raw_size
    block = Block(data)
    root = node(block)
    first = block.take("I")
    stamps = first == MARKER
    project_type = block.take("i") if stamps else struct.unpack("<i", struct.pack("<I", first))[0]
    revision, version = block.take("ii")
    print("header", project_type, revision, version, count)
    out = lambda *parts: print(*parts[:-1], json.dumps(parts[-1], ensure_ascii=False))
    for ident, children in root[1]:
        if ident in HEADER_IDS:
            continue
        if ident == GAME:
            stamp = block.take("i") if stamps else 0
            out("object", GAME, 1, 1, stamp, "")
            for field, _ in children:
                out("field", GAME, 1, field, value(block, types[field]))
            continue
        fields = [c[0] for c in children[0][1]]
        if block.take("I") == MARKER:
            block.take("i")  # versionedId
        objects = block.take("i")
        print("table", ident, objects)
        for _ in range(objects):
            name = block.text() if fields[:1] == [12] else ""
            oid, order = block.take("ii")
            stamp = block.take("i") if fields[3:4] == [55] else -1
            out("object", ident, oid, order, stamp, name)
            for field in fields:
                if field not in (12, 13, 14, 55):
                    out("field", ident, oid, field, value(block, types[field]))


main()
