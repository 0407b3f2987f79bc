// A game font: one object of the game's Fonts table as a TrueType font, a link to another font
// or a bitmap font cut from a picture of letters; it measures, lays out, breaks and draws text.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/eventhandler.h"
#include "data/game/game_settings.h"
#include "data/qelobjref.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TAtlasSprite;
class TFontManager;
class TFreetypeFont;
class TPictureIO;
struct TMatrix3;

/// A letter of a bitmap font. rect is its rectangle in the font picture until the glyph sheet is
/// packed and its place in the sheet after; (dx, dy) is how far the visible part lies right of
/// and below the rectangle's corner.
struct TBitmapGlyph {
  int32_t code = 0;
  TRect rect;
  int32_t advance = 0;  ///< pixels; the letter's width
  int32_t dx = 0;
  int32_t dy = 0;
};

/// Where a line of width w starts in a block of widest line m; 0 for an unknown alignment.
float AlignedLineStart(int alignment, float x, int w, int m);

class TCFont final : public TQelObjRef, private TEventHandlerInterface {
public:
  /// manager resolves links (null: links resolve to nothing).
  TCFont(const TQelObjRef& fontObject, TFontManager* manager);
  ~TCFont();
  TCFont(const TCFont&) = delete;
  TCFont& operator=(const TCFont&) = delete;

  /// Bitmap fonts: packs the trimmed letters into a sheet and uploads it, unless done already.
  void PrepareGlyphSheet();
  /// Pixels from one line's top to the next's; 0 when a link leads nowhere.
  int GetLineHeight();
  /// TrueType: the widest line by one line height. Bitmap: the widest line by all lines.
  /// out is left as it was when a link leads nowhere.
  void GetTextSize(const TString& text, TSize& out);
  /// GetTextSize of one line grown to what drawing it covers: a TrueType outline, shadow or
  /// overhanging last letter reaches past the advances.
  void GetDrawnTextSize(const TString& text, TSize& out);
  /// Once a frame: lets the TrueType font recycle its glyph page.
  void UpdateAtlas();

  /// colour 0x00BBGGRR or -1 for the font's own; without transformInShader the position goes
  /// through the transform, with it the transform goes to the TrueType shader.
  void DrawText(const TMatrix3* transform, const TString& text, int alignment, const TPoint* position,
                int32_t colour, bool transformInShader, float alpha);
  /// widths holds one measured width per line; as many lines are drawn as both lists hold.
  void DrawLines(const TMatrix3* transform, const std::vector<TString>& lines, const std::vector<int>& widths,
                 int alignment, const TPoint* position, int32_t colour, bool keepOnScreen, float alpha,
                 bool transformInShader);
  void GetLinesSize(const std::vector<TString>& lines, TSize& out);
  /// Breaks at the font's own line width when it asks for that, else only at line breaks.
  void PerformLinebreaks(const TString& text, std::vector<TString>& out);
  /// Appends the lines; maxWidth -1 breaks only at line breaks. A word wider than maxWidth is
  /// never split, and a line must stay below maxWidth.
  void BreakText(const TString& text, std::vector<TString>& out, int maxWidth);

  TFreetypeFont* GetTrueTypeFont() const { return trueType_.get(); }
  const std::map<int32_t, TBitmapGlyph>& GetGlyphs() const { return glyphs_; }
  int GetGlyphHeight() const { return glyphHeight_; }
  /// The packed sheet's sprite; null before PrepareGlyphSheet succeeded.
  TAtlasSprite* GetSheetSprite() const { return sheet_; }

private:
  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override;
  void LoadTrueType();
  void ReadBitmapFont();
  void ReadKerning();
  void ReleaseSheet();
  /// Cuts the letters out of the picture into sheetPixels_; nothing when the picture is unreadable.
  void PackSheet();
  /// The font picture as top-down RGBA rows; false when it cannot be read.
  bool LoadLetterPixels(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height);
  /// The font at the end of the link chain; null when a link is unresolvable or circular.
  /// colour, when given, becomes the FontColor of every font left on the way.
  TCFont* Resolve(int32_t* colour = nullptr);

  // Bitmap fonts.
  /// A missing character gets the glyph with the smallest code.
  const TBitmapGlyph& FindGlyph(int32_t code) const;
  /// How far the pen moves between prev (not 0) and c: kerning, else the letter spacing.
  int PairSpacing(int32_t prev, int32_t c) const;
  /// The width of each piece between line breaks, as drawing recognises them.
  std::vector<int> BitmapLineWidths(const TString& text) const;
  /// Draws the characters of [begin, end) from (x, y); with lineStarts, line breaks start a new
  /// line at the position it gives for that line.
  void DrawBitmapRun(const wchar_t* begin, const wchar_t* end, float x, float y, const std::vector<float>* lineStarts,
                     uint32_t colour, float alpha);
  void DrawBitmapText(const TString& text, int alignment, float x, float y, uint32_t colour, float alpha);
  void BreakBitmapText(const TString& text, std::vector<TString>& out, int maxWidth);

  // TrueType fonts.
  void BreakTrueTypeText(const TString& text, std::vector<TString>& out, int maxWidth);
  /// Applies a colour other than -1 and the alpha for a draw; Finish restores the font's colour.
  void BeginTrueTypeDraw(int32_t colour, float alpha);
  void FinishTrueTypeDraw();

  std::unique_ptr<TFreetypeFont> trueType_;
  TQelObjRef linked_;
  TQelObjRef fontObject_;
  std::unique_ptr<TPictureIO> picture_;
  std::map<int32_t, TBitmapGlyph> glyphs_;
  std::vector<TRect> letters_;
  int sheetHeight_ = 0;
  int letterSpacing_ = 0;
  int glyphHeight_ = 0;
  /// Key: first character + second character x 65536; second 0 for an entry of one character.
  std::map<int64_t, int32_t> kerning_;
  TFontManager* manager_;
  TAtlasSprite* sheet_ = nullptr;  // holds one reference
  bool sheetPacked_ = false;
  std::vector<uint8_t> sheetPixels_;  ///< packed, until the atlas takes them
  bool observing_ = false;
};
