"""Trees, rocks, coins and the other small things of the town."""

import math

import palette as P
from glb import Node
from mesh import Mesh, Rng, rotate_x, rotate_z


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


def pine():
    """A pine of the wilds, about 5.5 tall: a trunk under three tiers of needles."""
    rng = Rng(23)
    m = Mesh()
    m.prism(P.BARK, (0, 0, 0), 0.2, 0.14, 1.6, 6)
    for y, r, h in ((1.0, 1.25, 2.2), (2.3, 0.95, 1.9), (3.5, 0.65, 1.9)):
        sides = 8
        ring = []
        for i in range(sides):
            a = 2 * math.pi * (i + rng.range(-0.15, 0.15)) / sides
            k = r * rng.range(0.88, 1.08)
            ring.append((k * math.sin(a), y + rng.range(-0.08, 0.08), k * math.cos(a)))
        tip = (rng.range(-0.05, 0.05), y + h, rng.range(-0.05, 0.05))
        for i in range(sides):
            j = (i + 1) % sides
            mat = P.PINE if i % 3 else P.PINE_LIGHT
            m.triangle(mat, ring[i], ring[j], tip, shade=rng.range(0.9, 1.08))
            m.triangle(P.PINE, (0, y, 0), ring[j], ring[i], shade=0.7)
    root = Node("Pine")
    root.add(Node("Tree", mesh=m))
    return root


def boulder():
    """A mossy boulder, about 1.6 x 1.2 x 1.4."""
    rng = Rng(31)
    m = Mesh()
    m.blob(P.STONE_DARK, (0, 0.5, 0), (0.8, 0.6, 0.7), rng, 0.2, rings=3, segments=6, shade_jitter=0.1)
    m.blob(P.MOSS, (-0.15, 0.98, 0.08), (0.42, 0.14, 0.38), rng, 0.15, rings=2, segments=6)
    root = Node("Boulder")
    root.add(Node("Stone", mesh=m))
    return root


def bush():
    rng = Rng(37)
    m = Mesh()
    m.blob(P.LEAF, (0, 0.45, 0), (0.62, 0.48, 0.58), rng, 0.15, rings=3, segments=7, shade_jitter=0.08)
    m.blob(P.LEAF_LIGHT, (0.3, 0.6, 0.2), (0.35, 0.3, 0.32), rng, 0.15, rings=3, segments=6)
    for x, y, z in ((0.35, 0.75, -0.3), (-0.3, 0.7, 0.35), (0.1, 0.88, 0.32)):
        m.blob(P.CLOTH_RED, (x, y, z), (0.08, 0.08, 0.08), rings=2, segments=5)
    root = Node("Bush")
    root.add(Node("Leaves", mesh=m))
    return root


def fallen_log():
    """A trunk 3 long lying along x, its cut end at +x."""
    m = Mesh()
    along = lambda p: rotate_z(p, -90)  # noqa: E731
    m.prism(P.BARK, (-1.5, 0.33, 0), 0.33, 0.3, 3.0, 7, rotate=along, caps=True)
    m.prism(P.WOOD, (1.5, 0.33, 0), 0.26, 0.26, 0.02, 7, rotate=along)
    m.prism(P.BARK, (-0.5, 0.5, 0.25), 0.07, 0.04, 0.7, 5, rotate=lambda p: rotate_x(p, 40))
    m.blob(P.MOSS, (-0.6, 0.62, 0), (0.4, 0.08, 0.25), rings=2, segments=6)
    root = Node("Fallen Log")
    root.add(Node("Trunk", mesh=m))
    return root


