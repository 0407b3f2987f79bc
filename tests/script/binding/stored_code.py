#!/usr/bin/env python3
"""The stored code of a block container made with python3's zlib: "#", then the base64 of the
32-bit little-endian length and the zlib stream of the bytes read from FILE.

  stored_code.py FILE [--length N] [--cut N]

--length states N instead of the true length; --cut drops N bytes from the end of the block.
"""
import base64
import struct
import sys
import zlib

path, options = sys.argv[1], sys.argv[2:]
with open(path, "rb") as stream:
    data = stream.read()
settings = {"--length": len(data), "--cut": 0}
for name, value in zip(options[::2], options[1::2]):
    settings[name] = int(value)
block = struct.pack("<i", settings["--length"]) + zlib.compress(data)
block = block[: len(block) - settings["--cut"]]
sys.stdout.write("#" + base64.b64encode(block).decode())
