// The font list with its id index, the current font, and the subtitle and text signals.
#include "assets/fonts/fontmanager.h"

#include "assets/fonts/gamefont.h"
#include "base/matrix.h"
#include "base/stringarray.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "graphics/startupservices.h"

TFontManager::TFontManager() = default;

// Defaulted here and not in the header, where TCFont is only declared: destroying the list of
// unique_ptr needs the complete class.
TFontManager::~TFontManager() = default;

// The index holds positions in the list. Fonts are only appended, so a position stays right for
// the manager's lifetime; an older font with the same id keeps its place and can still be selected
// by position.
void TFontManager::Append(const TQelObjRef& object) {
  fonts_.push_back(std::make_unique<TCFont>(object, this));
  index_[object.GetKey().objectId] = fonts_.size() - 1;
}

void TFontManager::LoadFonts(const TQelObjList& fonts) {
  for (TQuenvalineObject* object : fonts) Append(TQelObjRef(object));
}

TCFont* TFontManager::FindFont(const TQelObjRef& object) const {
  auto found = index_.find(object.GetKey().objectId);
  return found == index_.end() ? nullptr : fonts_[found->second].get();
}

void TFontManager::SelectFont(const TQelObjRef& object, bool create) {
  // Cleared first, so that a null object, or an unknown one without create, ends with no current
  // font and not with the previous one.
  current_ = SIZE_MAX;
  if (object.IsNull()) return;
  auto found = index_.find(object.GetKey().objectId);
  if (found != index_.end()) {
    current_ = found->second;
  } else if (create) {
    Append(object);
    current_ = fonts_.size() - 1;
  }
}

void TFontManager::SelectFontByIndex(int& index) {
  const int count = GetFontCount();
  if (count == 0) {
    current_ = SIZE_MAX;
    return;
  }
  // With 4 fonts, -3 becomes 3 and 6 becomes 6 % 4 = 2, so a caller can step past either end of
  // the list and go round.
  if (index < 0) index = count - 1;
  else if (index >= count) index %= count;
  current_ = static_cast<size_t>(index);
}

void TFontManager::UpdateAtlases() {
  for (auto& font : fonts_) font->UpdateAtlas();
}

void TFontManager::DrawText(const TMatrix3* transform, const TString& text, int alignment, const TPoint* position,
                            bool transformInShader, float alpha) {
  TCFont* font = GetCurrentFont();
  if (font && !text.empty()) font->DrawText(transform, text, alignment, position, -1, transformInShader, alpha);
}

void TFontManager::GetTextSize(const TString& text, TSize& out) {
  out = TSize();
  if (TCFont* font = GetCurrentFont()) font->GetTextSize(text, out);
}

void TFontManager::GetDrawnTextSize(const TString& text, TSize& out) {
  out = TSize();
  if (TCFont* font = GetCurrentFont()) font->GetDrawnTextSize(text, out);
}

void TFontManager::DrawLines(const TMatrix3* transform, const std::vector<TString>& lines,
                             const std::vector<int>& widths, int alignment, const TPoint* position, bool keepOnScreen,
                             bool transformInShader, float alpha) {
  if (TCFont* font = GetCurrentFont())
    font->DrawLines(transform, lines, widths, alignment, position, -1, keepOnScreen, alpha, transformInShader);
}

void TFontManager::GetLinesSize(const std::vector<TString>& lines, TSize* out) {
  if (!out) return;
  *out = TSize();
  if (TCFont* font = GetCurrentFont()) font->GetLinesSize(lines, *out);
}

int TFontManager::GetLineHeight() {
  TCFont* font = GetCurrentFont();
  return font ? font->GetLineHeight() : 0;
}

// Works on the list in place with the current font. A line that yields fewer than two pieces keeps
// its original text, even when BreakText returned nothing.
void TFontManager::BreakLines(std::vector<TString>& lines, int maxWidth) {
  TCFont* font = GetCurrentFont();
  if (!font) return;
  for (size_t i = 0; i < lines.size();) {
    std::vector<TString> pieces;
    font->BreakText(lines[i], pieces, maxWidth);
    if (pieces.size() < 2) {
      ++i;
      continue;
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin(), pieces.end());
    i += pieces.size();
  }
}

void TFontManager::PerformLinebreaks(const TString& text, std::vector<TString>& out) {
  if (TCFont* font = GetCurrentFont()) font->PerformLinebreaks(text, out);
}

// Makes the font whose id is in value3 current and leaves it current afterwards; an unknown id
// leaves no font current and nothing is drawn. Lines are split only at the line feeds in the text,
// and each gets its measured width at the same position in widths.
void TFontManager::DrawSubtitle(const TSignalMessage& message) {
  current_ = SIZE_MAX;
  auto found = index_.find(message.value3);
  if (found != index_.end()) current_ = found->second;
  TCFont* font = GetCurrentFont();
  std::vector<TString> lines;
  std::vector<int> widths;
  TStringTokenizer tokens(message.text, L'\n');
  while (tokens.HasMoreTokens()) {
    lines.push_back(tokens.GetNextToken());
    TSize size;
    if (font) font->GetTextSize(lines.back(), size);
    widths.push_back(size.width);
  }
  if (!font) return;
  const TMatrix3 identity;
  const TPoint position(message.value1, message.value2);
  // Subtitles are placed where the movie asks, never moved back onto the screen.
  const bool sceneTarget = SceneTargetActive;
  SceneTargetActive = false;
  font->DrawLines(&identity, lines, widths, eAlignCentered, &position, -1, true, 1.0f, false);
  // The flag is shared with other drawing code, so the value it had before the subtitle is put
  // back.
  SceneTargetActive = sceneTarget;
}

// A known code is echoed in the answer even if nothing could be drawn, and 0 means the signal was
// not handled. FontSignalDrawText names no font and uses the current one, which may be the one the
// last subtitle selected.
void TFontManager::HandleSignal(const TSignalMessage& message, TSignalMessage& answer) {
  answer.code = 0;
  switch (message.code) {
    case FontSignalDrawSubtitle:
      answer.code = FontSignalDrawSubtitle;
      DrawSubtitle(message);
      break;
    case FontSignalDrawText: {
      answer.code = FontSignalDrawText;
      TCFont* font = GetCurrentFont();
      if (!font || message.text.empty()) break;
      const TMatrix3 identity;
      const TPoint position(message.value1, message.value2);
      font->DrawText(&identity, message.text, eAlignCentered, &position, -1, false, 1.0f);
      break;
    }
    default:
      break;
  }
}