def crystal_vein():
    """A dark rock with four crystals growing out of it."""
    rng = Rng(41)
    m = Mesh()
    m.blob(P.STONE_DARK, (0, 0.5, 0), (0.95, 0.55, 0.85), rng, 0.2, rings=3, segments=6, shade_jitter=0.1)
    for (x, y, z), (rx, rz), (r, h), mat in (((0, 0.6, 0), (10, 8), (0.3, 1.9), P.CRYSTAL),
                                             ((0.55, 0.55, -0.35), (-25, -30), (0.22, 1.3), P.CRYSTAL_LIGHT),
                                             ((-0.6, 0.5, -0.2), (-15, 35), (0.2, 1.2), P.CRYSTAL),
                                             ((0.2, 0.55, 0.5), (30, 10), (0.18, 1.0), P.CRYSTAL_LIGHT)):
        turn = lambda p, rx=rx, rz=rz: rotate_z(rotate_x(p, rx), rz)  # noqa: E731
        m.prism(mat, (x, y, z), r, r * 0.9, h * 0.75, 6, rotate=turn)
        tip = turn((0, h * 0.75, 0))
        m.prism(mat, (x + tip[0], y + tip[1], z + tip[2]), r * 0.9, 0.0, h * 0.25, 6, rotate=turn)
    root = Node("Crystal Vein")
    root.add(Node("Vein", mesh=m))
    return root


# Items, each sized like the unit primitive it replaces, so that its prefab keeps its scale: a sheaf
# fills the cylinder (1 across, 2 tall), a sack and a stone the cube, a loaf and a gem the sphere.
def wheat_sheaf():
    rng = Rng(43)
    m = Mesh()
    for i in range(7):
        a = 2 * math.pi * i / 7
        x, z = 0.22 * math.sin(a), 0.22 * math.cos(a)
        m.prism(P.STALK, (x, -1.0, z), 0.09, 0.08, 1.3, 4)
        m.prism(P.WHEAT, (x * 1.4, 0.25, z * 1.4), 0.14, 0.0, 0.75, 4, twist=rng.range(0, 90))
    m.prism(P.WHEAT, (0, -0.3, 0), 0.34, 0.34, 0.25, 8)  # the band
    root = Node("Wheat")
    root.add(Node("Sheaf", mesh=m))
    return root


def flour_sack():
    m = Mesh()
    m.box(P.CLOTH_WHITE, (0, -0.1, 0), (1.0, 0.8, 1.0), top_scale=0.8)
    m.box(P.CLOTH_WHITE, (0, 0.38, 0), (0.5, 0.2, 0.5), top_scale=0.7)
    m.box(P.BELT, (0, 0.33, 0), (0.55, 0.08, 0.55))
    m.box(P.WHEAT, (0, -0.1, 0.505), (0.4, 0.3, 0.01))  # the miller's mark
    root = Node("Flour")
    root.add(Node("Sack", mesh=m))
    return root


def bread():
    m = Mesh()
    m.blob(P.CRUST, (0, 0, 0), (0.5, 0.45, 0.5), rings=4, segments=8)
    for z in (-0.22, 0.0, 0.22):
        m.box(P.WHEAT, (0, 0.44, z), (0.45, 0.04, 0.06))
    root = Node("Bread")
    root.add(Node("Loaf", mesh=m))
    return root


def stone():
    m = Mesh()
    m.blob(P.STONE, (0, -0.02, 0), (0.55, 0.48, 0.52), Rng(47), 0.18, rings=3, segments=5, shade_jitter=0.1)
    root = Node("Stone")
    root.add(Node("Lump", mesh=m))
    return root


def gem():
    m = Mesh()
    m.prism(P.GEM, (0, 0, 0), 0.5, 0.0, 0.5, 8)
    m.prism(P.GEM_DARK, (0, 0, 0), 0.5, 0.0, 0.5, 8, rotate=lambda p: rotate_x(p, 180))
    root = Node("Gem")
    root.add(Node("Stone", mesh=m))
    return root


def all_nature():
    return {"Wheat": wheat_sheaf(), "Flour": flour_sack(), "Bread": bread(), "Stone": stone(), "Gem": gem(), "Tree": tree(), "Rock": rock(), "Chip": chip(), "Coin": coin(), "Log": log(), "Pine": pine(),
            "Boulder": boulder(), "Bush": bush(), "FallenLog": fallen_log(), "CrystalVein": crystal_vein()}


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
