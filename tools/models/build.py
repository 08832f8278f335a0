#!/usr/bin/env python3
"""Builds every model of the game into content/models (one .glb per model, PNG icons beside them).

    python3 tools/models/build.py           # rebuild everything
    python3 tools/models/build.py --check   # exit 1 if a shipped file differs from what is built

Models are code: change the module that makes one and run this again.
"""

import argparse
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import buildings  # noqa: E402
import nature  # noqa: E402
import people  # noqa: E402
from glb import write_glb  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + r for r in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def outputs():
    """Every file this script makes: path relative to content/models -> bytes."""
    files = {}
    models = {}
    models.update(people.all_people())
    models.update(nature.all_nature())
    models.update(buildings.all_buildings())
    for name in sorted(models):
        files[name + ".glb"] = write_glb(None, models[name])
    files["icons/Coin.png"] = png(*nature.coin_icon())
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the shipped files, write nothing")
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "models"))
    args = parser.parse_args()
    files = outputs()
    if args.check:
        stale = []
        for name, data in files.items():
            path = os.path.join(args.out, name)
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(name)
        shipped = set()
        for folder, _, names in os.walk(args.out):
            for n in names:
                shipped.add(os.path.relpath(os.path.join(folder, n), args.out).replace(os.sep, "/"))
        extra = sorted(n for n in shipped if n.endswith((".glb", ".png")) and n not in files)
        for name in stale:
            print(f"{name}: differs from what tools/models/build.py makes")
        for name in extra:
            print(f"{name}: shipped but not made by tools/models/build.py")
        if stale or extra:
            print("Run: python3 tools/models/build.py")
            return 1
        print(f"{len(files)} files match")
        return 0
    for name, data in files.items():
        path = os.path.join(args.out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    print(f"wrote {len(files)} files to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
