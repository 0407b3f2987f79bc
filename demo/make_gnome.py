#!/usr/bin/env python3
"""Writes the garden gnome, the bundled game's 3D model, as glTF: boots, a coat, a beard, a face,
a nose and a pointed hat, each a solid of revolution around the upright axis with its own colour.
   make_gnome.py <model folder>"""
import base64
import json
import math
import os
import struct
import sys

SIDES = 24
# name, colour, profile from the bottom up: (height, radius), in metres of a gnome 0.9 tall
PARTS = [
    ("boots", (0.20, 0.14, 0.10), [(0.00, 0.0), (0.00, 0.19), (0.06, 0.19), (0.07, 0.0)]),
    ("coat", (0.15, 0.30, 0.70), [(0.06, 0.0), (0.06, 0.18), (0.22, 0.17), (0.40, 0.13), (0.44, 0.0)]),
    ("beard", (0.92, 0.92, 0.90), [(0.36, 0.0), (0.36, 0.04), (0.42, 0.10), (0.50, 0.09), (0.53, 0.0)]),
    ("face", (0.94, 0.76, 0.62), [(0.48, 0.0)] + [
        (0.59 + 0.10 * math.sin(a), 0.10 * math.cos(a)) for a in [math.pi * (i / 8 - 0.5) for i in range(1, 8)]
    ] + [(0.69, 0.0)]),
    ("nose", (0.90, 0.55, 0.50), [(0.545, 0.0), (0.56, 0.025), (0.59, 0.03), (0.61, 0.0)]),
    ("hat", (0.80, 0.12, 0.14), [(0.62, 0.0), (0.62, 0.12), (0.74, 0.08), (0.90, 0.0)]),
]


def solid(profile, forward):
    """The vertices and triangles of one part: its profile turned around the upright axis."""
    vertices, triangles, rings = [], [], []
    for height, radius in profile:
        ring = []
        for side in range(SIDES):
            angle = 2 * math.pi * side / SIDES
            vertices.append((radius * math.cos(angle), height, radius * math.sin(angle) + forward))
            ring.append(len(vertices) - 1)
        rings.append(ring)
    # A ring of radius 0 is a point: the band beside it is a fan of single triangles.
    for (lower, upper), (below, above) in zip(zip(rings, rings[1:]), zip(profile, profile[1:])):
        for side in range(SIDES):
            a, b = lower[side], lower[(side + 1) % SIDES]
            c, d = upper[(side + 1) % SIDES], upper[side]
            if above[1] > 0:
                triangles.append((a, d, c))
            if below[1] > 0:
                triangles.append((a, c, b))
    return vertices, triangles


def main():
    # One file with its data and its colours in it: a packed game has no neighbours to name.
    data, views, accessors, meshes, materials = b"", [], [], [], []
    for name, colour, profile in PARTS:
        # The beard and the nose stand out of the face, towards the viewer.
        vertices, triangles = solid(profile, {"beard": 0.07, "nose": 0.1}.get(name, 0.0))
        points = struct.pack("<%df" % (3 * len(vertices)), *[c for v in vertices for c in v])
        indices = struct.pack("<%dH" % (3 * len(triangles)), *[i for t in triangles for i in t])
        for chunk, target in ((points, 34962), (indices, 34963)):
            views.append({"buffer": 0, "byteOffset": len(data), "byteLength": len(chunk), "target": target})
            data += chunk + b"\0" * (-len(chunk) % 4)
        accessors.append({"bufferView": len(views) - 2, "componentType": 5126, "count": len(vertices), "type": "VEC3",
                          "min": [min(v[i] for v in vertices) for i in range(3)],
                          "max": [max(v[i] for v in vertices) for i in range(3)]})
        accessors.append({"bufferView": len(views) - 1, "componentType": 5123, "count": 3 * len(triangles),
                          "type": "SCALAR"})
        materials.append({"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(colour) + [1.0],
                                                                 "metallicFactor": 0.0}})
        meshes.append({"name": name, "primitives": [{"attributes": {"POSITION": len(accessors) - 2},
                                                     "indices": len(accessors) - 1, "material": len(materials) - 1}]})
    model = {
        "asset": {"version": "2.0", "generator": "make_gnome.py"},
        "scene": 0, "scenes": [{"nodes": list(range(len(meshes)))}],
        "nodes": [{"name": mesh["name"], "mesh": i} for i, mesh in enumerate(meshes)],
        "meshes": meshes, "materials": materials, "accessors": accessors, "bufferViews": views,
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
    }
    with open(os.path.join(sys.argv[1], "gnome.gltf"), "w") as out:
        json.dump(model, out, separators=(",", ":"))


main()
