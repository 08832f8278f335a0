"""The town's buildings and stands. Each stands on the ground at the origin, front to +z, and fills
the same box as the collider its prefab gives it."""

import palette as P
from glb import Node
from mesh import Mesh, Rng, rotate_x, rotate_y, rotate_z


def _gable(m, material, centre, width, depth, height, overhang=0.25):
    """A pitched roof over a box of `width` x `depth` whose eaves are at `centre` (ridge along x)."""
    cx, cy, cz = centre
    hw, hd = width / 2 + overhang, depth / 2 + overhang
    a, b = (cx - hw, cy, cz + hd), (cx + hw, cy, cz + hd)
    c, d = (cx + hw, cy, cz - hd), (cx - hw, cy, cz - hd)
    ra, rb = (cx - hw, cy + height, cz), (cx + hw, cy + height, cz)
    m.quad(material, a, b, rb, ra, shade=1.0)  # front slope
    m.quad(material, c, d, ra, rb, shade=0.86)  # back slope
    m.triangle(material, d, a, ra, shade=0.93)
    m.triangle(material, b, c, rb, shade=0.93)
    m.quad(material, d, c, b, a, shade=0.7)  # underside



def _window(m, x, y, z, w=0.6, h=0.6):
    m.box(P.WOOD_DARK, (x, y, z), (w + 0.12, h + 0.12, 0.06))
    m.box(P.WINDOW, (x, y, z + 0.02), (w, h, 0.06))
    m.box(P.WOOD_DARK, (x, y, z + 0.04), (w, 0.05, 0.05))


def _door(m, x, y_bottom, z, w=0.9, h=1.8, material=P.DOOR):
    m.box(P.WOOD_DARK, (x, y_bottom + h / 2 + 0.03, z), (w + 0.14, h + 0.1, 0.06))
    m.box(material, (x, y_bottom + h / 2, z + 0.02), (w, h, 0.06))
    m.box(P.GOLD_DARK, (x + w * 0.32, y_bottom + h * 0.5, z + 0.06), (0.08, 0.08, 0.04))


def _sign(m, at, board, emblem):
    """A board hanging from a bracket, with an emblem made by `emblem(mesh, centre)`."""
    x, y, z = at
    m.box(P.WOOD_DARK, (x, y + 0.5, z - 0.2), (0.06, 0.06, 0.5))
    m.box(board, (x, y, z), (0.9, 0.7, 0.08))
    emblem(m, (x, y, z + 0.05))


def _coin_emblem(m, c):
    m.prism(P.GOLD, c, 0.22, 0.22, 0.04, 10, rotate=lambda p: rotate_x(p, 90))


def _bread_emblem(m, c):
    m.blob(P.WHEAT, c, (0.3, 0.14, 0.06), None, rings=3, segments=8)


def _flour_emblem(m, c):
    m.box(P.CLOTH_WHITE, c, (0.3, 0.4, 0.05), top_scale=0.7)


def bakery():
    m = Mesh()
    m.box(P.WALL, (0, 1.4, 0), (4.4, 2.8, 3.2))
    m.box(P.STONE, (0, 0.15, 0), (4.5, 0.3, 3.3))
    _gable(m, P.ROOF_RED, (0, 2.8, 0), 4.4, 3.2, 1.2)
    m.triangle(P.WALL, (-2.2, 2.8, 1.6), (-2.2, 4.0, 0), (-2.2, 2.8, -1.6))
    m.triangle(P.WALL, (2.2, 2.8, -1.6), (2.2, 4.0, 0), (2.2, 2.8, 1.6))
    m.box(P.STONE, (-1.3, 3.6, -0.6), (0.6, 1.6, 0.6))
    m.box(P.STONE_LIGHT, (-1.3, 4.45, -0.6), (0.7, 0.12, 0.7))
    _door(m, -1.2, 0, 1.6)
    m.box(P.STONE, (1.2, 0.85, 1.62), (1.4, 1.2, 0.08))  # the oven's mouth
    m.box(P.EYE, (1.2, 0.8, 1.66), (1.1, 0.9, 0.04))
    m.box(P.CLOTH_RED, (1.2, 0.82, 1.69), (0.8, 0.3, 0.02))  # embers
    _window(m, 0.0, 1.9, 1.6)
    _window(m, 1.4, 2.1, 1.6, 0.5, 0.4)
    _sign(m, (-2.5, 2.1, 1.9), P.WOOD, _bread_emblem)
    root = Node("Bakery")
    root.add(Node("House", mesh=m))
    return root


