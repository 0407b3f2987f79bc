#!/usr/bin/env python3
"""Plays the editor for a player started with "-net -deb": serves "<qel>" (the packed game) and
every other file below a folder over the channel's remote-file messages, and lets the debugger
start the game at once unless told to wait; prints its port first, then each other message the
player sends as "<tag> <length> <payload>". Each line on standard input, "<tag>" or
"<tag> <payload>", is sent to the player.

editor_standin.py <folder> <packed game> [--hold-start]
"""
import os
import select
import socket
import struct
import sys

root, packed = sys.argv[1], sys.argv[2]
hold_start = "--hold-start" in sys.argv[3:]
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
    elif tag == b"READ":
        number, position, count = (int(x) for x in payload.split(b";")[:3])
        send(connection, b"READ", opened.get(number, b"")[position:position + count])
    else:
        if tag == b"INIT" and not hold_start:
            send(connection, b"STRT")
        sys.stdout.buffer.write(tag + b" %d " % len(payload) + payload + b"\n")
        sys.stdout.flush()


def send_input_line(connection, line):
    line = line.rstrip(b"\n")
    if len(line) >= 4:
        send(connection, line[:4], line[5:])


reading_input = True
while True:
    connection, _ = listener.accept()
    pending = b""
    typed = b""
    while True:
        watched = [connection] + ([sys.stdin] if reading_input else [])
        ready, _, _ = select.select(watched, [], [])
        if sys.stdin in ready:
            piece = os.read(sys.stdin.fileno(), 65536)
            if not piece:
                reading_input = False
            typed += piece
            while b"\n" in typed:
                line, typed = typed.split(b"\n", 1)
                send_input_line(connection, line)
        if connection not in ready:
            continue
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
