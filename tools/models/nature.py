"""Trees, rocks, coins and the other small things of the town."""

import math

import palette as P
from glb import Node
from mesh import Mesh, Rng, rotate_z


def tree():
    """A trunk and a crown of three leafy balls, about 5 units tall, standing at its root."""
    rng = Rng(11)
    trunk = Mesh()
    trunk.prism(P.BARK, (0, 0, 0), 0.3, 0.2, 2.9, 6)
    trunk.box(P.BARK, (0.22, 1.9, 0), (0.5, 0.1, 0.1), rotate=lambda p: rotate_z(p, 35))
    crown = Mesh()
    crown.blob(P.LEAF, (0, 0, 0), (1.25, 1.05, 1.25), rng, 0.14, rings=4, segments=8, shade_jitter=0.08)
    crown.blob(P.LEAF_LIGHT, (0.35, 0.95, 0.15), (0.85, 0.75, 0.85), rng, 0.14, rings=4, segments=7,
               shade_jitter=0.08)
    crown.blob(P.LEAF, (-0.55, 0.45, -0.35), (0.75, 0.65, 0.75), rng, 0.14, rings=3, segments=7,
               shade_jitter=0.08)
    root = Node("Tree")
    root.add(Node("Trunk", mesh=trunk))
    root.add(Node("Crown", (0, 3.3, 0), mesh=crown))
    return root


def rock():
    """A faceted boulder with a smaller stone leaning on it and a seam of ore."""
    rng = Rng(5)
    boulder = Mesh()
    boulder.blob(P.STONE, (0, 0.55, 0), (0.95, 0.68, 0.85), rng, 0.22, rings=3, segments=6, shade_jitter=0.1)
    boulder.blob(P.STONE_LIGHT, (0.75, 0.32, -0.45), (0.45, 0.36, 0.4), rng, 0.2, rings=3, segments=5,
                 shade_jitter=0.1)
    boulder.box(P.GOLD_DARK, (-0.3, 0.95, -0.5), (0.45, 0.1, 0.16), rotate=lambda p: rotate_z(p, 18))
    root = Node("Rock")
    root.add(Node("Boulder", mesh=boulder))
    return root


def chip():
    """A splinter thrown by a hit: a small faceted lump, coloured by its tint."""
    m = Mesh()
    m.blob(P.CLOTH_WHITE, (0, 0, 0), (0.5, 0.4, 0.45), Rng(3), 0.25, rings=2, segments=4, shade_jitter=0.1)
    root = Node("Chip")
    root.add(Node("Lump", mesh=m))
    return root


def coin():
    """A coin lying flat, 1 unit across and 0.15 thick, with a raised rim and a square hole."""
    m = Mesh()
    sides = 14
    m.prism(P.GOLD, (0, -0.075, 0), 0.5, 0.5, 0.15, sides)
    m.prism(P.GOLD_DARK, (0, 0.075, 0), 0.36, 0.36, 0.015, sides, caps=True)
    m.box(P.GOLD, (0, 0.09, 0), (0.2, 0.02, 0.2))
    m.box(P.GOLD_DARK, (0, -0.09, 0), (0.2, 0.02, 0.2))
    root = Node("Coin")
    root.add(Node("Disc", mesh=m))
    return root


def log():
    m = Mesh()
    m.prism(P.BARK, (0, -1.0, 0), 0.5, 0.5, 2.0, 7)  # sized like the unit cylinder it replaces
    m.prism(P.WOOD, (0, 1.0, 0), 0.38, 0.38, 0.01, 7)
    root = Node("Log")
    root.add(Node("Wood", mesh=m))
    return root


def all_nature():
    return {"Tree": tree(), "Rock": rock(), "Chip": chip(), "Coin": coin(), "Log": log()}


def coin_icon(size=64):
    """The coin as the HUD and the flying coins show it: RGBA rows, top first."""
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = bytearray()
        for x in range(size):
            d = math.hypot(x - c, y - c) / (size / 2)
            hole = abs(x - c) < size * 0.09 and abs(y - c) < size * 0.09
            if d > 0.98 or hole:
                row += bytes((0, 0, 0, 0))
            elif d > 0.86:
                row += bytes((196, 128, 20, 255))  # the rim's edge
            elif d > 0.7 or (abs(x - c) < size * 0.15 and abs(y - c) < size * 0.15):
                row += bytes((255, 204, 40, 255))
            else:
                light = 1.0 - 0.25 * max(0.0, (x - y) / size)  # lit from the top left
                row += bytes((int(250 * light), int(186 * light), int(30 * light), 255))
        rows.append(bytes(row))
    return size, size, rows
