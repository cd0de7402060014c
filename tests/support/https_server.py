#!/usr/bin/env python3
"""A small HTTPS file server for the download tests, on 127.0.0.1.

Serves the files of a folder. Paths beginning with /redirect/ answer with a
redirect to the rest of the path (an address of its own); /stall/ sends the
headers of a large body and then nothing. Prints the chosen port on its
first line of output and serves until it is ended.
"""
import http.server
import ssl
import sys
import time
import os
import urllib.parse


def main():
    root, cert, key = sys.argv[1], sys.argv[2], sys.argv[3]

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            path = urllib.parse.unquote(self.path)
            if path.startswith("/redirect/"):
                self.send_response(302)
                self.send_header("Location", path[len("/redirect/"):])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if path.startswith("/stall/"):
                self.send_response(200)
                self.send_header("Content-Length", "100000")
                self.end_headers()
                self.wfile.write(b"x" * 10)
                self.wfile.flush()
                time.sleep(30)
                return
            name = os.path.normpath(path.lstrip("/"))
            full = os.path.join(root, name)
            if name.startswith("..") or not os.path.isfile(full):
                self.send_error(404)
                return
            with open(full, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