def bank():
    m = Mesh()
    m.box(P.STONE_LIGHT, (0, 1.5, -1), (3.6, 3.0, 2.4))
    m.box(P.STONE, (0, 0.12, -0.9), (3.9, 0.24, 2.7))
    _gable(m, P.ROOF_BLUE, (0, 3.0, -1), 3.6, 2.4, 1.0)
    m.triangle(P.STONE_LIGHT, (-1.8, 3.0, 0.2), (-1.8, 4.0, -1), (-1.8, 3.0, -2.2))
    m.triangle(P.STONE_LIGHT, (1.8, 3.0, -2.2), (1.8, 4.0, -1), (1.8, 3.0, 0.2))
    for x in (-1.35, -0.75, 0.75, 1.35):
        m.prism(P.WALL, (x, 0.24, 0.35), 0.13, 0.11, 2.6, 8)
    m.box(P.WALL, (0, 2.9, 0.35), (3.4, 0.25, 0.35))
    _door(m, 0, 0.24, 0.21, 1.0, 1.7, material=P.GOLD)
    _sign(m, (0, 2.45, 0.62), P.ROOF_BLUE, _coin_emblem)
    root = Node("Bank")
    root.add(Node("House", mesh=m))
    return root


def mill():
    m = Mesh()
    m.box(P.STONE, (0, 0.2, 0), (3.8, 0.4, 3.4))
    m.box(P.WALL, (0, 1.9, 0), (3.6, 3.0, 3.2), top_scale=0.9)
    for x in (-1.62, 1.62):
        for z in (-1.44, 1.44):
            m.box(P.WOOD_DARK, (x * 0.97, 1.9, z * 0.97), (0.14, 3.0, 0.14))
    m.prism(P.ROOF_RED, (0, 3.4, 0), 2.55, 0.2, 1.8, 4, twist=45)
    _door(m, 0, 0.4, 1.6)
    _window(m, 1.0, 2.4, 1.48, 0.45, 0.45)
    _window(m, -1.0, 2.4, 1.48, 0.45, 0.45)
    m.box(P.WOOD_DARK, (0, 3.1, 1.55), (0.25, 0.25, 0.3))  # the axle's housing
    _sign(m, (-2.1, 1.9, 1.5), P.WOOD, _flour_emblem)
    root = Node("Mill")
    root.add(Node("Tower", mesh=m))
    return root


def mill_sails():
    """Four sails about the hub, in the x/y plane, turning about z."""
    m = Mesh()
    m.prism(P.WOOD_DARK, (0, 0, -0.1), 0.22, 0.22, 0.25, 8, rotate=lambda p: rotate_x(p, 90))
    for k in range(4):
        turn = lambda p, k=k: rotate_z(p, 90 * k)  # noqa: E731
        m.box(P.WOOD_DARK, turn((0, 1.1, 0)), (0.1, 2.1, 0.08), rotate=turn)
        m.box(P.CLOTH_WHITE, turn((0.27, 1.25, 0.02)), (0.42, 1.6, 0.03), rotate=turn)
        for y in (0.55, 1.05, 1.55, 2.0):
            m.box(P.WOOD, turn((0.27, y, 0.05)), (0.46, 0.04, 0.03), rotate=turn)
    root = Node("Sails")
    root.add(Node("Blades", mesh=m))
    return root


