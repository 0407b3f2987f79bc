#!/usr/bin/python3
"""Prints FreeType's own gray bitmaps and metrics of characters, one line each:
code advance bearing_x bearing_y width rows hex-pixels (top row first, width bytes a row).

Usage: freetype_reference.py FONT PIXEL_SIZE CODE...
"""
import sys

import freetype


def main():
    face = freetype.Face(sys.argv[1])
    face.set_char_size(0, int(float(sys.argv[2]) * 64), 0, 0)
    for code in map(int, sys.argv[3:]):
        face.load_char(code, freetype.FT_LOAD_RENDER)
        slot = face.glyph
        bitmap = slot.bitmap
        pitch = abs(bitmap.pitch)
        data = bytes(bitmap.buffer)
        rows = b"".join(data[r * pitch:r * pitch + bitmap.width] for r in range(bitmap.rows))
        m = slot.metrics
        # Truncation toward zero, as C's division does.
        print(code, int(m.horiAdvance / 64), int(m.horiBearingX / 64), int(m.horiBearingY / 64),
              bitmap.width, bitmap.rows, rows.hex() or "-")


main()
