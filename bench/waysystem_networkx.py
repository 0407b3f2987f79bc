# Times networkx's Dijkstra on the way-point graph of waysystem_bench.cpp: the same positions,
# every way point related to every other, truncated Euclidean lengths. Prints microseconds
# per search.
import math
import sys
import timeit

import networkx as nx


def main(count):
    positions = [((i * 53) % 997, (i * 131) % 701) for i in range(count)]
    graph = nx.DiGraph()
    for a in range(count):
        for b in range(count):
            if a != b:
                graph.add_edge(a, b, weight=int(math.dist(positions[a], positions[b])))
    runs = 2000
    seconds = timeit.timeit(lambda: nx.dijkstra_path_length(graph, 0, count - 1), number=runs)
    print("%f" % (seconds / runs * 1e6))


if __name__ == "__main__":
    main(int(sys.argv[1]))
