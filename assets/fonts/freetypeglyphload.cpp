// Rendering one glyph into the atlas page and recording its metrics.
#include "assets/fonts/freetypefont.h"

#include "assets/fonts/fontfile.h"
#include "assets/fonts/glyphoutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

/// The slot's bitmap as RGBA, bottom row first.
std::vector<unsigned char> ToRgba(const FT_Bitmap& bitmap, bool lcd, int width) {
  int rows = static_cast<int>(bitmap.rows);
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * rows * 4);
  // Rows are stepped by the pitch, not by the width, because FreeType may pad a row; the pitch is
  // signed there, hence the absolute value.
  int pitch = std::abs(bitmap.pitch);
  for (int r = 0; r < rows; ++r) {
    const unsigned char* source = bitmap.buffer + static_cast<size_t>(r) * pitch;
    // Rows are written in reverse to turn the picture over: with three rows, r = 0 fills target
    // row 2 and r = 2 fills row 0.
    unsigned char* target = rgba.data() + static_cast<size_t>(rows - 1 - r) * width * 4;
    for (int x = 0; x < width; ++x, target += 4) {
      if (lcd) {
        // An LCD bitmap holds three bytes a pixel; LoadGlyph has already divided the width by 3 to
        // match.
        const unsigned char* rgb = source + 3 * x;
        target[0] = rgb[0];
        target[1] = rgb[1];
        target[2] = rgb[2];
        // The mean of the three coverages serves as alpha: 90, 120 and 150 give 120.
        target[3] = static_cast<unsigned char>((rgb[0] + rgb[1] + rgb[2]) / 3);
      } else {
        target[0] = target[1] = target[2] = target[3] = source[x];
      }
    }
  }
  return rgba;
}

/// The slot's bitmap in one byte a pixel, 0 to 255: a font's own bitmaps (BDF, PCF, a strike
/// in a TrueType file) come in 1, 2 or 4 bits, which read as bytes went past their rows.
std::vector<unsigned char> GreyToRgba(const FT_Bitmap& bitmap) {
  if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256)
    return ToRgba(bitmap, false, static_cast<int>(bitmap.width));
  FT_Bitmap grey;
  // The target has to be a valid empty bitmap before the conversion, and it stays releasable below
  // even if the conversion fails.
  FT_Bitmap_Init(&grey);
  std::vector<unsigned char> rgba;
  // An alignment of 1 asks for unpadded rows. The test on num_grays keeps top above zero for the
  // division below; on failure rgba stays empty, which LoadGlyph turns into a glyph of no size.
  if (FT_Bitmap_Convert(FreetypeLibrary(), &bitmap, &grey, 1) == 0 && grey.num_grays > 1) {
    const unsigned top = grey.num_grays - 1;
    // Stretches the levels to the full byte: with 16 greys top is 15, so 5 becomes 85 and 15
    // becomes 255.
    for (unsigned i = 0; i < grey.rows * static_cast<unsigned>(std::abs(grey.pitch)); ++i)
      grey.buffer[i] = static_cast<unsigned char>(std::min(255u, grey.buffer[i] * 255u / top));
    rgba = ToRgba(grey, false, static_cast<int>(grey.width));
  }
  FT_Bitmap_Done(FreetypeLibrary(), &grey);
  return rgba;
}

}  // namespace

// With atlasOwner the pixels go to that font's page, while the record, the line metrics and
// atlasFull are still set on this font.
void TFreetypeFont::LoadGlyph(uint32_t code, TFreetypeFont* atlasOwner) {
  if (code == 10 || code == 13) return;
  if (!loaded) {
    if (atlasOwner) glyphs_[code] = TFreetypeGlyph();
    return;
  }
  TSpritePartTexture& page = atlasOwner ? atlasOwner->atlasPage_ : atlasPage_;
  if (!page.HasPage()) page.CreateTexture(atlasWidth, atlasHeight);

  FT_Error error;
  // Both the LCD and the outlined path need the vector shape, so embedded bitmaps are refused
  // there; only plain glyphs may come from a strike, which GreyToRgba then converts.
  if (lcd) {
    error = FT_Load_Char(face_, code, FT_LOAD_NO_BITMAP);
    if (error == 0) error = FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_LCD);
  } else {
    error = FT_Load_Char(face_, code, outline ? FT_LOAD_NO_BITMAP : FT_LOAD_RENDER);
  }
  // FreeType loads a font's placeholder shape for a character it lacks, without an error; the
  // index 0 test records a blank glyph instead.
  if (error != 0 || FT_Get_Char_Index(face_, code) == 0) {
    glyphs_[code] = TFreetypeGlyph();
    return;
  }

  FT_GlyphSlot slot = face_->glyph;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  if (outline) {
    TOutlinedBitmap outlined;
    if (!RenderOutlinedGlyph(FreetypeLibrary(), slot, outlineWidth, outlined)) {
      TFreetypeGlyph blank;
      blank.code = static_cast<int32_t>(code);
      glyphs_[code] = blank;
      return;
    }
    width = outlined.width;
    height = outlined.height;
    rgba = std::move(outlined.rgba);
  } else {
    width = static_cast<int>(lcd ? slot->bitmap.width / 3 : slot->bitmap.width);
    height = static_cast<int>(slot->bitmap.rows);
    // A glyph without pixels, such as a space, skips the page but still gets its bearings and
    // advance recorded below.
    if (width * height != 0) rgba = lcd ? ToRgba(slot->bitmap, true, width) : GreyToRgba(slot->bitmap);
    if (rgba.empty()) width = height = 0;
  }
  TFloatRect region;
  if (width * height != 0) {
    region = page.AddGlyphBitmap(width, height, rgba.data());
    if (region.width == 0) atlasFull = true;
  }

  // A glyph that did not fit keeps a zero-sized region, so it draws nothing until the recycle.
  TFreetypeGlyph record;
  record.code = static_cast<int32_t>(code);
  record.x0 = static_cast<int32_t>(region.x);
  record.x1 = static_cast<int32_t>(region.x + region.width);
  record.y0 = static_cast<int32_t>(region.y);
  record.y1 = static_cast<int32_t>(region.y + region.height);
  // FreeType gives these metrics in 1/64 pixel: 640 is 10 pixels, and the division drops fractions
  // towards zero.
  record.bearingX = static_cast<int32_t>(slot->metrics.horiBearingX / 64);
  record.bearingY = static_cast<int32_t>(slot->metrics.horiBearingY / 64);
  record.advance = static_cast<int32_t>(slot->metrics.horiAdvance / 64);
  // Unless the metrics are fixed, they only grow as glyphs load: a bitmap 20 high makes lineHeight
  // at least 21.
  if (!fixedMetrics) {
    if (record.bearingY > maxAscent) maxAscent = record.bearingY;
    if (height + 1 > lineHeight) lineHeight = height + 1;
  }
  glyphs_[code] = record;
}
