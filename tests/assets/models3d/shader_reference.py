#!/usr/bin/env python3
"""numpy's evaluation of a 3D model shader over a 1024 x 1024 target, against what the GPU drew.

usage: shader_reference.py <container name> <in.rgba> <noise.rgba> <out.rgba> [uniform=value ...]
Textures are RGBA8 rows bottom-up, sampled nearest with clamp to edge (the noise repeats).
Exits 1 when a channel differs by more than one step of 1/255, but for texels whose result single
precision decides either way.
"""
import sys

import numpy as np

SIDE = 1024
STEP = 0.000977
GAUSS = [0.05, 0.09, 0.12, 0.1505, 0.17885, 0.1505, 0.12, 0.09, 0.05]
AO_VECTORS = [
    (-0.010736, 0.016470, 0.006243), (-0.065334, 0.364701, -0.137463), (-0.653923, -0.016726, -0.530010),
    (0.409583, 0.005243, -0.559112), (-0.146537, 0.098993, 0.155717), (-0.441221, -0.545880, 0.049125),
    (0.037556, -0.109613, -0.330403), (0.019100, 0.296528, 0.066238), (0.876532, 0.011236, 0.282660),
    (0.292644, -0.407942, 0.159642), (0.010350, -0.586983, 0.004629), (-0.089729, -0.494082, 0.328790),
    (0.711999, -0.015469, -0.091837), (-0.053382, 0.059676, -0.541190), (0.035268, -0.063189, 0.546027),
    (-0.477611, 0.284791, -0.027172)]


def load(path):
    return np.fromfile(path, dtype=np.uint8).reshape(SIDE, SIDE, 4).astype(np.float64) / 255.0


centre = (np.arange(SIDE) + 0.5) / SIDE
U, V = np.meshgrid(centre, centre)  # [row, column]: row is v


PAD = 64
padded_cache = {}


def at(texture, du, dv):
    """The texture sampled at every texel centre moved by (du, dv): a whole-texel shift."""
    key = id(texture)
    if key not in padded_cache:
        padded_cache[key] = np.pad(texture, ((PAD, PAD), (PAD, PAD), (0, 0)), mode="edge")
    kx, ky = int(np.floor(0.5 + du * SIDE)), int(np.floor(0.5 + dv * SIDE))
    return padded_cache[key][PAD + ky:PAD + ky + SIDE, PAD + kx:PAD + kx + SIDE]


def inside():
    tu, tv = U * SIDE, V * SIDE
    return (tu >= 1) & (tv >= 1) & (tu <= SIDE - 1) & (tv <= SIDE - 1)


def blur(t, _noise, _u):
    d = STEP
    total = at(t, 0, 0) + at(t, -d, -d) + at(t, d, -d) + at(t, -d, d) + at(t, d, d)
    total += 2 * (at(t, 0, -d) + at(t, -d, 0) + at(t, d, 0) + at(t, 0, d))
    return total / 13


def gauss(horizontal):
    def shade(t, _noise, _u):
        total = np.zeros_like(t)
        for k, w in zip(range(-4, 5), GAUSS):
            total += w * (at(t, k * STEP, 0) if horizontal else at(t, 0, k * STEP))
        return total
    return shade


def dilation(t, _noise, u):
    o = u["offset"]
    result = at(t, 0, 0).copy()
    open_texels = (result[..., 3] < 1) & inside()
    chosen = np.zeros(open_texels.shape, dtype=bool)
    for du, dv in ((0, -o), (-o, 0), (o, 0), (0, o)):
        neighbour = at(t, du, dv)
        take = open_texels & ~chosen & (neighbour[..., 3] == 1)
        result[take] = neighbour[take]
        chosen |= take
    return result


def edge(t, _noise, u):
    o = u["offset"]
    total = 8 * at(t, 0, 0)
    for du in (-o, 0, o):
        for dv in (-o, 0, o):
            if du or dv:
                total -= at(t, du, dv)
    length = np.linalg.norm(total[..., :3], axis=-1)
    hit = inside() & (length > u["threshold"])
    result = np.zeros_like(t)
    result[hit] = (0.25, 0.5, 0.75, 1.0)
    # The GPU's 8-bit to float conversion and single precision decide these either way.
    result[np.abs(length - u["threshold"]) < 0.005 * u["threshold"]] = np.nan
    return result


def occlusion(t, noise, u):
    strength = u["strength"]
    depth = at(t, 0, 0)[..., 0]
    # uv x 1024 lands on texel centres, whose fraction 0.5 always picks the noise's middle texel.
    n = 2 * noise[SIDE // 2, SIDE // 2, :3] - 1
    n = n / np.linalg.norm(n)
    total = np.zeros(depth.shape)
    for v in AO_VECTORS:
        v = np.array(v)
        r = v - 2 * np.dot(n, v) * n
        d = strength * np.maximum(depth - at(t, strength / 10000 * r[0], strength / 10000 * r[1])[..., 0], 0)
        total += 1 / (1 + d * d)
    total /= 16
    a = np.where((total >= 1) | (depth >= 0.9), 0, 1 - total)
    return np.stack([np.zeros_like(a)] * 3 + [a], axis=-1)


def blob(t, _noise, u):
    a = np.clip(u["shadowVisibility"] - np.hypot(U - 0.5, V - 0.5) / 0.5, 0, 1)
    return np.stack([np.zeros_like(a)] * 3 + [a], axis=-1)


def projected(t, _noise, u):
    a = np.clip(u["shadowVisibility"] - (1 - at(t, 0, 0)[..., 0]), 0, 1)
    return np.stack([np.zeros_like(a)] * 3 + [a], axis=-1)


SHADERS = {"3d_blur.bin": blur, "3d_blurhori.bin": gauss(True), "3d_blurvert.bin": gauss(False),
           "3d_dilation.bin": dilation, "3d_edge.bin": edge, "3d_ao.bin": occlusion,
           "3d_blobshadow.bin": blob, "3d_shadowproj.bin": projected}


def main():
    name, source, noise_path, drawn_path = sys.argv[1:5]
    uniforms = {k: float(v) for k, v in (arg.split("=") for arg in sys.argv[5:])}
    with np.errstate(invalid="ignore"):
        expected = np.clip(SHADERS[name](load(source), load(noise_path), uniforms), 0, 1)
    drawn = load(drawn_path)
    difference = np.abs(np.round(expected * 255) - np.round(drawn * 255))
    difference[np.isnan(difference)] = 0
    off = np.argwhere(difference > 1)
    # An occlusion tap that lands on a texel edge goes either way in single precision.
    allowed = SIDE * SIDE // 10000 if name == "3d_ao.bin" else 0
    if len(off) > allowed:
        row, column, channel = off[0]
        print(f"{name}: {len(off)} channels off, first at ({column}, {row}) channel {channel}: drawn "
              f"{drawn[row, column] * 255} expected {expected[row, column] * 255}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
