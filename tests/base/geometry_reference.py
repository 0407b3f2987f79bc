# Reference answers from numpy and shapely for the geometry tests, cases exchanged in bulk.
#
#   matrix-product N IN OUT   IN: float32 pairs (A, B) of column-major NxN; OUT: float64 B·A
#   matrix-inverse IN OUT     IN: float32 column-major 3x3; OUT: float64 inverses
#   polygon-contains IN OUT   IN: text blocks "set", "ring x y x y ...", "points x y x y ...";
#                             OUT: one digit per point, 0 outside, 1 inside, 2 near the outline,
#                             3 in a set with a ring that is not simple
#   segments-cross IN OUT     IN: text lines "ax ay bx by cx cy dx dy"; OUT: one digit per line
import sys

import numpy as np


def column_major(flat, n):
    # m[n*c + r] is row r of column c: reshape gives [case][c][r], swap to [case][r][c].
    return flat.reshape(-1, n, n).transpose(0, 2, 1).astype(np.float64)


def to_column_major(matrices):
    return np.ascontiguousarray(matrices.transpose(0, 2, 1))


def matrix_product(n, src, dst):
    data = np.fromfile(src, dtype=np.float32).reshape(-1, 2, n * n)
    a = column_major(data[:, 0], n)
    b = column_major(data[:, 1], n)
    to_column_major(b @ a).tofile(dst)


def matrix_inverse(src, dst):
    a = column_major(np.fromfile(src, dtype=np.float32), 3)
    to_column_major(np.linalg.inv(a)).tofile(dst)


def polygon_contains(src, dst):
    from functools import reduce

    from shapely import vectorized
    from shapely.geometry import Polygon

    answers = []
    rings = []
    for line in open(src):
        words = line.split()
        if not words:
            continue
        if words[0] == "set":
            rings = []
        elif words[0] == "ring":
            coords = np.array(words[1:], dtype=np.float64).reshape(-1, 2)
            rings.append(Polygon(coords))
        elif words[0] == "points":
            points = np.array(words[1:], dtype=np.float64).reshape(-1, 2)
            if not all(ring.is_valid for ring in rings):
                answers.append(np.full(len(points), 3))
                continue
            # Inside an odd number of rings is the symmetric difference of their areas.
            area = reduce(lambda p, q: p.symmetric_difference(q), rings)
            near = vectorized.contains(area.boundary.buffer(0.5), points[:, 0], points[:, 1])
            inside = vectorized.contains(area, points[:, 0], points[:, 1])
            answers.append(np.where(near, 2, inside.astype(int)))
    with open(dst, "w") as out:
        out.write("".join(str(v) for v in np.concatenate(answers)))


def segments_cross(src, dst):
    from shapely.geometry import LineString

    out = []
    for line in open(src):
        v = [int(w) for w in line.split()]
        if len(v) != 8:
            continue
        first = LineString([(v[0], v[1]), (v[2], v[3])])
        second = LineString([(v[4], v[5]), (v[6], v[7])])
        out.append("1" if first.intersects(second) else "0")
    with open(dst, "w") as f:
        f.write("".join(out))


def main(args):
    mode = args[0]
    if mode == "matrix-product":
        matrix_product(int(args[1]), args[2], args[3])
    elif mode == "matrix-inverse":
        matrix_inverse(args[1], args[2])
    elif mode == "polygon-contains":
        polygon_contains(args[1], args[2])
    elif mode == "segments-cross":
        segments_cross(args[1], args[2])
    else:
        sys.exit("unknown mode " + mode)


if __name__ == "__main__":
    main(sys.argv[1:])
