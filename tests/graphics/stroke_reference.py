"""References for the path tessellator's tests.

areas FILE: FILE holds one case a line: "cap join t x0 y0 x1 y1 ... | ax ay bx by cx cy ..."
(the polyline, then the stroke's solid core triangles); prints, a line per case, the area of
the triangles' union over the area of shapely's buffer of the polyline.
cubic N X1 Y1 X2 Y2 X3 Y3 X4 Y4 ...: prints N + 1 points of each exact cubic, t from 0 to 1.
"""
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import unary_union

CAPS = {"round": 1, "flat": 2}
JOINS = {"round": 1, "mitre": 2, "bevel": 3}


def areas(path):
    for line in open(path):
        head, triangles = line.split("|")
        fields = head.split()
        cap, join, t = fields[0], fields[1], float(fields[2])
        xy = list(map(float, fields[3:]))
        points = list(zip(xy[0::2], xy[1::2]))
        reference = LineString(points).buffer(t, cap_style=CAPS[cap], join_style=JOINS[join], mitre_limit=10.0)
        v = list(map(float, triangles.split()))
        polygons = []
        for k in range(0, len(v), 6):
            polygon = Polygon([(v[k], v[k + 1]), (v[k + 2], v[k + 3]), (v[k + 4], v[k + 5])])
            if polygon.area > 1e-9:
                polygons.append(polygon)
        print(unary_union(polygons).area / reference.area)


def cubic(args):
    n = int(args[0])
    values = list(map(float, args[1:]))
    for k in range(0, len(values), 8):
        x1, y1, x2, y2, x3, y3, x4, y4 = values[k:k + 8]
        for i in range(n + 1):
            t = i / n
            u = 1 - t
            a, b, c, d = u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t
            print(repr(a * x1 + b * x2 + c * x3 + d * x4), repr(a * y1 + b * y2 + c * y3 + d * y4))


if __name__ == "__main__":
    if sys.argv[1] == "areas":
        areas(sys.argv[2])
    else:
        cubic(sys.argv[2:])
