#!/usr/bin/env python3
"""The skeletal pose of a model, written from its description alone, for the animator's tests.

Reads a scene as JSON on stdin: "nodes" (name, parent index or -1, transform as 16 floats row
by row, meshes), "animation" (duration and channels of position, rotation and scaling keys as
[time, values...]), "meshes" (bones of name and offset) and "evaluations" ([milliseconds,
ticks per second]). Writes one line per evaluation: the bone matrices of every (node, mesh slot)
pair in node order, row by row, as numbers separated by spaces.
"""
import json
import math
import sys

import numpy as np


def quat_matrix(q):
    w, x, y, z = q
    return np.array([
        [1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
        [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
        [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)],
    ])


def slerp(a, b, f):
    a, b = np.array(a), np.array(b)
    d = float(np.dot(a, b))
    if d < 0:
        d, b = -d, -b
    if 1 - d > 0.0001:
        omega = math.acos(d)
        wa, wb = math.sin((1 - f) * omega) / math.sin(omega), math.sin(f * omega) / math.sin(omega)
    else:
        wa, wb = 1 - f, f
    return wa * a + wb * b  # not renormalised


class Pose:
    def __init__(self, scene):
        self.scene = scene
        self.anim = scene["animation"]
        self.cache = [[0, 0, 0] for _ in self.anim["channels"]]
        self.last = 0.0
        self.locals = [np.array(n["transform"]).reshape(4, 4) for n in scene["nodes"]]
        names = [c["name"] for c in self.anim["channels"]]
        self.channel = [names.index(n["name"]) if n["name"] in names else -1 for n in scene["nodes"]]

    def search(self, keys, t, forward, c, which):
        i = self.cache[c][which] if forward else 0
        while i < len(keys) - 1 and t >= keys[i + 1][0]:
            i += 1
        self.cache[c][which] = i
        nxt = (i + 1) % len(keys)
        span = keys[nxt][0] - keys[i][0]
        if span < 0:
            span += self.anim["duration"]
        f = np.float32((t - keys[i][0]) / span) if span > 0 else None
        return i, nxt, f

    def evaluate(self, ms, rate):
        if rate == 0:
            rate = 15.0
        t = math.fmod(ms * (0.001 * rate), self.anim["duration"])
        forward = t >= self.last
        transforms = []
        for c, ch in enumerate(self.anim["channels"]):
            pos, rot, scl = np.zeros(3), np.array([1.0, 0, 0, 0]), np.ones(3)
            if ch["position"]:
                k = ch["position"]
                i, n, f = self.search(k, t, forward, c, 0)
                pos = np.array(k[i][1:]) + (np.array(k[n][1:]) - np.array(k[i][1:])) * f if f is not None else np.array(k[i][1:])
            if ch["rotation"]:
                k = ch["rotation"]
                i, n, f = self.search(k, t, forward, c, 1)
                rot = slerp(k[i][1:], k[n][1:], float(f)) if f is not None else np.array(k[i][1:])
            if ch["scaling"]:
                k = ch["scaling"]
                i, _, _ = self.search(k, t, forward, c, 2)
                scl = np.array(k[i][1:])
            m = np.identity(4)
            m[:3, :3] = quat_matrix(rot) * scl[np.newaxis, :]
            m[:3, 3] = pos
            transforms.append(m)
        self.last = t
        for i, c in enumerate(self.channel):
            if c >= 0:
                self.locals[i] = transforms[c]

    def global_of(self, i):
        g = self.locals[i]
        p = self.scene["nodes"][i]["parent"]
        while p >= 0:
            g = self.locals[p] @ g
            p = self.scene["nodes"][p]["parent"]
        return g

    def bones(self, node, slot):
        mesh = self.scene["meshes"][self.scene["nodes"][node]["meshes"][slot]]
        g = self.global_of(node)
        inverse = np.identity(4) if abs(np.linalg.det(g)) == 0 else np.linalg.inv(g)
        by_name = {n["name"]: i for i, n in reversed(list(enumerate(self.scene["nodes"])))}
        out = []
        for bone in mesh["bones"]:
            bone_global = self.global_of(by_name[bone["name"]]) if bone["name"] in by_name else np.identity(4)
            out.append((inverse @ bone_global @ np.array(bone["offset"]).reshape(4, 4)).flatten().tolist())
        return out


def main():
    scene = json.load(sys.stdin)
    pose = Pose(scene)
    for ms, rate in scene["evaluations"]:
        pose.evaluate(ms, rate)
        numbers = [v for i, n in enumerate(scene["nodes"]) for s in range(len(n["meshes"]))
                   for matrix in pose.bones(i, s) for v in matrix]
        print(" ".join(repr(v) for v in numbers))


if __name__ == "__main__":
    main()
