"""The page's icons, drawn here: a gold ring with a tail (the game's Q, a coin) on the town's dark green,
as PNG bytes of any size. Shapes are distance fields, so the edges are smooth at every size. A
maskable icon fills its square and keeps the emblem inside the middle 80 %, where every launcher's
mask leaves it whole."""
import math
import struct
import zlib

BACKGROUND = (0x1D, 0x2A, 0x1F)
GOLD = (0xE3, 0xB3, 0x41)
RIM = (0xA8, 0x7A, 0x1E)


def _png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def _rounded_square(px, py, half, radius):
    qx, qy = abs(px) - half + radius, abs(py) - half + radius
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius


def _mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def icon(size, maskable=False):
    scale = 0.8 if maskable else 1.0  # the emblem's share of the square
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            # Centred coordinates in units of half the square; one pixel is 2 / size of them.
            px, py = (2 * x + 1 - size) / size, (2 * y + 1 - size) / size
            pixel = 2.0 / size
            back = 1.0 if maskable else max(0.0, min(1.0, 0.5 - _rounded_square(px, py, 1.0, 0.42) / pixel))
            ex, ey = px / scale, py / scale
            ring = abs(math.hypot(ex, ey + 0.04) - 0.5) - 0.13
            tail = _segment(ex, ey, 0.22, 0.25, 0.62, 0.66) - 0.11
            shape = min(ring, tail)
            gold = max(0.0, min(1.0, 0.5 - shape / (pixel / scale)))
            rim = max(0.0, min(1.0, 0.5 - (abs(shape + 0.035) - 0.035) / (pixel / scale))) * gold
            colour = _mix(_mix(BACKGROUND, GOLD, gold), RIM, rim * 0.7)
            alpha = max(back, gold) if not maskable else 1.0
            row.extend(colour + (round(alpha * 255),))
        rows.append(row)
    return _png(size, size, rows)
