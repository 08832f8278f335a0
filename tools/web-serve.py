#!/usr/bin/env python3
"""Serves the game's page: WebAssembly with its own type (so the browser compiles it while it downloads),
everything gzip-compressed for browsers that take it (compressed once, when first asked for), and no
caching between builds."""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".data": "application/octet-stream", ".json": "application/json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    compressed = {}
    lock = threading.Lock()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)

    def do_GET(self):
        path = self.translate_path(self.path.split("?", 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
        body = self.body(path)
        gz = "gzip" in self.headers.get("Accept-Encoding", "")
        data = body[1] if gz else body[0]
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if gz:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        self.wfile.write(data)

    def body(self, path):
        stamp = os.stat(path).st_mtime_ns
        with self.lock:
            cached = self.compressed.get(path)
            if cached and cached[0] == stamp:
                return cached[1]
            with open(path, "rb") as f:
                raw = f.read()
            pair = (raw, gzip.compress(raw, 9))
            self.compressed[path] = (stamp, pair)
            return pair


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--host", default="0.0.0.0")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    handler = lambda *a, **k: Handler(*a, directory=args.dir, **k)
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    server.verbose = args.verbose
    port = server.server_address[1]
    print(f"Quorvia's page: http://localhost:{port}/", flush=True)
    if args.host in ("0.0.0.0", ""):
        print(f"On a phone on the same network: http://ADDRESS:{port}/ (this machine's address: hostname -I)",
              flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
