#!/usr/bin/env python3
"""The page's font: the CJK font cut down to the characters the game shows (every text of the content
and of the game's code) and the common ones a player types (GB2312's first level: the 3,755 characters
of everyday Chinese, names included), plus Latin, punctuation, kana and full-width forms. Writes the
cut-down font and the list of the characters the game's font atlas starts with (Latin and the game's
texts; one range a line, hexadecimal): the atlas takes the others from the font when a text needs
them, and the full font is fetched only for a character the cut-down font lacks.

  tools/web-font.py --font FULL.ttc --out ui.ttf --ranges ui.ranges --scan DIR... [--depfile FILE]
"""
import argparse
import io
import os
import sys

from fontTools import subset

# Latin with its supplement, general punctuation, CJK symbols and punctuation with kana, katakana's
# extensions, full- and half-width forms, and the replacement character.
BASE_RANGES = [(0x20, 0xFF), (0x2000, 0x206F), (0x3000, 0x30FF), (0x31F0, 0x31FF), (0xFF00, 0xFFEF),
               (0xFFFD, 0xFFFD)]
TEXT_SUFFIXES = (".json", ".cpp", ".h", ".txt", ".md")


def common_chinese():
    """GB2312's level 1 (rows 16 to 55), read through Python's own codec."""
    chars = set()
    for row in range(0xB0, 0xD8):
        for cell in range(0xA1, 0xFF):
            try:
                chars.add(ord(bytes([row, cell]).decode("gb2312")))
            except UnicodeDecodeError:
                pass  # the unused cells at the end of row 55
    return chars


def scanned(folders):
    """Every character above ASCII in the text files under these folders, and the files read."""
    chars, files = set(), []
    for folder in folders:
        for root, dirs, names in os.walk(folder):
            dirs.sort()
            for name in sorted(names):
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                files.append(path)
                with open(path, encoding="utf-8", errors="ignore") as f:
                    chars.update(ord(c) for c in f.read() if ord(c) > 0x7F)
    return chars, files


def as_ranges(points):
    ranges = []
    for p in sorted(points):
        if ranges and p == ranges[-1][1] + 1:
            ranges[-1][1] = p
        else:
            ranges.append([p, p])
    return ranges


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--font", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--ranges", required=True)
    parser.add_argument("--scan", nargs="+", required=True)
    parser.add_argument("--depfile")
    args = parser.parse_args()

    wanted = common_chinese()
    for first, last in BASE_RANGES:
        wanted.update(range(first, last + 1))
    texts, files = scanned(args.scan)
    wanted |= texts

    options = subset.Options()
    options.font_number = 0
    options.hinting = False  # the atlas rasterises without hints
    options.desubroutinize = True  # compresses better
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "DSIG", "FFTM"]
    options.name_IDs = [1, 2]
    options.notdef_outline = True
    font = subset.load_font(args.font, options, dontLoadGlyphNames=True)
    cmap = font.getBestCmap()
    present = {p for p in wanted if p in cmap}
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=present)
    subsetter.subset(font)
    data = io.BytesIO()
    font.save(data)

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "wb") as f:
        f.write(data.getvalue())
    with open(args.ranges, "w") as f:
        for first, last in as_ranges(p for p in present if p <= 0xFF or p in texts):
            f.write("%x-%x\n" % (first, last))
    if args.depfile:
        with open(args.depfile, "w") as f:
            f.write("%s: %s\n" % (args.out, " ".join(p.replace(" ", "\\ ") for p in files)))
    missing = len(texts - set(cmap))
    print("web-font: %d characters (%d from the game's texts%s), %d bytes"
          % (len(present), len(texts), ", %d the font lacks" % missing if missing else "", len(data.getvalue())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
