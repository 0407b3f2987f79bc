#!/usr/bin/env python3
"""The slicing that ArrayRange implements, written from its rules alone: prints, for each
array length 0-12, each mode (0 "...", 1 "..<", 2 "..>") and each pair of bounds from -14 to 14
or left out (M), the selected indices or "fail"."""
M = -2147483648


def select(length, start, stop, mode):
    def from_end(bound):
        return bound + length if bound < 0 else bound

    first = 0 if start == M else from_end(start)
    end = length if stop == M else from_end(stop) + (1 if mode == 0 else 0)
    if not (0 <= first <= length and 0 <= end <= length):
        return None
    # Python's own slice, which is empty when the end lies before the start.
    return list(range(length))[first:end]


def main():
    bounds = [M] + list(range(-14, 15))
    for length in range(13):
        for mode in range(3):
            for start in bounds:
                for stop in bounds:
                    chosen = select(length, start, stop, mode)
                    text = "fail" if chosen is None else " ".join(map(str, chosen))
                    print("%d %d %d %d: %s" % (length, mode, start, stop, text))


if __name__ == "__main__":
    main()
