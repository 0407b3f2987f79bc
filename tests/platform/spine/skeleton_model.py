#!/usr/bin/env python3
"""A model of skeleton posing written apart from the runtime, in numpy matrices.

Usage: skeleton_model.py SKELETON.json SCENARIO... where a scenario is one of
  setup                               the setup pose
  skin:NAME                           the setup pose with a skin
  ydown:X:Y                           the setup pose, y growing downwards, placed at (X, Y)
  pose:ANIMATION:TIME:LOOP            an animation played from the setup pose (LOOP 0 or 1)
  mix:FROM:T1:TO:DURATION:T2          FROM looping for T1 s, then TO looping mixed in over
                                      DURATION s, T2 s later
Prints per scenario "case N", then "bone NAME a b c d x y", "slot NAME r g b a ATTACHMENT",
"order SLOT...", "vertices SLOT v..." (world vertices of a region or mesh attachment).
"""
import json
import math
import sys

import numpy as np

DISCRETE = ("attachment", "drawOrder")


def rot(deg):
    r = math.radians(deg)
    return np.array([[math.cos(r), -math.sin(r)], [math.sin(r), math.cos(r)]])


def wrap(deg):
    return deg - 360.0 * round(deg / 360.0)


def local_2x2(rotation, scale_x, scale_y, shear_x, shear_y):
    """Columns: the bone's x axis and y axis, each turned by its shear."""
    x_axis = rot(rotation + shear_x) @ np.array([scale_x, 0.0])
    y_axis = rot(rotation + shear_y) @ np.array([0.0, scale_y])
    return np.column_stack([x_axis, y_axis])


def world_2x2(mode, parent, bone):
    rotation, sx, sy, shx, shy = bone["rotation"], bone["scaleX"], bone["scaleY"], bone["shearX"], bone["shearY"]
    if parent is None:
        return local_2x2(rotation, sx, sy, shx, shy)
    if mode == "normal":
        return parent @ local_2x2(rotation, sx, sy, shx, shy)
    if mode == "onlyTranslation":
        return local_2x2(rotation, sx, sy, shx, shy)
    if mode == "noRotationOrReflection":
        # The parent's frame turned back by the angle of its x axis, as a stretch along it.
        x_axis = parent[:, 0]
        theta = math.degrees(math.atan2(x_axis[1], x_axis[0]))
        length = np.linalg.norm(x_axis)
        stretch = np.diag([length, abs(np.linalg.det(parent)) / length])
        return rot(theta) @ stretch @ rot(-theta) @ local_2x2(rotation, sx, sy, shx, shy)
    # noScale, noScaleOrReflection: a unit frame along the parent's image of the bone's direction.
    direction = parent @ np.array([math.cos(math.radians(rotation)), math.sin(math.radians(rotation))])
    phi = math.degrees(math.atan2(direction[1], direction[0]))
    flip = -1.0 if mode == "noScale" and np.linalg.det(parent) < 0 else 1.0
    frame = rot(phi) @ np.diag([1.0, flip])
    return frame @ local_2x2(0.0, sx, sy, shx, shy)


def bezier_share(p, cx1, cy1, cx2, cy2):
    # x(t) = 3(1-t)^2 t cx1 + 3(1-t) t^2 cx2 + t^3, as a polynomial in t.
    coefficients = [1 - 3 * cx2 + 3 * cx1, 3 * cx2 - 6 * cx1, 3 * cx1, -p]
    roots = [r.real for r in np.roots(coefficients) if abs(r.imag) < 1e-9 and -1e-9 <= r.real <= 1 + 1e-9]
    t = min(max(roots[0], 0.0), 1.0)
    u = 1 - t
    return 3 * u * u * t * cy1 + 3 * u * t * t * cy2 + t ** 3


def share(key, p):
    curve = key.get("curve")
    if curve is None:
        return p
    if curve == "stepped":
        return 0.0
    if isinstance(curve, list):
        cx1, cy1, cx2, cy2 = curve
    else:
        cx1, cy1, cx2, cy2 = curve, key.get("c2", 0), key.get("c3", 1), key.get("c4", 1)
    return bezier_share(p, min(max(cx1, 0), 1), cy1, min(max(cx2, 0), 1), cy2)


