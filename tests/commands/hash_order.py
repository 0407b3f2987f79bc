#!/usr/bin/env python3
"""The iteration order of the command system's chained hash maps, modelled on their own.

Usage: hash_order.py BUCKETS {wide|bytes} NAME...  Prints the names in the order a map of that
many buckets visits them: bucket 0 first, each chain in insertion order. The hash is Jenkins'
one-at-a-time over the characters (UTF-32 code points or UTF-8 bytes, each taken signed) in
64-bit arithmetic.
"""
import sys

MASK = (1 << 64) - 1


def signed(value, bits):
    return value - (1 << bits) if value >= 1 << (bits - 1) else value


def one_at_a_time(units):
    a = 0
    for unit in units:
        a = (a + unit) & MASK
        a = (a + (a << 10)) & MASK
        a ^= a >> 6
    a = (a + (a << 3)) & MASK
    a ^= a >> 11
    return (a + (a << 15)) & MASK


def units(name, form):
    if form == "bytes":
        return [signed(b, 8) for b in name.encode("utf-8")]
    return [signed(ord(c), 32) for c in name]


def main():
    buckets, form, names = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    order = sorted(range(len(names)), key=lambda i: (one_at_a_time(units(names[i], form)) % buckets, i))
    for i in order:
        print(names[i])


if __name__ == "__main__":
    main()
