#!/usr/bin/python3
"""Prints FreeType's own gray bitmaps and metrics of characters, one line each:
code advance bearing_x bearing_y width rows hex-pixels (top row first, width bytes a row).
With --lcd the bitmaps are sub-pixel ones with the default LCD filter, three bytes a pixel.

Usage: freetype_reference.py FONT PIXEL_SIZE [--lcd] CODE...
"""
import sys

import freetype


def main():
    face = freetype.Face(sys.argv[1])
    face.set_char_size(0, int(float(sys.argv[2]) * 64), 0, 0)
    codes = sys.argv[3:]
    lcd = bool(codes) and codes[0] == "--lcd"
    if lcd:
        codes = codes[1:]
        freetype.raw.FT_Library_SetLcdFilter(freetype.get_handle(), freetype.FT_LCD_FILTER_DEFAULT)
    for code in map(int, codes):
        if lcd:
            face.load_char(code, freetype.FT_LOAD_NO_BITMAP)
            face.glyph.render(freetype.FT_RENDER_MODE_LCD)
        else:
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
