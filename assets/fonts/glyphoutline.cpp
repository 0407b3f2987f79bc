/*
 * Renders a loaded FreeType outline twice, once as it is and once widened by a stroker, and merges
 * both into one RGBA bitmap. FreeType hands back horizontal coverage spans, which
 * CollectGlyphSpans gathers in a list. RenderOutlinedGlyph measures both lists before it sizes the
 * bitmap, then paints the border first and the fill over it, since the fill takes green away from
 * what lies beneath.
 */
#include "assets/fonts/glyphoutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <climits>

namespace {

struct TSpan {
  int x, y, length, coverage;
};

// The user pointer is the list set in RasteriseOutline; FreeType may call this many times for one
// outline, so it appends.
void CollectGlyphSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* list = static_cast<std::vector<TSpan>*>(user);
  for (int i = 0; i < count; ++i) list->push_back({spans[i].x, y, spans[i].len, spans[i].coverage});
}

void RasteriseOutline(FT_Library library, FT_Outline* outline, std::vector<TSpan>& spans) {
  FT_Raster_Params params = {};
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
  params.gray_spans = CollectGlyphSpans;
  params.user = &spans;
  FT_Outline_Render(library, outline, &params);
}

void RasteriseBorder(FT_Library library, FT_GlyphSlot slot, float outlineWidth, std::vector<TSpan>& spans) {
  FT_Stroker stroker = nullptr;
  if (FT_Stroker_New(library, &stroker) != 0) return;
  // FreeType takes the radius in 64ths of a pixel: 1.5 becomes 96.
  FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outlineWidth * 64), FT_STROKER_LINECAP_ROUND,
                 FT_STROKER_LINEJOIN_ROUND, 0);
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(slot, &glyph) == 0) {
    // 0 picks the outer border. 1 lets the stroked copy replace glyph; on failure glyph is still
    // the unstroked one, so one release below fits both cases.
    if (FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE)
      RasteriseOutline(library, &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline, spans);
    FT_Done_Glyph(glyph);
  }
  FT_Stroker_Done(stroker);
}

}  // namespace

bool RenderOutlinedGlyph(FT_Library library, FT_GlyphSlot slot, float outlineWidth, TOutlinedBitmap& bitmap) {
  std::vector<TSpan> fill;
  std::vector<TSpan> border;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) RasteriseOutline(library, &slot->outline, fill);
  // Past this point the bounds are sure to leave their INT_MAX and INT_MIN starts.
  if (fill.empty()) return false;
  RasteriseBorder(library, slot, outlineWidth, border);

  int left = INT_MAX, bottom = INT_MAX, right = INT_MIN, top = INT_MIN;
  for (const auto* list : {&fill, &border}) {
    for (const TSpan& s : *list) {
      left = std::min(left, s.x);
      bottom = std::min(bottom, s.y);
      right = std::max(right, s.x + s.length + 1);
      top = std::max(top, s.y + 1);
    }
  }
  bitmap.width = right - left;
  bitmap.height = top - bottom;
  size_t pixels = static_cast<size_t>(bitmap.width) * bitmap.height;
  bitmap.rgba.assign(pixels * 4, 0);
  auto each = [&](const std::vector<TSpan>& spans, auto paint) {
    for (const TSpan& s : spans) {
      for (int i = 0; i < s.length; ++i) {
        long index = static_cast<long>(s.y - bottom) * bitmap.width + (s.x + i) - left;
        if (index >= 0 && static_cast<size_t>(index) < pixels) paint(&bitmap.rgba[index * 4], s.coverage);
      }
    }
  };
  each(border, [](unsigned char* p, int coverage) {
    p[0] = 0;
    p[1] = static_cast<unsigned char>(coverage);
    p[2] = 0;
    p[3] = static_cast<unsigned char>(coverage);
  });
  each(fill, [](unsigned char* p, int coverage) {
    // Border 255 under fill 200 ends as green 55, red 200 and alpha 255.
    p[1] = static_cast<unsigned char>(p[1] * (255 - coverage) / 255);
    p[0] = static_cast<unsigned char>(coverage);
    p[3] = static_cast<unsigned char>(std::min(p[3] + coverage, 255));
  });
  return true;
}
