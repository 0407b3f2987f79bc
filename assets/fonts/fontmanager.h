// The game's fonts, found by their data objects, and the current font through which most text
// is measured, broken and drawn; the movie player sends it subtitles as signals.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/signalslot.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TCFont;
class TQelObjList;
class TQelObjRef;
struct TMatrix3;

/// Signal codes the font manager answers; A, B is the position and C the font's object id.
enum : int32_t {
  FontSignalDrawText = 0x2003,
  FontSignalDrawSubtitle = 0x2004,
};

class TFontManager : public TSignalSlot {
public:
  TFontManager();
  virtual ~TFontManager();
  TFontManager(const TFontManager&) = delete;
  TFontManager& operator=(const TFontManager&) = delete;

  /// A new font for every object, appended; an id indexed already then names the new font.
  void LoadFonts(const TQelObjList& fonts);
  /// Null when the object's id is not indexed.
  TCFont* FindFont(const TQelObjRef& object) const;
  /// Not indexed: with create a new font for it, else no font is current.
  void SelectFont(const TQelObjRef& object, bool create);
  /// Wraps index into the list (below 0: the last font) and writes it back; an empty list
  /// leaves no font current and index untouched.
  void SelectFontByIndex(int& index);
  TCFont* GetCurrentFont() const { return current_ < fonts_.size() ? fonts_[current_].get() : nullptr; }
  int GetFontCount() const { return static_cast<int>(fonts_.size()); }
  /// Every font recycles its glyph page; once a frame.
  void UpdateAtlases();

  // Through the current font, in its own colour; nothing (or zero sizes) without one.
  void DrawText(const TMatrix3* transform, const TString& text, int alignment, const TPoint* position,
                bool transformInShader, float alpha);
  void GetTextSize(const TString& text, TSize& out);
  /// The current font's GetDrawnTextSize; (0, 0) without a font.
  void GetDrawnTextSize(const TString& text, TSize& out);
  void DrawLines(const TMatrix3* transform, const std::vector<TString>& lines, const std::vector<int>& widths,
                 int alignment, const TPoint* position, bool keepOnScreen, bool transformInShader, float alpha);
  void GetLinesSize(const std::vector<TString>& lines, TSize* out);
  int GetLineHeight();
  /// Every entry that breaks into two or more lines is replaced in place by them.
  void BreakLines(std::vector<TString>& lines, int maxWidth);
  void PerformLinebreaks(const TString& text, std::vector<TString>& out);

  void HandleSignal(const TSignalMessage& message, TSignalMessage& answer) override;

private:
  void Append(const TQelObjRef& object);
  void DrawSubtitle(const TSignalMessage& message);

  std::unordered_map<int32_t, size_t> index_;
  std::vector<std::unique_ptr<TCFont>> fonts_;
  size_t current_ = SIZE_MAX;  ///< past the list: no current font
};