def _stall(awning_a, awning_b, goods):
    m = Mesh()
    m.box(P.WOOD, (0, 0.5, 0), (3.0, 1.0, 1.2))
    m.box(P.WOOD_DARK, (0, 1.02, 0), (3.1, 0.06, 1.3))
    for x in (-1.2, -0.4, 0.4, 1.2):
        m.box(P.WOOD_DARK, (x, 0.5, 0.61), (0.06, 0.9, 0.02))
    for x in (-1.5, 1.5):
        m.prism(P.WOOD_DARK, (x, 0, -0.8), 0.07, 0.06, 2.45, 6)
        m.prism(P.WOOD_DARK, (x, 0, 0.55), 0.07, 0.06, 2.05, 6)
    # A striped awning, sloping down to the front.
    stripes = 8
    for i in range(stripes):
        x0 = -1.7 + 3.4 * i / stripes
        x1 = -1.7 + 3.4 * (i + 1) / stripes
        mat = awning_a if i % 2 == 0 else awning_b
        back, front = (2.5, -1.1), (2.0, 0.8)
        m.quad(mat, (x0, front[0], front[1]), (x1, front[0], front[1]), (x1, back[0], back[1]),
               (x0, back[0], back[1]))
        m.quad(mat, (x0, back[0] - 0.04, back[1]), (x1, back[0] - 0.04, back[1]), (x1, front[0] - 0.04, front[1]),
               (x0, front[0] - 0.04, front[1]), shade=0.75)
        m.quad(mat, (x0, front[0] - 0.3, front[1] + 0.02), (x1, front[0] - 0.3, front[1] + 0.02),
               (x1, front[0], front[1]), (x0, front[0], front[1]))  # the valance
    goods(m)
    return m


def _fruit(m):
    rng = Rng(7)
    for i in range(5):
        m.box(P.WOOD, (-1.0 + 0.5 * i, 1.15, -0.25), (0.42, 0.22, 0.4))
        for j in range(3):
            mat = (P.CLOTH_RED, P.GOLD, P.LEAF_LIGHT)[(i + j) % 3]
            m.blob(mat, (-1.12 + 0.5 * i + 0.12 * j, 1.33, -0.25 + rng.range(-0.1, 0.1)), (0.09, 0.09, 0.09),
                   rings=3, segments=5)


def _vegetables(m):
    m.box(P.WOOD, (0.7, 1.25, -0.1), (0.9, 0.4, 0.6))
    for i in range(4):
        m.prism(P.CLOTH_RED, (0.45 + 0.17 * i, 1.45, -0.1), 0.06, 0.0, 0.25, 5,
                rotate=lambda p: rotate_x(p, 80))
    for i in range(3):
        m.blob(P.LEAF, (-0.8 + 0.3 * i, 1.17, -0.1), (0.14, 0.12, 0.14), rings=3, segments=6)


def market_stall():
    root = Node("Market Stall")
    root.add(Node("Stall", mesh=_stall(P.CLOTH_RED, P.CLOTH_WHITE, _fruit)))
    return root


def grocer():
    root = Node("Grocer")
    root.add(Node("Stall", mesh=_stall(P.ROOF_GREEN, P.CLOTH_WHITE, _vegetables)))
    return root


def shed():
    m = Mesh()
    m.box(P.WOOD, (0, 0.7, 0), (2.4, 1.4, 1.2))
    for x in (-1.0, -0.5, 0.0, 0.5, 1.0):
        m.box(P.WOOD_DARK, (x, 0.7, 0.61), (0.05, 1.4, 0.02))
    _gable(m, P.STRAW, (0, 1.4, 0), 2.4, 1.2, 0.6, overhang=0.15)
    m.box(P.WHEAT, (0.6, 0.3, 0.8), (0.5, 0.6, 0.4), top_scale=0.7)  # a sheaf by the wall
    root = Node("Shed")
    root.add(Node("Shed Body", mesh=m))
    return root


def wheat_crop():
    """Rows of wheat over a 5 x 4 field, 1 unit tall; the field scales it up as it grows."""
    m = Mesh()
    rng = Rng(17)
    for row in range(6):
        z = -1.6 + 0.64 * row
        for col in range(9):
            x = -2.2 + 0.55 * col + rng.range(-0.08, 0.08)
            h = 0.85 + rng.range(0.0, 0.15)
            m.prism(P.STALK, (x, 0, z), 0.07, 0.05, h * 0.7, 4)
            m.prism(P.WHEAT, (x, h * 0.7, z), 0.09, 0.0, h * 0.3, 4)
    root = Node("Crop")
    root.add(Node("Stalks", mesh=m))
    return root


