// A FreeType face at one pixel size that renders its glyphs on demand into an atlas page of its
// own and measures UTF-8 text.
#pragma once

#include "assets/fonts/spriteparttexture.h"
#include "base/geometry.h"
#include "base/tstring.h"

#include <cstdint>
#include <string>
#include <unordered_map>

struct FT_FaceRec_;
struct TFontFile;

/// Pixels; the bitmap lies in the page from (x0, y0) to (x1, y1), bottom row first.
struct TFreetypeGlyph {
  int32_t code = -1;
  int32_t x0 = 0;
  int32_t x1 = 0;
  int32_t y0 = 0;
  int32_t y1 = 0;
  int32_t bearingX = 0;
  int32_t bearingY = 0;
  int32_t advance = 0;
};

class TFreetypeFont {
public:
  TFreetypeFont();
  virtual ~TFreetypeFont();
  TFreetypeFont(const TFreetypeFont&) = delete;
  TFreetypeFont& operator=(const TFreetypeFont&) = delete;

  /// False, leaving the font not loaded, for a missing, empty or unreadable file.
  bool Load(const TString& path, uint32_t colour, bool outline, uint32_t outlineColour, bool shadow,
            TPoint shadowOffset, float pixelSize, float outlineWidth);
  void Unload();

  const TFreetypeGlyph& GetGlyph(uint32_t code);
  /// From the emphasis companion, rendered into this font's page.
  const TFreetypeGlyph& GetEmphasisGlyph(uint32_t code);

  /// The widest line of the UTF-8 bytes [begin, end).
  int MeasureTextWidth(const char* begin, const char* end);
  int GetTextWidth(const std::string& text);
  /// Byte offset of the first character of [start, start + length) whose advance passes width.
  int FindBreakPosition(const std::string& text, int start, int length, int width);
  /// Summed advances of the characters in the first byteCount bytes from start.
  int GetPrefixWidth(const std::string& text, int start, int length, int byteCount);
  /// Once a frame: empties a page that is nearly full or that a glyph did not fit.
  void UpdateAtlas();

  TSpritePartTexture& GetAtlasPage() { return atlasPage_; }
  int GetPixelSize() const { return pixelSize_; }
  size_t GetGlyphCount() const { return glyphs_.size(); }

  int atlasWidth = 1024;
  int atlasHeight = 1024;
  int lineHeight = 30;
  int maxAscent = 0;
  float alpha = 1.0f;
  float outlineWidth = 0;
  bool outline = false;
  bool shadow = false;
  uint32_t outlineColour = 0;
  uint32_t colour = 0;
  uint32_t backgroundColour = 0;
  TPoint shadowOffset;
  int letterSpacing = 0;
  bool loaded = false;
  bool lcd = false;
  bool fixedMetrics = false;
  bool atlasFull = false;
  /// Owned; its glyphs serve emphasised ranges.
  TFreetypeFont* emphasis = nullptr;
  uint32_t savedColour = 0;

private:
  void LoadGlyph(uint32_t code, TFreetypeFont* atlasOwner);
  /// Applies the space and tab rules to a freshly loaded glyph of code.
  void CompleteWhitespace(uint32_t code);
  void CloseFace();
  void ReleaseFile();
  double SpaceAdvance() const;

  TSpritePartTexture atlasPage_;
  std::unordered_map<uint32_t, TFreetypeGlyph> glyphs_;
  FT_FaceRec_* face_ = nullptr;
  int pixelSize_ = 0;
  std::string path_;
  TFontFile* fontFile_ = nullptr;
};
