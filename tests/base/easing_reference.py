#!/usr/bin/env python3
"""Prints the 33 easing curves at 1,000 points each, worked out apart from the player's code.

Each line: easing number, t, value (repr precision), for t evenly over 0 .. 1 with both ends.
"""
import math

BACK = 1.70158


def back_in(t):
    return t * t * ((BACK + 1) * t - BACK)


def bounce_out(t):
    n = 7.5625
    if t < 1 / 2.75:
        return n * t * t
    if t < 2 / 2.75:
        return n * (t - 1.5 / 2.75) ** 2 + 0.75
    if t < 2.5 / 2.75:
        return n * (t - 2.25 / 2.75) ** 2 + 0.9375
    return n * (t - 2.625 / 2.75) ** 2 + 0.984375


def elastic_in(t):
    c = 2 * math.pi / 3
    return 2 ** (10 * t - 10) * math.sin((10 * t - 10.75) * c * -1)


def none(t):
    return 1.0 if t == 1.0 else 0.0


def mirrored(f_in):
    return lambda t: 1 - f_in(1 - t)


def joined(f_in):
    f_out = mirrored(f_in)
    return lambda t: f_in(2 * t) / 2 if t < 0.5 else 0.5 + f_out(2 * t - 1) / 2


def family(f_in, in_out=None):
    return [f_in, mirrored(f_in), in_out or joined(f_in)]


def back_in_out(t):
    # Joined halves of the plain overshoot, written out as the player's curve does it.
    return back_in(2 * t) / 2 if t < 0.5 else 0.5 + mirrored(back_in)(2 * t - 1) / 2


CURVES = (
    family(back_in, back_in_out)
    + [mirrored(bounce_out), bounce_out, lambda t: mirrored(bounce_out)(2 * t) / 2 if t < 0.5 else 0.5 + bounce_out(2 * t - 1) / 2]
    + family(lambda t: 1 - math.sqrt(1 - t * t))
    + family(lambda t: t ** 3)
    + family(elastic_in)
    + [lambda t: t] * 3
    + [none] * 3
    + family(lambda t: t ** 2)
    + family(lambda t: t ** 4)
    + family(lambda t: t ** 5)
    + family(lambda t: 1 - math.cos(t * math.pi / 2))
)


def main():
    assert len(CURVES) == 33
    points = [i / 999 for i in range(1000)]
    for index, curve in enumerate(CURVES):
        for t in points:
            print(index, repr(t), repr(curve(t)))


if __name__ == "__main__":
    main()
