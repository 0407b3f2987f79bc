#!/usr/bin/env python3
"""Independent reader of "QEL3" containers, written from the format alone, for the tests.

usage: reference_reader.py CONTAINER PASSWORD OUTDIR [NAME ...]
Deciphers the directory, prints one JSON object per member (offset, stored, unpacked, flags),
and writes each member's decoded bytes to OUTDIR/<index>.bin. NAME i is member i's file name
without directory and extension (the key of a PNG's size fields).
"""
import hashlib
import json
import struct
import sys
import zlib


def key_stream(key):
    if not key:
        return b""
    return hashlib.md5(key.encode("utf-8")).hexdigest()[:16].encode("ascii")


def xor(data, key):
    stream = key_stream(key)
    if not stream:
        return bytes(data)
    return bytes(b ^ stream[i % 16] for i, b in enumerate(data))


def decode_chunks(data, key, enciphered):
    out, at = bytearray(), 0
    while at < len(data):
        raw, stored = struct.unpack(">II", data[at:at + 8])
        if raw == 0xFFEEFFEE:
            return bytes(out)
        chunk = data[at + 8:at + 8 + stored]
        at += 8 + stored
        if enciphered:
            chunk = xor(chunk, key)
        plain = zlib.decompress(chunk)
        assert len(plain) == raw, "chunk raw length"
        out += plain
    raise ValueError("no end marker")


def decode(stored, flags, unpacked, key, name):
    if flags & 0x10:
        return decode_chunks(stored, key, flags & 0x02)
    data = stored
    if flags & 0x02:
        data = xor(data, key)
    elif flags & 0x04:
        data = xor(data[:300], key) + data[300:]
    if flags & 0x01:
        data = zlib.decompress(data)
        assert len(data) == unpacked, "unpacked size"
    if flags & 0x08:
        data = data[:16] + xor(data[16:24], name) + data[24:]
    return data


def main():
    path, password, outdir, names = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    blob = open(path, "rb").read()
    assert blob[:4] == b"QEL3", "magic"
    (count,) = struct.unpack(">i", blob[4:8])
    size = count * 16 + 6
    directory = xor(blob[8:8 + size], password)
    assert directory[:3] == b"HDR" and directory[3 + 16 * count:] == b"END", "directory"
    data_start = 8 + size
    for i in range(count):
        offset, stored, unpacked, flags = struct.unpack(">iiii", directory[3 + 16 * i:19 + 16 * i])
        start = data_start + offset
        assert start + stored <= len(blob), "member past the end"
        member = decode(blob[start:start + stored], flags, unpacked, password,
                        names[i] if i < len(names) else "")
        open(f"{outdir}/{i}.bin", "wb").write(member)
        print(json.dumps({"offset": offset, "stored": stored, "unpacked": unpacked, "flags": flags}))


if __name__ == "__main__":
    main()
