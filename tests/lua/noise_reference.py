"""Simplex and gradient noise transcribed from their description in float32 with numpy.

usage: noise_reference.py <points in> <values out>

The input holds records of five little-endian float32: the function (1..6: simplex 1-D and
2-D, Perlin 1-D to 4-D) and four coordinates; the output one float32 per record.
"""
import sys

import numpy as np

f32 = np.float32
# The permutation of improved noise as published with it.
PERM = [151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99,
        37, 240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57,
        177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77,
        146, 158, 231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65,
        25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164,
        100, 109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207,
        206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221,
        153, 101, 155, 167, 43, 172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218,
        246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49,
        192, 214, 31, 181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93, 222,
        114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180]
assert sorted(PERM) == list(range(256))
P = np.array(PERM + PERM, dtype=np.int64)


def floor_for_noise(v):
    t = v.astype(np.int64)  # toward zero, as C's cast
    return np.where(v > 0, t, t - 1)


def sign(cond, v):
    return np.where(cond, -v, v)


def grad1(h, x):
    g = (1 + (h & 7)).astype(f32)
    return sign((h & 8) != 0, g) * x


def grad2(h, x, y):
    h = h & 7
    u = np.where(h < 4, x, y)
    v = np.where(h < 4, y, x)
    return sign((h & 1) != 0, u) + sign((h & 2) != 0, f32(2) * v)


def grad3(h, x, y, z):
    h = h & 15
    u = np.where(h < 8, x, y)
    v = np.where(h < 4, y, np.where((h == 12) | (h == 14), x, z))
    return sign((h & 1) != 0, u) + sign((h & 2) != 0, v)


def grad4(h, x, y, z, w):
    h = h & 31
    u = np.where(h < 24, x, y)
    v = np.where(h < 16, y, z)
    t = np.where(h < 8, z, w)
    return sign((h & 1) != 0, u) + sign((h & 2) != 0, v) + sign((h & 4) != 0, t)


def fade(t):
    return t * t * t * (t * (t * f32(6) - f32(15)) + f32(10))


def lerp(t, a, b):
    return a + t * (b - a)


def simplex1(x):
    i0 = floor_for_noise(x)
    x0 = x - i0.astype(f32)
    x1 = x0 - f32(1)
    total = np.zeros_like(x)
    for i, xk in ((i0, x0), (i0 + 1, x1)):
        t = f32(1) - xk * xk
        t = t * t
        total = total + t * t * grad1(P[i & 255], xk)
    return f32(0.395) * total


def simplex2(x, y):
    s = (x + y) * f32(0.366025403)
    i = floor_for_noise(x + s)
    j = floor_for_noise(y + s)
    t = (i + j).astype(f32) * f32(0.211324865)
    x0 = x - (i.astype(f32) - t)
    y0 = y - (j.astype(f32) - t)
    i1 = np.where(x0 > y0, 1, 0)
    j1 = 1 - i1
    x1 = x0 - i1.astype(f32) + f32(0.211324865)
    y1 = y0 - j1.astype(f32) + f32(0.211324865)
    x2 = x0 - f32(1) + f32(0.42264973)
    y2 = y0 - f32(1) + f32(0.42264973)
    ii, jj = i & 255, j & 255
    hashes = (P[ii + P[jj]], P[ii + i1 + P[jj + j1]], P[ii + 1 + P[jj + 1]])
    total = np.zeros_like(x)
    for h, xk, yk in zip(hashes, (x0, x1, x2), (y0, y1, y2)):
        t = f32(0.5) - xk * xk - yk * yk
        t2 = t * t
        total = total + np.where(t < 0, f32(0), t2 * t2 * grad2(h, xk, yk))
    return f32(45.23) * total


def axis(v):
    floor = floor_for_noise(v)
    f0 = v - floor.astype(f32)
    return floor & 255, (floor + 1) & 255, f0, f0 - f32(1)


def hash_index(indices):
    """perm[i0 + perm[i1 + perm[... + perm[in]]]]."""
    h = P[indices[-1]]
    for i in reversed(indices[:-1]):
        h = P[i + h]
    return h


def perlin_n(coords, scale):
    axes = [axis(c) for c in coords]
    grads = {1: grad1, 2: grad2, 3: grad3, 4: grad4}[len(coords)]

    def corner(bits):
        idx = [axes[a][0] if b == 0 else axes[a][1] for a, b in enumerate(bits)]
        fracs = [axes[a][2] if b == 0 else axes[a][3] for a, b in enumerate(bits)]
        return grads(hash_index(idx), *fracs)

    def blend(prefix):
        a = len(prefix)
        if a == len(coords):
            return corner(prefix)
        return lerp(fade(axes[a][2]), blend(prefix + [0]), blend(prefix + [1]))

    return f32(scale) * blend([])


def main(argv):
    records = np.fromfile(argv[1], dtype="<f4").reshape(-1, 5)
    kind = records[:, 0].astype(np.int64)
    x, y, z, w = (records[:, k].copy() for k in range(1, 5))
    out = np.zeros(len(records), dtype=f32)
    with np.errstate(over="ignore", invalid="ignore"):
        results = {1: simplex1(x), 2: simplex2(x, y), 3: perlin_n([x], 0.188), 4: perlin_n([x, y], 0.507),
                   5: perlin_n([x, y, z], 0.936), 6: perlin_n([x, y, z, w], 0.87)}
    for k, values in results.items():
        out = np.where(kind == k, values.astype(f32), out)
    out.astype("<f4").tofile(argv[2])


if __name__ == "__main__":
    main(sys.argv)