def house():
    """A cottage of 5 x 3 x 4 under a red gable roof, door to the front."""
    m = Mesh()
    m.box(P.WALL, (0, 1.5, 0), (5.0, 3.0, 4.0))
    m.box(P.STONE, (0, 0.15, 0), (5.1, 0.3, 4.1))
    _gable(m, P.ROOF_RED, (0, 3.0, 0), 5.0, 4.0, 1.5)
    m.triangle(P.WALL, (-2.5, 3.0, 2.0), (-2.5, 4.5, 0), (-2.5, 3.0, -2.0))
    m.triangle(P.WALL, (2.5, 3.0, -2.0), (2.5, 4.5, 0), (2.5, 3.0, 2.0))
    m.box(P.STONE, (1.5, 4.2, -0.8), (0.5, 1.4, 0.5))
    _door(m, 0, 0, 2.0)
    for x in (-1.6, 1.6):
        _window(m, x, 1.7, 2.0)
        m.box(P.LEAF_LIGHT, (x, 1.22, 2.12), (0.8, 0.18, 0.2))  # a flower box
    root = Node("House")
    root.add(Node("Cottage", mesh=m))
    return root


def barn():
    """A red barn of 6 x 3.5 x 5 with a wide double door to the front."""
    m = Mesh()
    red = P.CLOTH_RED
    m.box(red, (0, 1.75, 0), (6.0, 3.5, 5.0))
    for x in (-2.95, 2.95):
        for z in (-2.45, 2.45):
            m.box(P.CLOTH_WHITE, (x, 1.75, z), (0.14, 3.5, 0.14))
    _gable(m, P.STONE, (0, 3.5, 0), 6.0, 5.0, 1.6)
    m.triangle(red, (-3.0, 3.5, 2.5), (-3.0, 5.1, 0), (-3.0, 3.5, -2.5))
    m.triangle(red, (3.0, 3.5, -2.5), (3.0, 5.1, 0), (3.0, 3.5, 2.5))
    m.box(P.CLOTH_WHITE, (0, 1.3, 2.52), (2.6, 2.6, 0.06))
    m.box(P.DOOR, (0, 1.25, 2.55), (2.4, 2.5, 0.06))
    m.box(P.CLOTH_WHITE, (0, 1.25, 2.6), (0.1, 2.5, 0.04))
    for angle in (45, -45):
        m.box(P.CLOTH_WHITE, (-0.6, 1.25, 2.6), (0.1, 1.6, 0.03), rotate=lambda p, a=angle: rotate_z(p, a))
        m.box(P.CLOTH_WHITE, (0.6, 1.25, 2.6), (0.1, 1.6, 0.03), rotate=lambda p, a=angle: rotate_z(p, a))
    _window(m, 0, 3.9, 2.5, 0.7, 0.5)
    root = Node("Barn")
    root.add(Node("Barn Body", mesh=m))
    return root


def keep():
    """The battle's castle keep: a round stone tower of radius 1.8 and 6 tall (its collider's size) with
    a crenellated parapet, a blue cone roof, arrow slits and a gate to the front (+z), a banner on top."""
    m = Mesh()
    m.prism(P.STONE, (0, 0, 0), 2.05, 1.9, 0.45, 14)  # the footing
    m.prism(P.STONE_LIGHT, (0, 0.45, 0), 1.8, 1.72, 5.35, 14)
    for y in (1.9, 3.7):
        m.prism(P.STONE, (0, y, 0), 1.83, 1.83, 0.14, 14, caps=False)
    m.prism(P.STONE, (0, 5.8, 0), 1.95, 2.15, 0.35, 14)  # the parapet's corbel
    m.prism(P.STONE_LIGHT, (0, 6.15, 0), 2.15, 2.15, 0.35, 14)
    for i in range(0, 14, 2):  # a merlon over every other facet
        a = 360.0 * (i + 0.5) / 14
        at = rotate_y((0, 0, 2.02), a)
        m.box(P.STONE_LIGHT, (at[0], 6.75, at[2]), (0.62, 0.5, 0.26), rotate=lambda q, a=a: rotate_y(q, a))
    m.prism(P.ROOF_BLUE, (0, 6.3, 0), 1.75, 0.0, 2.6, 14)
    for a, y in ((35, 2.8), (-35, 2.8), (150, 3.2), (-150, 3.2), (90, 4.6), (-90, 4.6)):
        at = rotate_y((0, y, 1.74), a)
        m.box(P.EYE, at, (0.14, 0.62, 0.12), rotate=lambda q, a=a: rotate_y(q, a))
    # The gate: a frame of dark stone, planks and iron bands.
    m.box(P.STONE_DARK, (0, 1.25, 1.72), (1.5, 2.5, 0.22))
    m.box(P.DOOR, (0, 1.15, 1.8), (1.16, 2.2, 0.1))
    for y in (0.6, 1.7):
        m.box(P.STEEL, (0, y, 1.86), (1.16, 0.1, 0.04))
    m.box(P.GOLD_DARK, (0.38, 1.15, 1.88), (0.1, 0.1, 0.05))
    # A banner on a pole through the roof's tip.
    m.prism(P.WOOD_DARK, (0, 8.6, 0), 0.05, 0.04, 1.9, 6)
    m.box(P.GOLD, (0.45, 10.1, 0), (0.8, 0.5, 0.04))
    m.box(P.CLOTH_RED, (0.45, 10.1, 0.03), (0.3, 0.2, 0.02))
    root = Node("Keep")
    root.add(Node("Tower", mesh=m))
    return root


