"""Writes a shader container and its compiled-shader text from the byte format alone.

usage: shader_container_reference.py <container out> <text out> <language> <stage> <header> <body file> ...

Each entry is four arguments; the body is read from a file so that it may hold any bytes.
"""
import base64
import struct
import sys
import zlib


def entry(language, stage, header, body):
    head = header.encode("latin-1")
    return (language.encode() + b";" + stage.encode() + b";" + str(len(head)).encode() + b";" + head
            + str(len(body)).encode() + b";" + body)


def main(argv):
    container_path, text_path, rest = argv[1], argv[2], argv[3:]
    data = b"QSBIN\n"
    for i in range(0, len(rest), 4):
        language, stage, header, body_path = rest[i:i + 4]
        with open(body_path, "rb") as f:
            data += entry(language, stage, header, f.read())
    with open(container_path, "wb") as f:
        f.write(data)
    payload = struct.pack("<i", len(data)) + zlib.compress(data)
    with open(text_path, "wb") as f:
        f.write(b"QSCBIN" + base64.b64encode(payload))


if __name__ == "__main__":
    main(sys.argv)
