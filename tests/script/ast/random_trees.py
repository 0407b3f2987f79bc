"""Random syntax trees of every kind for tests/script/tree_format.py: absent children, extreme
numbers, NaN payloads and texts of any bytes. Run as a script, writes fuzz seeds to a folder."""
import os
import random
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import tree_format as tf  # noqa: E402

INT_MIN, INT64_MIN = -2**31, -2**63
NAN_BITS = [b"\x00\x00\xc0\x7f", b"\x01\x00\x80\x7f", b"\x00\x00\x00\x80"]  # NaN, a signalling NaN, -0.0


class Trees:
    """Random trees of every kind, with absent children and extreme values."""

    def __init__(self, seed):
        self.random = random.Random(seed)
        self.names = [b"", b"object", b"Map", b"Foo", "h\u00e9llo \u20ac\U0001F600".encode(), b"\x00\xff"]

    def text(self):
        return self.random.choice(self.names + [bytes(self.random.randrange(256) for _ in range(self.random.randrange(6)))])

    def type(self, depth):
        arguments = [self.type(depth + 1) for _ in range(self.random.randrange(3) if depth < 3 else 0)]
        return (self.random.randrange(24), arguments, self.text(), self.random.randrange(2))

    def value(self, kind, entry, depth):
        r = self.random
        if kind == "byte":
            return r.choice([0, 1, 255, r.randrange(256)])
        if kind == "i32":
            return r.choice([0, -1, INT_MIN, 2**31 - 1, r.randrange(-2**31, 2**31)])
        if kind == "i64":
            return r.choice([0, INT64_MIN, 2**63 - 1, r.randrange(-2**63, 2**63)])
        if kind == "f32":
            return r.choice(NAN_BITS + [struct.pack("<f", r.uniform(-1e6, 1e6)), bytes(r.randrange(256) for _ in range(4))])
        if kind == "f64":
            return r.choice([b"\x00" * 7 + b"\x80", b"\x01\x00\x00\x00\x00\x00\xf8\x7f", struct.pack("<d", r.random())])
        if kind == "str":
            return self.text()
        if kind == "node":
            return self.node(depth + 1)
        if kind == "type":
            return self.type(0)
        count = r.randrange(4) if depth < 4 else 0
        return [{name: self.value(k, e, depth) for k, name, _, e in entry} for _ in range(count)]

    def node(self, depth, kind=None):
        if kind is None:
            if depth > 4 or self.random.random() < 0.25:
                return None
            kind = self.random.randrange(len(tf.KIND_NAMES))
        node = {"kind": kind}
        for field_kind, name, _, entry in tf.SCHEMA[kind]:
            node[name] = self.value(field_kind, entry, depth)
        if kind == 33:
            # An assignment there is what the check makes of an entry: writers store its value.
            for item in node["initializers"]:
                while item["value"] is not None and item["value"]["kind"] == 31:
                    item["value"] = self.node(depth + 1)
        return node


if __name__ == "__main__":
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for version in range(tf.NEWEST + 1):
        for seed in range(4):
            trees = Trees(100 + version * 10 + seed)
            records = [trees.node(0, kind) for kind in range(len(tf.KIND_NAMES))]
            with open(os.path.join(folder, "stream-v%d-%d" % (version, seed)), "wb") as seed_file:
                seed_file.write(tf.write_stream(version > 0, version, records))
