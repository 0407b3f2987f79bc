// Cutting fully transparent rows and columns off the edges of a picture before it is placed.
#include "graphics/atlas.h"

namespace {

// A view of 4-byte pixels in a rectangle of a sheet; transparent means alpha 0.
struct TAlphaView {
  const uint8_t* pixels;
  int sheetWidth;
  int rectX, rectY;

  bool Clear(int x, int y) const {
    return pixels[(static_cast<size_t>(rectY + y) * sheetWidth + rectX + x) * 4 + 3] == 0;
  }
  bool RowClear(int y, int x0, int x1) const {
    for (int x = x0; x < x1; ++x)
      if (!Clear(x, y)) return false;
    return true;
  }
  bool ColumnClear(int x, int y0, int y1) const {
    for (int y = y0; y < y1; ++y)
      if (!Clear(x, y)) return false;
    return true;
  }
};

void Trim(const TAlphaView& view, int& left, int& top, int& width, int& height) {
  left = top = 0;
  if (width <= 0 || height <= 0) return;
  if (view.Clear(0, 0)) {
    while (top < height && view.RowClear(top, 0, width)) ++top;
    if (top == height) {
      height = 0;
      return;
    }
    while (left < width && view.ColumnClear(left, top, height)) ++left;
    width -= left;
    height -= top;
  }
  // Row and column 0 of what is left are never examined, so one of each remains.
  while (height > 1 && view.RowClear(top + height - 1, left, left + width)) --height;
  while (width > 1 && view.ColumnClear(left + width - 1, top, top + height)) --width;
}

}  // namespace

void TrimTransparentBorder(int& left, int& top, int& width, int& height, const uint8_t* pixels) {
  Trim(TAlphaView{pixels, width, 0, 0}, left, top, width, height);
}

void TrimTransparentBorderInRect(int& left, int& top, int& width, int& height, int sheetWidth,
                                 int rectY, int rectX, const uint8_t* pixels) {
  Trim(TAlphaView{pixels, sheetWidth, rectX, rectY}, left, top, width, height);
}