def crate():
    """A wooden crate of 1 x 1 x 1 about the origin (crates stand and stack by their centres): planks
    on every face inside a darker frame along its edges."""
    m = Mesh()
    m.box(P.WOOD, (0, 0, 0), (0.96, 0.96, 0.96))
    for x in (-0.47, 0.47):
        for z in (-0.47, 0.47):
            m.box(P.WOOD_DARK, (x, 0, z), (0.1, 1.0, 0.1))
    for y in (-0.47, 0.47):
        for z in (-0.47, 0.47):
            m.box(P.WOOD_DARK, (0, y, z), (1.0, 0.1, 0.1))
        for x in (-0.47, 0.47):
            m.box(P.WOOD_DARK, (x, y, 0), (0.1, 0.1, 1.0))
    for side in (1, -1):  # a diagonal brace on the front and back, a plank seam on the sides
        m.box(P.WOOD_DARK, (0, 0, side * 0.485), (0.08, 1.2, 0.03), rotate=lambda q: rotate_z(q, 45))
        m.box(P.WOOD_DARK, (side * 0.485, 0, 0), (0.03, 0.04, 0.86))
    root = Node("Crate")
    root.add(Node("Box", mesh=m))
    return root


def well():
    """The town's well: a stone ring of radius 0.9 and 0.8 tall with water inside, two posts holding a
    small roof, and a bucket on its rope under the crank."""
    m = Mesh()
    m.prism(P.STONE, (0, 0, 0), 0.9, 0.88, 0.8, 12)
    m.prism(P.STONE_LIGHT, (0, 0.8, 0), 0.92, 0.92, 0.08, 12)
    m.prism(P.WINDOW, (0, 0.8, 0), 0.7, 0.7, 0.095, 12, caps=True)
    for x in (-0.78, 0.78):
        m.box(P.WOOD_DARK, (x, 1.3, 0), (0.12, 1.2, 0.12))
    m.prism(P.WOOD, (-0.8, 1.75, 0), 0.05, 0.05, 1.6, 6, rotate=lambda q: rotate_z(q, -90))  # the crank
    m.box(P.WOOD_DARK, (0.9, 1.65, 0), (0.05, 0.22, 0.05))
    m.box(P.STEEL, (0, 1.35, 0), (0.02, 0.8, 0.02))  # the rope
    m.prism(P.WOOD, (0, 0.98, 0), 0.14, 0.17, 0.22, 8)  # the bucket
    _gable(m, P.ROOF_RED, (0, 2.0, 0), 1.7, 0.9, 0.5, overhang=0.12)
    root = Node("Well")
    root.add(Node("Well Body", mesh=m))
    return root


def all_buildings():
    return {"House": house(), "Barn": barn(), "Bakery": bakery(), "Bank": bank(), "Mill": mill(), "MillSails": mill_sails(),
            "MarketStall": market_stall(), "Grocer": grocer(), "Shed": shed(), "WheatCrop": wheat_crop(),
            "Keep": keep(), "Crate": crate(), "Well": well()}

