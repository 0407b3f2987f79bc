#!/usr/bin/env python3
"""Plays the editor for a player started with "-net -deb": serves "<qel>" (the packed game) and
every other file below a folder over the channel's remote-file messages, and lets the debugger
start the game at once; prints its port first.

editor_standin.py <folder> <packed game>
"""
import os
import socket
import struct
import sys

root, packed = sys.argv[1], sys.argv[2]
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(1)
print(listener.getsockname()[1], flush=True)
opened = {}


def send(connection, tag, payload=b""):
    connection.sendall(tag + struct.pack("<I", len(payload)) + payload)


def local_path(payload):
    path = payload.split(b";", 1)[1][:-1].decode()
    return packed if path == "<qel>" else os.path.join(root, path)


def answer(connection, tag, payload):
    if tag == b"OPEN":
        local = local_path(payload)
        if not os.path.isfile(local):
            send(connection, b"OPEN")
            return
        with open(local, "rb") as f:
            data = f.read()
        opened[len(opened) + 1] = data
        send(connection, b"OPEN", b"%d;%d;" % (len(opened), len(data)) + data)
    elif tag == b"EXIS":
        send(connection, b"EXIS", b"1" if os.path.isfile(local_path(payload)) else b"")
    elif tag == b"INIT":
        send(connection, b"STRT")
    elif tag == b"READ":
        number, position, count = (int(x) for x in payload.split(b";")[:3])
        send(connection, b"READ", opened.get(number, b"")[position:position + count])


while True:
    connection, _ = listener.accept()
    pending = b""
    while True:
        piece = connection.recv(65536)
        if not piece:
            break
        pending += piece
        while len(pending) >= 8:
            size = struct.unpack("<I", pending[4:8])[0]
            if len(pending) < 8 + size:
                break
            answer(connection, pending[:4], pending[8:8 + size])
            pending = pending[8 + size:]
    connection.close()
