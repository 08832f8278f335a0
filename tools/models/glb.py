"""Writes glTF 2.0 binary files (.glb) from parts built with mesh.py.

The output depends only on the input: no clocks, no dictionaries in arbitrary order, floats packed
as little-endian 32-bit values, JSON written with sorted keys.
"""

import json
import struct


class Material:
    def __init__(self, name, rgba, texture=None):
        self.name = name
        self.rgba = tuple(rgba)
        self.texture = texture  # PNG bytes, or None


class Node:
    """One node of the hierarchy: a name, a place (translation, rotation as a unit quaternion x, y, z,
    w), the triangles of its own mesh by material, and children."""

    def __init__(self, name, translation=(0.0, 0.0, 0.0), rotation=None, mesh=None, children=None):
        self.name = name
        self.translation = tuple(translation)
        self.rotation = tuple(rotation) if rotation else None
        self.mesh = mesh
        self.children = list(children or [])

    def add(self, child):
        self.children.append(child)
        return child


def _round(v):
    return float(f"{v:.6g}")


class _Writer:
    def __init__(self):
        self.blob = bytearray()
        self.views = []
        self.accessors = []

    def _view(self, data, target=None):
        while len(self.blob) % 4:
            self.blob.append(0)
        view = {"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.blob.extend(data)
        self.views.append(view)
        return len(self.views) - 1

    def floats(self, rows, kind, bounds=False):
        width = len(rows[0])
        data = struct.pack("<%df" % (len(rows) * width), *[c for r in rows for c in r])
        accessor = {"bufferView": self._view(data, 34962), "componentType": 5126, "count": len(rows),
                    "type": kind}
        if bounds:
            accessor["min"] = [_round(min(r[i] for r in rows)) for i in range(width)]
            accessor["max"] = [_round(max(r[i] for r in rows)) for i in range(width)]
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def indices(self, values):
        big = max(values) >= 65535
        data = struct.pack("<%d%s" % (len(values), "I" if big else "H"), *values)
        self.accessors.append({"bufferView": self._view(data, 34963), "componentType": 5125 if big else 5123,
                               "count": len(values), "type": "SCALAR"})
        return len(self.accessors) - 1

    def image(self, png):
        return self._view(png)


def write_glb(path, root, generator="quorvia tools/models"):
    """Writes the hierarchy under `root` (its own node included) to `path`; returns the bytes."""
    w = _Writer()
    materials, material_index = [], {}
    images, textures = [], []
    nodes, meshes = [], []

    def material_of(m):
        key = id(m)
        if key not in material_index:
            entry = {"name": m.name, "pbrMetallicRoughness": {
                "baseColorFactor": [_round(c) for c in m.rgba], "metallicFactor": 0.0, "roughnessFactor": 1.0}}
            if m.texture is not None:
                images.append({"bufferView": w.image(m.texture), "mimeType": "image/png"})
                textures.append({"source": len(images) - 1, "sampler": 0})
                entry["pbrMetallicRoughness"]["baseColorTexture"] = {"index": len(textures) - 1}
            if m.rgba[3] < 1.0:
                entry["alphaMode"] = "BLEND"
            materials.append(entry)
            material_index[key] = len(materials) - 1
        return material_index[key]

    def visit(node):
        entry = {"name": node.name}
        if any(node.translation):
            entry["translation"] = [_round(c) for c in node.translation]
        if node.rotation:
            entry["rotation"] = [_round(c) for c in node.rotation]
        index = len(nodes)
        nodes.append(entry)
        if node.mesh is not None and not node.mesh.empty():
            primitives = []
            for material, group in node.mesh.groups():
                attributes = {"POSITION": w.floats(group.positions, "VEC3", bounds=True),
                              "NORMAL": w.floats(group.normals, "VEC3"),
                              "COLOR_0": w.floats(group.colors, "VEC4")}
                if material.texture is not None:
                    attributes["TEXCOORD_0"] = w.floats(group.uvs, "VEC2")
                primitives.append({"attributes": attributes, "indices": w.indices(group.indices),
                                   "material": material_of(material), "mode": 4})
            meshes.append({"name": node.name, "primitives": primitives})
            entry["mesh"] = len(meshes) - 1
        children = [visit(c) for c in node.children]
        if children:
            entry["children"] = children
        return index

    visit(root)
    doc = {"asset": {"version": "2.0", "generator": generator}, "scene": 0, "scenes": [{"nodes": [0]}],
           "nodes": nodes, "meshes": meshes, "materials": materials, "accessors": w.accessors,
           "bufferViews": w.views, "buffers": [{"byteLength": 0}]}
    if images:
        doc["images"] = images
        doc["textures"] = textures
        doc["samplers"] = [{"magFilter": 9728, "minFilter": 9728}]
    while len(w.blob) % 4:
        w.blob.append(0)
    doc["buffers"][0]["byteLength"] = len(w.blob)
    text = json.dumps(doc, sort_keys=True, separators=(",", ":")).encode("utf-8")
    while len(text) % 4:
        text += b" "
    body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(w.blob), 0x004E4942) + w.blob
    data = struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body
    if path:
        with open(path, "wb") as f:
            f.write(data)
    return data
