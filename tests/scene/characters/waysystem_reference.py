# Reference answers from shapely and networkx for the way-system tests, cases exchanged in bulk.
#
# Input blocks start with "case"; "ring x y x y ..." adds a polygon (a point inside an odd
# number of rings is walkable), then per mode:
#   cover IN OUT      "tri ax ay bx by cx cy" lines; OUT: "area symmetric-difference" per case,
#                     the walkable area and how far the union of the triangles misses it;
#                     "-1 -1" when a ring is not simple
#   inside IN OUT     "points x y x y ..."; OUT: one digit per point: 0 out, 1 in, 2 near
#                     an outline
#   corners IN OUT    "query fx fy tx ty"; OUT: the length of the shortest walk inside the
#                     area over the corners (visibility graph, networkx Dijkstra), -1 for none
#   waypoints IN OUT  no rings: "node id x y" and "arc from to" lines, "query from to"; OUT: the
#                     shortest path with truncated Euclidean arc lengths, -1 for none
import math
import sys
from functools import reduce

import networkx as nx
from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union


def read_cases(path):
    cases = []
    for line in open(path):
        words = line.split()
        if not words:
            continue
        if words[0] == "case":
            cases.append({"rings": [], "tris": [], "points": [], "queries": [], "nodes": {}, "arcs": []})
            continue
        case = cases[-1]
        values = [float(w) for w in words[1:]]
        if words[0] == "ring":
            case["rings"].append(list(zip(values[0::2], values[1::2])))
        elif words[0] == "tri":
            case["tris"].append(Polygon(list(zip(values[0::2], values[1::2]))))
        elif words[0] == "points":
            case["points"] = list(zip(values[0::2], values[1::2]))
        elif words[0] == "query":
            case["queries"].append(values)
        elif words[0] == "node":
            case["nodes"][int(values[0])] = (values[1], values[2])
        elif words[0] == "arc":
            case["arcs"].append((int(values[0]), int(values[1])))
    return cases


def walkable(case):
    return reduce(lambda p, q: p.symmetric_difference(q), (Polygon(r) for r in case["rings"]))


def cover(cases, out):
    for case in cases:
        if not all(Polygon(r).is_valid for r in case["rings"]):
            out.write("-1 -1\n")
            continue
        area = walkable(case)
        triangles = unary_union(case["tris"]) if case["tris"] else Polygon()
        out.write("%.6f %.6f\n" % (area.area, area.symmetric_difference(triangles).area))


def inside(cases, out):
    digits = []
    for case in cases:
        area = walkable(case)
        near = area.boundary.buffer(0.5)
        for x, y in case["points"]:
            p = Point(x, y)
            digits.append("2" if near.contains(p) else "1" if area.contains(p) else "0")
    out.write("".join(digits))


def corners(cases, out):
    for case in cases:
        area = walkable(case)
        # Walks may run along an outline.
        tolerant = area.buffer(1e-6)
        corner_points = [p for ring in case["rings"] for p in ring]
        for fx, fy, tx, ty in case["queries"]:
            if not area.contains(Point(fx, fy)) or not area.contains(Point(tx, ty)):
                out.write("-1\n")
                continue
            nodes = [(fx, fy)] + corner_points + [(tx, ty)]
            graph = nx.Graph()
            for i, a in enumerate(nodes):
                for j in range(i + 1, len(nodes)):
                    b = nodes[j]
                    if a != b and tolerant.covers(LineString([a, b])):
                        graph.add_edge(i, j, weight=math.dist(a, b))
            try:
                length = nx.dijkstra_path_length(graph, 0, len(nodes) - 1)
            except (nx.NetworkXNoPath, nx.NodeNotFound):
                length = -1
            out.write("%.6f\n" % length)


def waypoints(cases, out):
    for case in cases:
        graph = nx.DiGraph()
        graph.add_nodes_from(case["nodes"])
        for a, b in case["arcs"]:
            graph.add_edge(a, b, weight=int(math.dist(case["nodes"][a], case["nodes"][b])))
        for source, target in case["queries"]:
            try:
                length = nx.dijkstra_path_length(graph, int(source), int(target))
            except nx.NetworkXNoPath:
                length = -1
            out.write("%d\n" % length)


def main(args):
    modes = {"cover": cover, "inside": inside, "corners": corners, "waypoints": waypoints}
    if len(args) != 3 or args[0] not in modes:
        sys.exit("usage: waysystem_reference.py cover|inside|corners|waypoints IN OUT")
    with open(args[2], "w") as out:
        modes[args[0]](read_cases(args[1]), out)


if __name__ == "__main__":
    main(sys.argv[1:])
