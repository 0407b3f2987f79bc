#!/usr/bin/env python3
"""The sizers' arithmetic written again in Python, run beside sizer-dump over random trees of
rows, columns and grids (minima with 10000 for unset, hidden entries, margins, borders, nested
sizers): both must give the same cells and minimum sizes. The row and column model fixes entries
the slow way, restarting its search after each one, which the tool does not.

Usage: sizer_model.py SIZER_DUMP [EXAMPLES]
"""
import subprocess
import sys

from hypothesis import HealthCheck, given, settings, strategies as st

UNSET = 10000


def tdiv(a, b):
    """C's integer division, which truncates toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def add_u(a, b):
    return UNSET if UNSET in (a, b) else a + b


def max_u(a, b):
    return UNSET if UNSET in (a, b) else max(a, b)


class Comp:
    def __init__(self, name, min_w, min_h, margins, hidden):
        self.name, self.min, self.margins, self.hidden = name, (min_w, min_h), margins, hidden
        self.bounds = (0, 0, 0, 0)

    def with_margins(self):
        l, t, r, b = self.margins
        return add_u(self.min[0], l + r), add_u(self.min[1], t + b)


class Sizer:
    def __init__(self, kind, border):
        self.kind, self.border = kind, border
        self.entries = []  # (item, place or cell)
        self.rect = (0, 0, 0, 0)
        self.top = False

    @property
    def vertical(self):
        return self.kind == "column"

    def add(self, item, where):
        if self.kind != "grid" and where[0] == -1:
            where = (len(self.entries), where[1])
        self.entries.append((item, where))


def visible(item):
    if isinstance(item, Comp):
        return not item.hidden
    return any(visible(i) for i, _ in item.entries)


def entry_min(item):
    return item.with_margins() if isinstance(item, Comp) else calc_min(item)


def calc_min(s):
    l, t, r, b = s.border
    if s.kind == "grid":
        cols, rows = grid_lines(s)
        total_w = 0
        for m in cols.values():
            total_w = add_u(total_w, m)
        total_h = 0
        for m in rows.values():
            total_h = add_u(total_h, m)
        return total_w, total_h
    along_in, across_in = (t + b, l + r) if s.vertical else (l + r, t + b)
    along, across, seen = along_in, 0, False
    for item, _ in s.entries:
        if not visible(item):
            continue
        seen = True
        w, h = entry_min(item)
        along = add_u(along, h if s.vertical else w)
        cross = add_u(w if s.vertical else h, across_in)
        if across != UNSET:
            across = UNSET if cross == UNSET else max(across, cross)
    if not seen:
        across = 0 if s.vertical else UNSET
    return (across, along) if s.vertical else (along, across)


def grid_lines(s):
    shown = [(i, c) for i, c in s.entries if visible(i)]
    ncols = max([c[1] + 1 for _, c in shown] + [1])
    cols = {c: 0 for c in range(ncols)}
    rows = {r: 0 for r in sorted({c[0] for _, c in shown})}
    for item, (row, col) in shown:
        w, h = entry_min(item)
        cols[col] = max_u(cols[col], w)
        rows[row] = max_u(rows[row], h)
    return cols, rows


def area(s, box):
    l, t, r, b = s.border
    x, y, w, h = (0, 0, box[0], box[1]) if s.top else s.rect
    return x + l, y + t, w - l - r, h - t - b


def place(item, cell, box):
    if isinstance(item, Sizer):
        item.rect = cell
        layout(item, box)
        return
    l, t, r, b = item.margins
    x, y, w, h = cell
    item.bounds = (x + l, y + t, w - l - r, h - t - b)


def layout(s, box):
    if s.kind == "grid":
        return layout_grid(s, box)
    ax, ay, aw, ah = area(s, box)
    shown = [(item, where) for item, where in s.entries if visible(item)]
    shown.sort(key=lambda e: (e[1][1], e[1][0]))
    minima = [entry_min(item)[1 if s.vertical else 0] for item, _ in shown]
    room, n = ah if s.vertical else aw, len(shown)
    fixed = [False] * n
    unfixed = n
    while unfixed:
        share = tdiv(room, unfixed)
        found = next((k for k in range(n) if not fixed[k] and minima[k] != UNSET and minima[k] < share), None)
        if found is None:
            break
        fixed[found] = True
        room -= minima[found]
        unfixed -= 1
    share = room if unfixed == 0 else tdiv(room, unfixed)
    offset = ay if s.vertical else ax
    for k, (item, _) in enumerate(shown):
        length = minima[k] if fixed[k] else share
        place(item, (ax, offset, aw, length) if s.vertical else (offset, ay, length, ah), box)
        offset += length


def share_lines(minima, room):
    lengths = [0 if m == UNSET else m for m in minima]
    left = room - sum(lengths)
    each = tdiv(left, max(lengths.count(0), 1))
    return [each if v == 0 else v for v in lengths]


def edges(lengths, origin):
    out = []
    for v in lengths:
        out.append(origin)
        origin += v
    return out


def layout_grid(s, box):
    ax, ay, aw, ah = area(s, box)
    cols, rows = grid_lines(s)
    widths = share_lines(list(cols.values()), aw)
    heights = share_lines(list(rows.values()), ah)
    lefts, tops = edges(widths, ax), edges(heights, ay)
    row_index = {r: k for k, r in enumerate(rows)}
    for item, (row, col) in s.entries:
        if not visible(item):
            continue
        cell = (lefts[col], tops[row_index[row]], widths[col], heights[row_index[row]])
        if isinstance(item, Sizer):
            place(item, cell, box)
            continue
        l, t, r, b = item.margins
        mw, mh = item.with_margins()
        w = min(min(cell[2], mw) - l - r, item.min[0])
        h = min(min(cell[3], mh) - t - b, item.min[1])
        item.bounds = (cell[0] + l, cell[1] + t, w, h)


def describe(s, lines, comps, sizers, where=None):
    words = [s.kind, "border", *map(str, s.border)]
    if where is not None:
        words += ["cell" if isinstance(where, tuple) and where[2] else "place", str(where[0]), str(where[1])]
    lines.append(" ".join(words))
    sizers.append(s)
    for item, w in s.entries:
        tag = (w[0], w[1], s.kind == "grid")
        if isinstance(item, Sizer):
            describe(item, lines, comps, sizers, tag)
            continue
        item.name = f"c{len(comps)}"
        comps.append(item)
        words = ["comp", item.name, "min", str(item.min[0]), str(item.min[1]), "margins", *map(str, item.margins)]
        if item.hidden:
            words.append("hidden")
        words += ["cell" if tag[2] else "place", str(tag[0]), str(tag[1])]
        lines.append(" ".join(words))
    lines.append("end")


# Round sizes make a minimum meet the share exactly now and then.
minimum = st.one_of(st.just(UNSET), st.sampled_from([0, 10, 20, 25, 30, 40, 50, 60, 100]), st.integers(0, 120))
length = st.one_of(st.sampled_from([0, 50, 100, 120, 200, 300]), st.integers(0, 400))
margins = st.one_of(st.just((0, 0, 0, 0)), st.tuples(*[st.integers(0, 5)] * 4))
border = st.one_of(st.just((0, 0, 0, 0)), st.tuples(*[st.integers(0, 4)] * 4))


@st.composite
def trees(draw, depth=0):
    s = Sizer(draw(st.sampled_from(["row", "column", "grid"])), draw(border))
    for _ in range(draw(st.integers(0, 5))):
        if s.kind == "grid":
            where = (draw(st.integers(0, 6)), draw(st.integers(0, 3)))
        else:
            where = (draw(st.sampled_from([-1, -1, 0, 1, 2, 5])), draw(st.integers(0, 2)))
        if depth < 2 and draw(st.integers(0, 3)) == 0:
            s.add(draw(trees(depth + 1)), where)
        else:
            s.add(Comp("", draw(minimum), draw(minimum), draw(margins), draw(st.integers(0, 5)) == 0), where)
    return s


def check(tool, box, top):
    top.top = True
    lines, comps, sizers = [f"box {box[0]} {box[1]}"], [], []
    describe(top, lines, comps, sizers)
    text = "\n".join(lines) + "\n"
    mins = [calc_min(s) for s in sizers]
    layout(top, box)
    expected = [f"{c.name} {c.bounds[0]:g} {c.bounds[1]:g} {c.bounds[2]:g} {c.bounds[3]:g}" for c in comps]
    expected += [f"sizer {k} {w:g} {h:g}" for k, (w, h) in enumerate(mins)]
    got = subprocess.run([tool], input=text, capture_output=True, text=True, check=True).stdout.splitlines()
    assert got == expected, f"tree:\n{text}\ntool:\n" + "\n".join(got) + "\nmodel:\n" + "\n".join(expected)


def main():
    tool = sys.argv[1]
    examples = int(sys.argv[2]) if len(sys.argv) > 2 else 300

    @settings(max_examples=examples, deadline=None, derandomize=True, database=None,
              suppress_health_check=list(HealthCheck))
    @given(st.tuples(length, length), trees())
    def same_cells(box, top):
        check(tool, box, top)

    same_cells()
    print(f"{examples} trees: the tool and the model agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
