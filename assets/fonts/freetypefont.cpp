/*
 * Loads a face from the shared font file and keeps a record of each glyph once it has been asked
 * for. GetGlyph looks in glyphs_, renders a missing glyph through LoadGlyph, then lets
 * CompleteWhitespace give spaces and tabs a usable advance. The records point into the atlas page,
 * so whatever empties the page has to drop them as well. Load comes first: until it succeeds,
 * glyph requests return an empty glyph.
 */
#include "assets/fonts/freetypefont.h"

#include "assets/fonts/fontfile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace {
const TFreetypeGlyph kEmptyGlyph;
}  // namespace

TFreetypeFont::TFreetypeFont() = default;

TFreetypeFont::~TFreetypeFont() {
  ReleaseFile();
  CloseFace();
  delete emphasis;
}

void TFreetypeFont::CloseFace() {
  // Closing the library also destroys its faces, so a font destroyed later at exit must not close
  // its face again.
  if (face_ && FreetypeLibraryAlive()) FT_Done_Face(face_);
  face_ = nullptr;
}

void TFreetypeFont::ReleaseFile() {
  ReleaseFontFile(fontFile_);
  fontFile_ = nullptr;
}

bool TFreetypeFont::Load(const TString& path, uint32_t colour_, bool outline_, uint32_t outlineColour_,
                         bool shadow_, TPoint shadowOffset_, float pixelSize, float outlineWidth_) {
  path_ = ToUTF8(path);
  ReleaseFile();
  CloseFace();
  loaded = false;
  glyphs_.clear();
  fontFile_ = AcquireFontFile(path);
  if (!fontFile_) return false;
  maxAscent = 0;
  FT_Library library = FreetypeLibrary();
  if (!library || FT_New_Memory_Face(library, fontFile_->data.GetData(),
                                     static_cast<FT_Long>(fontFile_->data.GetSize()), 0, &face_) != 0) {
    face_ = nullptr;
    ReleaseFile();
    return false;
  }
  loaded = true;
  if (atlasPage_.GetUsedArea() >= 1) {
    atlasPage_.ResetPacker();
    std::vector<unsigned char> zeros(static_cast<size_t>(atlasPage_.GetWidth()) * atlasPage_.GetHeight() * 4);
    atlasPage_.FillRect(atlasPage_.GetWidth(), atlasPage_.GetHeight(), zeros.data());
  }
  // The packer is reset on both sides of the fill: before it, so that a block the size of the page
  // fits, and after it, so that glyphs find the page empty.
  atlasPage_.ResetPacker();
  letterSpacing = 0;
  pixelSize_ = static_cast<int>(pixelSize);
  colour = colour_;
  outline = outline_;
  outlineColour = outlineColour_;
  outlineWidth = outlineWidth_;
  shadow = shadow_;
  shadowOffset = shadowOffset_;
  fixedMetrics = false;
  // FreeType takes the height in 1/64 units, and a resolution of 0 means 72 dpi, where a point is
  // a pixel. A size of 24.5 is passed as 1568, while pixelSize_ and lineHeight are cut to 24.
  FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(pixelSize * 64), 0, 0);
  lineHeight = pixelSize_;
  return true;
}

void TFreetypeFont::Unload() {
  ReleaseFile();
  CloseFace();
  glyphs_.clear();
  atlasPage_.DeleteTexture();
  loaded = false;
}

double TFreetypeFont::SpaceAdvance() const {
  return pixelSize_ * 0.23809523809523808 + letterSpacing;
}

void TFreetypeFont::CompleteWhitespace(uint32_t code) {
  if (code == 32) {
    TFreetypeGlyph& space = glyphs_[32];
    if (space.advance == 0) space.advance = static_cast<int32_t>(SpaceAdvance());
  } else if (code == 9) {
    auto tab = glyphs_.find(9);
    if (tab == glyphs_.end() || tab->second.advance == 0) {
      // A tab is two spaces wide: at 21 pixels without letter spacing a space made here is 5 and
      // the tab 10.
      int spaceAdvance = GetGlyph(32).advance;
      TFreetypeGlyph record;
      record.advance = letterSpacing + 2 * spaceAdvance;
      glyphs_[9] = record;
    }
  }
}

const TFreetypeGlyph& TFreetypeFont::GetGlyph(uint32_t code) {
  if (!loaded) return kEmptyGlyph;
  auto found = glyphs_.find(code);
  if (found != glyphs_.end()) return found->second;
  if (code == 10 || code == 13) return kEmptyGlyph;
  LoadGlyph(code, nullptr);
  CompleteWhitespace(code);
  // Searched again, because loading may have added no record. The returned reference holds until
  // glyphs_ is cleared.
  found = glyphs_.find(code);
  return found != glyphs_.end() ? found->second : kEmptyGlyph;
}

const TFreetypeGlyph& TFreetypeFont::GetEmphasisGlyph(uint32_t code) {
  if (!loaded) return kEmptyGlyph;
  if (!emphasis) return GetGlyph(code);
  auto found = emphasis->glyphs_.find(code);
  if (found != emphasis->glyphs_.end()) return found->second;
  if (code == 10 || code == 13) return kEmptyGlyph;
  emphasis->LoadGlyph(code, this);
  if (emphasis->loaded) emphasis->CompleteWhitespace(code);
  found = emphasis->glyphs_.find(code);
  return found != emphasis->glyphs_.end() ? found->second : kEmptyGlyph;
}

void TFreetypeFont::UpdateAtlas() {
  if (!loaded) return;
  // For a page of 1024 by 1024 the limit is 943718 pixels.
  int limit = static_cast<int>(0.9 * atlasPage_.GetWidth() * atlasPage_.GetHeight());
  if (atlasPage_.GetUsedArea() <= limit && !atlasFull) return;
  atlasFull = false;
  atlasPage_.ResetPacker();
  glyphs_.clear();
}