def sample(keys, time, value_of, rotation=False):
    """The keyed value at the time, or None before the first key."""
    before = [i for i, key in enumerate(keys) if key.get("time", 0) <= time]
    if not before:
        return None
    i = before[-1]
    start = np.array(value_of(keys[i]), dtype=float)
    if i + 1 == len(keys):
        return start
    end = np.array(value_of(keys[i + 1]), dtype=float)
    t0, t1 = keys[i].get("time", 0), keys[i + 1].get("time", 0)
    s = share(keys[i], (time - t0) / (t1 - t0))
    step = np.vectorize(wrap)(end - start) if rotation else end - start
    return start + step * s


def color_of(text):
    return [int(text[i:i + 2], 16) / 255 for i in (0, 2, 4)] + [int(text[6:8], 16) / 255 if len(text) == 8 else 1.0]


class Model:
    def __init__(self, skeleton):
        self.data = skeleton
        self.bones = skeleton["bones"]
        self.bone_index = {b["name"]: i for i, b in enumerate(self.bones)}
        self.slots = skeleton["slots"]
        self.slot_index = {s["name"]: i for i, s in enumerate(self.slots)}
        self.skins = {s["name"]: s.get("attachments", {}) for s in skeleton["skins"]}

    def setup(self):
        bones = []
        for b in self.bones:
            bones.append({"x": b.get("x", 0.0), "y": b.get("y", 0.0), "rotation": b.get("rotation", 0.0),
                          "scaleX": b.get("scaleX", 1.0), "scaleY": b.get("scaleY", 1.0),
                          "shearX": b.get("shearX", 0.0), "shearY": b.get("shearY", 0.0)})
        slots = [{"color": np.array(color_of(s.get("color", "ffffffff"))), "attachment": s.get("attachment"),
                  "deform": None} for s in self.slots]
        return {"bones": bones, "slots": slots, "order": list(range(len(self.slots)))}

    def targets(self, name, time, loop):
        """Every property the animation keys at the time: {property: value}."""
        animation = self.data["animations"][name]
        duration = 0.0
        for timelines in list(animation.get("bones", {}).values()) + list(animation.get("slots", {}).values()):
            for keys in timelines.values():
                duration = max(duration, keys[-1].get("time", 0))
        for skin in animation.get("deform", {}).values():
            for slot in skin.values():
                for keys in slot.values():
                    duration = max(duration, keys[-1].get("time", 0))
        if "drawOrder" in animation:
            duration = max(duration, animation["drawOrder"][-1].get("time", 0))
        if loop and duration > 0:
            time = math.fmod(time, duration)
        out = {}
        for bone, timelines in animation.get("bones", {}).items():
            i = self.bone_index[bone]
            setup = self.bones[i]
            for kind, keys in timelines.items():
                if kind == "rotate":
                    v = sample(keys, time, lambda k: [k.get("angle", 0)], rotation=True)
                    value = None if v is None else [setup.get("rotation", 0) + v[0]]
                elif kind == "scale":
                    v = sample(keys, time, lambda k: [k.get("x", 1), k.get("y", 1)])
                    value = None if v is None else [setup.get("scaleX", 1) * v[0], setup.get("scaleY", 1) * v[1]]
                else:
                    v = sample(keys, time, lambda k: [k.get("x", 0), k.get("y", 0)])
                    names = ("x", "y") if kind == "translate" else ("shearX", "shearY")
                    value = None if v is None else [setup.get(names[0], 0) + v[0], setup.get(names[1], 0) + v[1]]
                if value is not None:
                    out[(kind, i)] = value
        for slot, timelines in animation.get("slots", {}).items():
            i = self.slot_index[slot]
            for kind, keys in timelines.items():
                if kind == "color":
                    v = sample(keys, time, lambda k: color_of(k["color"]))
                    if v is not None:
                        out[("color", i)] = v
                else:
                    before = [k for k in keys if k.get("time", 0) <= time]
                    if before:
                        out[("attachment", i)] = before[-1].get("name")
        for skin, slots in animation.get("deform", {}).items():
            for slot, meshes in slots.items():
                i = self.slot_index[slot]
                for mesh, keys in meshes.items():
                    length = self.deform_length(self.skins[skin][slot][mesh])

                    def offsets(k, length=length):
                        full = np.zeros(length)
                        vertices = k.get("vertices", [])
                        start = k.get("offset", 0)
                        full[start:start + len(vertices)] = vertices
                        return full
                    v = sample(keys, time, offsets)
                    if v is not None:
                        out[("deform", i, mesh)] = v
        before = [k for k in animation.get("drawOrder", []) if k.get("time", 0) <= time]
        if before:
            out[("drawOrder",)] = self.draw_order(before[-1])
        return out

    def draw_order(self, key):
        if "offsets" not in key:
            return list(range(len(self.slots)))
        order = [None] * len(self.slots)
        moved = set()
        for entry in key["offsets"]:
            i = self.slot_index[entry["slot"]]
            order[i + entry.get("offset", 0)] = i
            moved.add(i)
        rest = iter(i for i in range(len(self.slots)) if i not in moved)
        return [o if o is not None else next(rest) for o in order]

    @staticmethod
    def deform_length(mesh):
        if len(mesh["vertices"]) == len(mesh["uvs"]):
            return len(mesh["vertices"])
        return 2 * len(Model.weights(mesh))

    @staticmethod
    def weights(mesh):
        """(vertex, bone, x, y, weight) for a weighted mesh."""
        values, out, at = mesh["vertices"], [], 0
        for vertex in range(len(mesh["uvs"]) // 2):
            count = int(values[at])
            for n in range(count):
                bone, x, y, w = values[at + 1 + 4 * n: at + 5 + 4 * n]
                out.append((vertex, int(bone), x, y, w))
            at += 1 + 4 * count
        return out

    def get(self, pose, prop):
        kind, i = prop[0], prop[1] if len(prop) > 1 else None
        if kind in ("rotate", "translate", "scale", "shear"):
            names = {"rotate": ["rotation"], "translate": ["x", "y"], "scale": ["scaleX", "scaleY"],
                     "shear": ["shearX", "shearY"]}[kind]
            return np.array([pose["bones"][i][n] for n in names]), names
        if kind == "color":
            return pose["slots"][i]["color"], None
        return pose["slots"][i]["deform"], None

    def set(self, pose, prop, value):
        kind, i = prop[0], prop[1] if len(prop) > 1 else None
        if kind == "attachment":
            pose["slots"][i]["attachment"] = value
            pose["slots"][i]["deform"] = None
        elif kind == "drawOrder":
            pose["order"] = value
        elif kind == "color":
            pose["slots"][i]["color"] = np.array(value)
        elif kind == "deform":
            if pose["slots"][i]["attachment"] == prop[2]:
                pose["slots"][i]["deform"] = np.array(value)
        else:
            _, names = self.get(pose, prop)
            for n, v in zip(names, value):
                pose["bones"][i][n] = v

    def current(self, pose, prop):
        value, _ = self.get(pose, prop)
        if prop[0] == "deform" and value is None:
            return np.zeros(len(self.targets_cache[prop]))
        return np.array(value, dtype=float)

    def blend(self, start, end, share, prop):
        end = np.array(end, dtype=float)
        if prop[0] == "rotate":
            return start + np.vectorize(wrap)(end - start) * share
        return start + (end - start) * share

    def pose(self, pose, scenario):
        if scenario[0] == "pose":
            targets = self.targets(scenario[1], float(scenario[2]), scenario[3] == "1")
            for prop, value in targets.items():
                self.set(pose, prop, value)
            return
        # mix: what both key blends from the old to the new pose, what one keys blends with setup.
        _, old, t1, new, duration, t2 = scenario
        t1, duration, t2 = float(t1), float(duration), float(t2)
        m = min(1.0, t2 / duration)
        old_targets = self.targets(old, t1 + t2, True) if m < 1 else {}
        new_targets = self.targets(new, t2, True)
        self.targets_cache = {**old_targets, **new_targets}
        for prop in set(old_targets) | set(new_targets):
            if prop[0] in DISCRETE:
                if prop in new_targets:
                    self.set(pose, prop, new_targets[prop])
                continue
            if prop[0] == "deform" and pose["slots"][prop[1]]["attachment"] != prop[2]:
                continue
            base = self.current(pose, prop)
            if prop in old_targets and prop in new_targets:
                value = self.blend(np.array(old_targets[prop], dtype=float), new_targets[prop], m, prop)
            elif prop in old_targets:
                value = self.blend(base, old_targets[prop], 1 - m, prop)
            else:
                value = self.blend(base, new_targets[prop], m, prop)
            self.set(pose, prop, value)

    def world(self, pose, y_down=False, position=(0.0, 0.0)):
        matrices = []
        for i, b in enumerate(self.bones):
            local = pose["bones"][i]
            parent = matrices[self.bone_index[b["parent"]]] if "parent" in b else None
            m = np.eye(3)
            m[:2, :2] = world_2x2(b.get("transform", "normal"), None if parent is None else parent[:2, :2], local)
            offset = np.array([local["x"], local["y"]])
            m[:2, 2] = offset if parent is None else parent[:2, :2] @ offset + parent[:2, 2]
            matrices.append(m)
        flip = np.diag([1.0, -1.0 if y_down else 1.0, 1.0])
        flip[:2, 2] = position
        return [flip @ m for m in matrices]

    def attachment(self, skin, slot_index, name):
        slot = self.slots[slot_index]["name"]
        for s in ([skin] if skin else []) + ["default"]:
            if name in self.skins.get(s, {}).get(slot, {}):
                found = self.skins[s][slot][name]
                # Bounding boxes, paths, points and clipping are not drawn: the runtime skips them.
                return found if found.get("type", "region") in ("region", "mesh") else None
        return None

    def vertices(self, matrices, pose, slot_index, attachment):
        kind = attachment.get("type", "region")
        if kind == "region":
            w, h = attachment.get("width", 32), attachment.get("height", 32)
            place = np.eye(3)
            place[:2, :2] = rot(attachment.get("rotation", 0)) @ np.diag([attachment.get("scaleX", 1), attachment.get("scaleY", 1)])
            place[:2, 2] = [attachment.get("x", 0), attachment.get("y", 0)]
            bone = matrices[self.bone_index[self.slots[slot_index]["bone"]]]
            corners = [(-w / 2, -h / 2), (-w / 2, h / 2), (w / 2, h / 2), (w / 2, -h / 2)]
            return [c for x, y in corners for c in (bone @ place @ [x, y, 1])[:2]]
        if kind != "mesh":
            return None
        deform = pose["slots"][slot_index]["deform"]
        if len(attachment["vertices"]) == len(attachment["uvs"]):
            bone = matrices[self.bone_index[self.slots[slot_index]["bone"]]]
            local = np.array(attachment["vertices"], dtype=float) + (0 if deform is None else deform)
            return [c for p in local.reshape(-1, 2) for c in (bone @ [p[0], p[1], 1])[:2]]
        out = np.zeros((len(attachment["uvs"]) // 2, 2))
        for n, (vertex, bone, x, y, weight) in enumerate(self.weights(attachment)):
            d = (0, 0) if deform is None else deform[2 * n:2 * n + 2]
            out[vertex] += weight * (matrices[bone] @ [x + d[0], y + d[1], 1])[:2]
        return list(out.reshape(-1))


def main():
    model = Model(json.load(open(sys.argv[1])))
    for number, text in enumerate(sys.argv[2:]):
        scenario = text.split(":")
        pose = model.setup()
        skin = scenario[1] if scenario[0] == "skin" else None
        model.targets_cache = {}
        if scenario[0] in ("pose", "mix"):
            model.pose(pose, scenario)
        y_down = scenario[0] == "ydown"
        position = (float(scenario[1]), float(scenario[2])) if y_down else (0.0, 0.0)
        matrices = model.world(pose, y_down, position)
        print(f"case {number}")
        for b, m in zip(model.bones, matrices):
            print("bone", b["name"], *[f"{v:.9g}" for v in (m[0, 0], m[0, 1], m[1, 0], m[1, 1], m[0, 2], m[1, 2])])
        for i, s in enumerate(model.slots):
            name = pose["slots"][i]["attachment"]
            attachment = model.attachment(skin, i, name) if name else None
            shown = attachment.get("name", name) if attachment else "-"
            print("slot", s["name"], *[f"{v:.9g}" for v in pose["slots"][i]["color"]], shown)
            values = model.vertices(matrices, pose, i, attachment) if attachment else None
            if values is not None:
                print("vertices", s["name"], *[f"{v:.9g}" for v in values])
        print("order", *[model.slots[i]["name"] for i in pose["order"]])


if __name__ == "__main__":
    main()
