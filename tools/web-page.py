#!/usr/bin/env python3
"""Makes the page's folder from what the link produced: the WebAssembly optimised once more and
stripped (binaryen's wasm-opt), every file but the entry points under a name with its content's hash
(so a browser may keep it for ever), index.html from web/shell.html with the map of those names, the
web app manifest with the project's icons, the service worker with the list of files to keep for
playing offline, and each file compressed beside it (.br, .gz) for the server to send as it is.

  tools/web-page.py --link DIR --out DIR --shell web/shell.html --worker web/sw.js --full-font FILE
"""
import argparse
import concurrent.futures
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

import brotli

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_icons  # noqa: E402

# The WebAssembly features the game is built with (exceptions, tail calls) and the ones Emscripten uses.
WASM_FEATURES = ["--enable-exception-handling", "--enable-tail-call", "--enable-bulk-memory",
                 "--enable-sign-ext", "--enable-mutable-globals", "--enable-nontrapping-float-to-int"]
ENTRY_POINTS = ("index.html", "sw.js", "manifest.webmanifest")
THEME = "#1d2a1f"


def versioned(out, name, data):
    stem, ext = os.path.splitext(name)
    final = "%s.%s%s" % (stem, hashlib.sha256(data).hexdigest()[:12], ext)
    path = os.path.join(out, final)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return final


def optimised_wasm(path, work):
    """The link's WebAssembly through wasm-opt once more, without debug names or producer notes."""
    result = os.path.join(work, "index.opt.wasm")
    subprocess.run(["wasm-opt", "-Os", "--strip-debug", "--strip-producers"] + WASM_FEATURES
                   + [path, "-o", result], check=True)
    with open(result, "rb") as f:
        return f.read()


def manifest(icons):
    return json.dumps({
        "name": "Quorvia", "short_name": "Quorvia", "start_url": "./", "scope": "./", "display": "fullscreen",
        "orientation": "any", "background_color": THEME, "theme_color": THEME,
        "icons": [{"src": name, "sizes": "%dx%d" % (size, size), "type": "image/png", "purpose": purpose}
                  for name, size, purpose in icons]}, indent=1)


def compress_one(path):
    with open(path, "rb") as f:
        raw = f.read()
    with open(path + ".br", "wb") as f:
        f.write(brotli.compress(raw, quality=11))
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(raw, 9, mtime=0))


def compress(out, names):
    """Brotli's best takes seconds on the larger files: side by side."""
    with concurrent.futures.ProcessPoolExecutor(max_workers=4) as pool:
        list(pool.map(compress_one, [os.path.join(out, n) for n in names]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--link", required=True, help="index.js, index.wasm and index.data of the link")
    parser.add_argument("--out", required=True)
    parser.add_argument("--shell", required=True)
    parser.add_argument("--worker", required=True)
    parser.add_argument("--full-font", required=True)
    parser.add_argument("--full-font-path", required=True, help="where the game looks for the full font")
    args = parser.parse_args()

    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    files = {}
    with open(os.path.join(args.link, "index.js"), "rb") as f:
        files["index.js"] = versioned(args.out, "index.js", f.read())
    files["index.wasm"] = versioned(args.out, "index.wasm",
                                    optimised_wasm(os.path.join(args.link, "index.wasm"), args.link))
    with open(os.path.join(args.link, "index.data"), "rb") as f:
        files["index.data"] = versioned(args.out, "index.data", f.read())
    # Fetched only when a text needs a character the page's own font lacks.
    with open(args.full_font, "rb") as f:
        full_font = versioned(args.out, "fonts/" + os.path.basename(args.full_font), f.read())
    icons = []
    for size, purpose in ((192, "any"), (512, "any"), (512, "maskable")):
        png = web_icons.icon(size, maskable=purpose == "maskable")
        icons.append((versioned(args.out, "icons/icon-%d-%s.png" % (size, purpose), png), size, purpose))
    # The browser's tab and home screen ask for these by fixed names.
    for name, size in (("favicon.png", 32), ("apple-touch-icon.png", 180)):
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(web_icons.icon(size))

    with open(os.path.join(args.out, "manifest.webmanifest"), "w") as f:
        f.write(manifest(icons))
    page = {"files": files, "fullFont": {"url": full_font, "path": args.full_font_path}}
    with open(args.shell) as f:
        shell = f.read()
    shell = shell.replace("{{{ SCRIPT }}}", "<script>var quorviaPage = %s;</script>\n<script async src=\"%s\">"
                          "</script>" % (json.dumps(page), files["index.js"]))
    with open(os.path.join(args.out, "index.html"), "w") as f:
        f.write(shell)

    # What a second visit needs with the network off; the version changes with any of them.
    kept = ["./", "manifest.webmanifest", "favicon.png"] + sorted(files.values()) + [i[0] for i in icons]
    version = hashlib.sha256(shell.encode() + " ".join(kept).encode()).hexdigest()[:12]
    with open(args.worker) as f:
        worker = f.read()
    worker = worker.replace("{{{ VERSION }}}", version).replace("{{{ FILES }}}", json.dumps(kept))
    with open(os.path.join(args.out, "sw.js"), "w") as f:
        f.write(worker)

    every = sorted(os.path.relpath(os.path.join(root, n), args.out)
                   for root, _, names in os.walk(args.out) for n in names)
    compress(args.out, [n for n in every if not n.endswith(".png")])
    print("web-page: %s, version %s" % (", ".join(sorted(files.values())), version))
    return 0


if __name__ == "__main__":
    sys.exit(main())
