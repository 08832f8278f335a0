"""Low-poly shapes for the models: flat-shaded triangles (each face its own normal), grouped by
material, with a colour per vertex. Points are (x, y, z) tuples, y up, +z the model's front."""

import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    length = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return (a[0] / length, a[1] / length, a[2] / length) if length > 1e-12 else (0.0, 1.0, 0.0)


def rotate_x(p, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rotate_y(p, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rotate_z(p, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


def quat_x(degrees):
    h = math.radians(degrees) / 2
    return (math.sin(h), 0.0, 0.0, math.cos(h))


def quat_y(degrees):
    h = math.radians(degrees) / 2
    return (0.0, math.sin(h), 0.0, math.cos(h))


def quat_z(degrees):
    h = math.radians(degrees) / 2
    return (0.0, 0.0, math.sin(h), math.cos(h))


class Rng:
    """A small deterministic generator (xorshift32), so models do not depend on Python's random."""

    def __init__(self, seed):
        self.state = (seed * 2654435761) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 4294967296.0

    def range(self, lo, hi):
        return lo + (hi - lo) * self.next()


class _Group:
    def __init__(self):
        self.positions, self.normals, self.colors, self.uvs, self.indices = [], [], [], [], []


class Mesh:
    def __init__(self):
        self._groups = {}
        self._order = []

    def empty(self):
        return not self._order

    def groups(self):
        return [(m, self._groups[id(m)]) for m in self._order]

    def _group(self, material):
        if id(material) not in self._groups:
            self._groups[id(material)] = _Group()
            self._order.append(material)
        return self._groups[id(material)]

    def triangle(self, material, a, b, c, shade=1.0, uvs=None):
        """One face, wound counter-clockwise seen from outside; `shade` darkens or lightens it."""
        g = self._group(material)
        n = normalize(cross(sub(b, a), sub(c, a)))
        base = len(g.positions)
        for i, p in enumerate((a, b, c)):
            g.positions.append(p)
            g.normals.append(n)
            g.colors.append((shade, shade, shade, 1.0))
            g.uvs.append(uvs[i] if uvs else (0.0, 0.0))
        g.indices.extend((base, base + 1, base + 2))

    def quad(self, material, a, b, c, d, shade=1.0, uvs=None):
        self.triangle(material, a, b, c, shade, uvs and (uvs[0], uvs[1], uvs[2]))
        self.triangle(material, a, c, d, shade, uvs and (uvs[0], uvs[2], uvs[3]))

    def box(self, material, centre, size, top_scale=1.0, rotate=None, shade=1.0):
        """A box of `size` about `centre`; `top_scale` narrows its top face (a tapered block);
        `rotate` is a function applied to each corner relative to the centre."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        corners = []
        for y in (-hy, hy):
            s = top_scale if y > 0 else 1.0
            corners += [(-hx * s, y, -hz * s), (hx * s, y, -hz * s), (hx * s, y, hz * s), (-hx * s, y, hz * s)]
        if rotate:
            corners = [rotate(p) for p in corners]
        p = [add(centre, q) for q in corners]
        faces = [(0, 1, 2, 3), (7, 6, 5, 4), (4, 5, 1, 0), (6, 7, 3, 2), (7, 4, 0, 3), (5, 6, 2, 1)]
        for f in faces:
            self.quad(material, p[f[0]], p[f[1]], p[f[2]], p[f[3]], shade)

    def prism(self, material, centre, radius_bottom, radius_top, height, sides, twist=0.0, shade=1.0,
              rotate=None, caps=True):
        """A cylinder, cone or frustum standing on `centre` (its bottom), `sides` facets."""
        def ring(radius, y):
            pts = []
            for i in range(sides):
                a = math.radians(twist) + 2 * math.pi * i / sides
                pts.append((radius * math.sin(a), y, radius * math.cos(a)))
            return [add(centre, rotate(q) if rotate else q) for q in pts]
        bottom, top = ring(radius_bottom, 0.0), ring(radius_top, height)
        apex_top = add(centre, rotate((0.0, height, 0.0)) if rotate else (0.0, height, 0.0))
        for i in range(sides):
            j = (i + 1) % sides
            if radius_top > 1e-6:
                self.quad(material, bottom[i], bottom[j], top[j], top[i], shade)
            else:
                self.triangle(material, bottom[i], bottom[j], apex_top, shade)
        if caps:
            c_bottom = centre
            for i in range(sides):
                j = (i + 1) % sides
                self.triangle(material, c_bottom, bottom[j], bottom[i], shade)
                if radius_top > 1e-6:
                    self.triangle(material, apex_top, top[i], top[j], shade)

    def blob(self, material, centre, radii, rng=None, jitter=0.0, rings=4, segments=7, shade_jitter=0.0):
        """A faceted ball: a low latitude/longitude sphere whose points `jitter` pushes in and out
        (rocks, tree crowns). Faces vary in brightness by up to `shade_jitter`."""
        pts = []
        for r in range(rings + 1):
            phi = math.pi * r / rings
            row = []
            for s in range(segments):
                theta = 2 * math.pi * (s + 0.5 * (r % 2)) / segments
                k = 1.0 + (rng.range(-jitter, jitter) if rng and 0 < r < rings else 0.0)
                row.append((radii[0] * k * math.sin(phi) * math.sin(theta), radii[1] * k * math.cos(phi),
                            radii[2] * k * math.sin(phi) * math.cos(theta)))
            pts.append([add(centre, p) for p in row])
        for r in range(rings):
            for s in range(segments):
                t = (s + 1) % segments
                shade = 1.0 + (rng.range(-shade_jitter, shade_jitter) if rng and shade_jitter else 0.0)
                a, b, c, d = pts[r][s], pts[r][t], pts[r + 1][t], pts[r + 1][s]
                if r == 0:
                    self.triangle(material, a, d, c, shade)
                elif r == rings - 1:
                    self.triangle(material, a, d, b, shade)
                else:
                    self.triangle(material, a, d, c, shade)
                    self.triangle(material, a, c, b, shade)
