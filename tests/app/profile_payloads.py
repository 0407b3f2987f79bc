#!/usr/bin/env python3
"""Reads the profiler's messages out of the editor stand-in's output by their grammar and fails
on any payload that doesn't parse whole. Prints one line per message: the tag, then for a frame
the paths of its sections ("/"-joined names, the main loop's and the draw's empty names as
"logic" and "draw") and for a call tree the paths of its keys.
    profile_payloads.py <stand-in output>"""
import sys


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def field(self):
        end = self.data.index(b";", self.at)
        text, self.at = self.data[self.at:end], end + 1
        return text

    def int(self):
        return int(self.field())

    def time(self):
        value = float(self.field())
        if value > 0:
            raise ValueError("a positive time %r" % value)
        return value

    def name(self):
        length = self.int()
        text = self.data[self.at:self.at + length]
        if len(text) != length or self.data[self.at + length:self.at + length + 1] != b";":
            raise ValueError("a name not ended by ';'")
        self.at += length + 1
        return text.decode()


def sections(reader, prefix, paths):
    for _ in range(reader.int()):
        category = reader.int()
        reader.time(), reader.time()
        name = reader.name() or {3: "draw", 4: "logic"}.get(category, "")
        paths.append(prefix + name)
        sections(reader, prefix + name + "/", paths)


def frame(reader):
    paths = []
    reader.time()
    sections(reader, "", paths)
    for _ in range(reader.int()):
        reader.int(), reader.int(), reader.time(), reader.time()
        paths.append("thread:" + reader.name())
    return paths


def calls(reader, prefix, paths):
    for _ in range(reader.int()):
        total, own = reader.time(), reader.time()
        if own < total:
            raise ValueError("a node's own time beyond its total")
        key = reader.name()
        paths.append(prefix + key)
        calls(reader, prefix + key + "/", paths)


def main():
    with open(sys.argv[1], "rb") as f:
        lines = f.read().split(b"\n")
    for line in lines:
        tag = line[:4]
        if tag not in (b"PFFR", b"PFLU"):
            continue
        length, payload = line[5:].split(b" ", 1)
        if int(length) != len(payload):
            raise ValueError("a %s of %s bytes holds %d" % (tag, length, len(payload)))
        reader, paths = Reader(payload), []
        if tag == b"PFFR":
            paths = frame(reader)
        else:
            calls(reader, "", paths)
        if reader.at != len(payload):
            raise ValueError("%s: bytes left after byte %d" % (tag, reader.at))
        print(tag.decode(), " ".join(paths))


main()
