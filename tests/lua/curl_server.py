#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 and a few hostile answers; prints its port first.

curl_server.py <folder> [<certificate> <key>]: with a certificate, over TLS.
"""
import http.server
import socket
import ssl
import struct
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=sys.argv[1], **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        hostile = {
            "/silent": self.silent, "/drip": self.drip, "/endless": self.endless, "/reset": self.reset,
            "/garbage": self.garbage, "/loop": self.loop, "/tofile": self.tofile,
        }.get(self.path)
        if hostile:
            try:
                hostile()
            except OSError:
                pass
        else:
            super().do_GET()

    def silent(self):
        time.sleep(60)

    def drip(self):
        self.send_response(200)
        self.send_header("Content-Length", "100")
        self.end_headers()
        for _ in range(100):
            self.wfile.write(b"x")
            self.wfile.flush()
            time.sleep(1)

    def endless(self):
        self.send_response(200)
        self.end_headers()
        block = b"y" * 65536
        while True:
            self.wfile.write(block)

    def reset(self):
        self.send_response(200)
        self.send_header("Content-Length", "1000000")
        self.end_headers()
        self.wfile.write(b"z" * 1000)
        self.wfile.flush()
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()

    def garbage(self):
        self.wfile.write(bytes(range(256)) * 8)
        self.wfile.flush()

    def redirect(self, target):
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def loop(self):
        self.redirect("/loop")

    def tofile(self):
        self.redirect("file:///etc/hostname")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if len(sys.argv) > 3:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
