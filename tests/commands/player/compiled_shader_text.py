"""Writes the "QSCBIN" text of a shader container, whole or broken in one way.

usage: compiled_shader_text.py <container> <form> <text out>

form: exact, plus1, minus1, negative, max (the size field 2^31-1), cut (half the stream) or
short (under four bytes in all).
"""
import base64
import struct
import sys
import zlib


def main(argv):
    with open(argv[1], "rb") as f:
        data = f.read()
    form = argv[2]
    sizes = {"exact": len(data), "plus1": len(data) + 1, "minus1": len(data) - 1, "negative": -1,
             "max": 2**31 - 1, "cut": len(data), "short": len(data)}
    stream = zlib.compress(data)
    payload = struct.pack("<i", sizes[form]) + stream
    if form == "cut":
        payload = payload[:4 + len(stream) // 2]
    elif form == "short":
        payload = payload[:3]
    with open(argv[3], "wb") as f:
        f.write(b"QSCBIN" + base64.b64encode(payload))


if __name__ == "__main__":
    main(sys.argv)
