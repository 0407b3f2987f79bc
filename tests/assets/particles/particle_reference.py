"""An independent model of the particles' xorshift64* generator and the emitter shapes' birth
positions, in numpy's float32, written from the generator's constants and the shapes' formulas.

  particle_reference.py draws N STATE   N uint64 results, little-endian, on stdout
  particle_reference.py shapes STATE    per shape: "type x y" for 5 births
"""
import sys

import numpy as np

MASK = (1 << 64) - 1
F = np.float32


class Xorshift:
    def __init__(self, state):
        self.state = state

    def next(self):
        s = self.state
        s ^= s >> 12
        s ^= (s << 25) & MASK
        s ^= s >> 27
        self.state = s
        return (s * 0x2545F4914F6CDD1D) & MASK

    def uniform(self):
        return F(np.float64(self.next()) * np.float64(2.0 ** -64))


def draws(count, state):
    rng = Xorshift(state)
    out = np.empty(count, dtype="<u8")
    for i in range(count):
        out[i] = rng.next()
    sys.stdout.buffer.write(out.tobytes())


# The emitter every shape test uses: centre (10, 20), line length 8 at angle 0.5, box 30 x 40,
# radius 10 with inner radius 4.
CX, CY = F(10), F(20)


def place(kind, rng):
    if kind == "point":
        return CX, CY
    if kind == "line":
        along = F(8) * (F(2) * rng.uniform() - F(1))
        return CX + np.cos(F(0.5)) * along, CY + np.sin(F(0.5)) * along
    if kind == "box":
        r1 = rng.uniform()
        r2 = rng.uniform()
        return CX + F(30) * (r1 - F(0.5)), CY + F(40) * (r2 - F(0.5))
    if kind == "circle":
        d = F(4) + np.sqrt(rng.uniform()) * (F(10) - F(4))
        theta = rng.uniform() * F(6.28)
        return CX + np.cos(theta) * d, CY - np.sin(theta) * d
    if kind == "square":
        offsets = []
        for _ in range(2):
            v = (F(10) - F(4)) * (F(2) * rng.uniform() - F(1))
            offsets.append(v + F(4) if v > 0 else v - F(4))
        return CX + offsets[0], CY + offsets[1]
    raise ValueError(kind)


def shapes(state):
    for kind in ("point", "line", "box", "circle", "square"):
        rng = Xorshift(state)
        for _ in range(5):
            for _ in range(8):  # life, visibility, size, angular velocity, weight, rotation, spin, randomness
                rng.uniform()
            x, y = place(kind, rng)
            rng.uniform()  # direction
            rng.uniform()  # velocity
            print(kind, repr(float(x)), repr(float(y)))


if __name__ == "__main__":
    if sys.argv[1] == "draws":
        draws(int(sys.argv[2]), int(sys.argv[3], 0))
    else:
        shapes(int(sys.argv[2], 0))
