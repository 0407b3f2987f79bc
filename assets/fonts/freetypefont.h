// A FreeType face at one pixel size that renders its glyphs on demand into an atlas page of its
// own and measures UTF-8 text.
#pragma once

#include "assets/fonts/spriteparttexture.h"
#include "base/geometry.h"
#include "base/tstring.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct TFontFile;
struct TMatrix3;
class TBuffer;
class TShader;

/// Characters [start, end) of the caller's whole text, in code points, drawn in colour
/// (0x00BBGGRR); emphasis takes their glyphs from the emphasis companion.
struct TTextColorRange {
  size_t start = 0;
  size_t end = 0;
  uint32_t colour = 0;
  bool emphasis = false;
};

/// Vertices of a static text kept by its caller so that later draws skip building and uploading.
struct TTextVertexCache {
  TTextVertexCache() = default;
  ~TTextVertexCache();
  TTextVertexCache(const TTextVertexCache&) = delete;
  TTextVertexCache& operator=(const TTextVertexCache&) = delete;
  /// Empties the cache; the next draw builds again.
  void Clear() { count = 0; }

  TBuffer* buffer = nullptr;  ///< owned, created by the first draw
  int count = 0;  ///< floats of glyph positions held; 0 is empty
};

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
  /// How far right of and below the position of a one-line draw its pixels reach: the
  /// advances leave out the outline, the shadow and a last letter that overhangs its advance.
  TSize GetDrawnSize(const std::string& text);
  /// Byte offset of the first character of [start, start + length) whose advance passes width.
  int FindBreakPosition(const std::string& text, int start, int length, int width);
  /// Summed advances of the characters in the first byteCount bytes from start.
  int GetPrefixWidth(const std::string& text, int start, int length, int byteCount);
  /// Once a frame: empties a page that is nearly full or that a glyph did not fit.
  void UpdateAtlas();

  /// Draws the UTF-8 bytes [begin, end) with (x, y) the top-left of the first line in render
  /// pixels; firstCharIndex is the character index of begin in the text the ranges refer to.
  void DrawTextRange(const char* begin, const char* end, const std::vector<TTextColorRange>* ranges,
                     size_t firstCharIndex, TTextVertexCache* cache, bool singleLine, const TMatrix3* transform,
                     float x, float y, float scale);
  /// Nothing when the font is not loaded.
  void DrawText(const std::string& text, TTextVertexCache* cache, bool singleLine, const TMatrix3* transform, float x,
                float y, float scale);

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
  /// Room in the quad arrays for a text of so many bytes.
  void ReserveQuads(size_t bytes);
  /// Fills the position, shadow and uv arrays from the pen at (0, 0); returns the quad count.
  int BuildQuads(const char* begin, const char* end, const std::vector<TTextColorRange>* ranges,
                 size_t firstCharIndex, bool singleLine, float scale);
  /// (x, y, u, v) for every vertex of the quads, and with glyphIds the glyph's number.
  void InterleaveVertices(const std::vector<float>& positions, int quads, const std::vector<int32_t>* glyphIds);
  void DrawColourRuns(TShader& shader, const char* begin, const char* end, const std::vector<TTextColorRange>& ranges,
                      size_t firstCharIndex, int quads);
  void SetTextColour(TShader& shader, uint32_t packed) const;

  std::vector<float> quadPositions_;
  std::vector<float> shadowPositions_;
  std::vector<float> quadUVs_;
  std::vector<float> vertexScratch_;

  TSpritePartTexture atlasPage_;
  std::unordered_map<uint32_t, TFreetypeGlyph> glyphs_;
  FT_FaceRec_* face_ = nullptr;
  int pixelSize_ = 0;
  std::string path_;
  TFontFile* fontFile_ = nullptr;
};
