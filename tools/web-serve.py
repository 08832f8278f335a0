#!/usr/bin/env python3
"""Serves the game's page: WebAssembly with its own type (so the browser compiles it while it downloads),
each file compressed as the browser takes it (the .br or .gz made beside it by the build, else gzip made
here once), the files whose names carry their content's hash kept by the browser for ever, and the
entry points (index.html, sw.js, the manifest) checked again at every start."""
import argparse
import gzip
import http.server
import os
import re
import sys
import threading

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".data": "application/octet-stream", ".json": "application/json", ".png": "image/png",
         ".webmanifest": "application/manifest+json", ".ttc": "font/collection", ".ttf": "font/ttf"}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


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
        if not os.path.isfile(path) or path.endswith((".br", ".gz")):
            self.send_error(404)
            return
        encoding, data = self.body(path, self.headers.get("Accept-Encoding", ""))
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        immutable = HASHED.search(path) is not None
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if immutable else "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        self.wfile.write(data)

    def body(self, path, accepted):
        taken = [e.split(";")[0].strip() for e in accepted.split(",")]
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in taken and os.path.isfile(path + suffix):
                with open(path + suffix, "rb") as f:
                    return encoding, f.read()
        with open(path, "rb") as f:
            raw = f.read()
        if "gzip" not in taken or path.endswith(".png"):
            return None, raw
        stamp = os.stat(path).st_mtime_ns
        with self.lock:
            cached = self.compressed.get(path)
            if not cached or cached[0] != stamp:
                cached = (stamp, gzip.compress(raw, 9))
                self.compressed[path] = cached
        return "gzip", cached[1]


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
