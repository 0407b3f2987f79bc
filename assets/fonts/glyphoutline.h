// Outlined glyphs: the fill and a stroked border rasterised into one RGBA bitmap, red the fill,
// green the visible border, alpha their union.
#pragma once

#include <vector>

struct FT_GlyphSlotRec_;
struct FT_LibraryRec_;

struct TOutlinedBitmap {
  int width = 0;
  int height = 0;
  /// Bottom row first.
  std::vector<unsigned char> rgba;
};

/// False for a glyph without fill (a space); the slot holds a loaded, unrendered outline.
bool RenderOutlinedGlyph(FT_LibraryRec_* library, FT_GlyphSlotRec_* slot, float outlineWidth,
                         TOutlinedBitmap& bitmap);
