// Breaking game text into lines that stay below a width, at spaces and at line breaks.
#include "assets/fonts/gamefont.h"

#include "assets/fonts/freetypefont.h"
#include "data/game/game_fields.h"

namespace {

bool IsLineBreak(uint32_t c) { return c == '\n' || c == '\r'; }

}  // namespace

void TCFont::PerformLinebreaks(const TString& text, std::vector<TString>& out) {
  // The width is this font's own setting even when it is a link, while BreakText measures with the
  // letters of the linked font.
  const int maxWidth = fontObject_.GetBool(fFontAutoLineBreak) ? fontObject_.GetInt(fFontLineWidth) : -1;
  BreakText(text, out, maxWidth);
}

void TCFont::BreakText(const TString& text, std::vector<TString>& out, int maxWidth) {
  TCFont* font = Resolve();
  if (!font) return;
  if (font->trueType_) font->BreakTrueTypeText(text, out, maxWidth);
  else font->BreakBitmapText(text, out, maxWidth);
}

void TCFont::BreakBitmapText(const TString& text, std::vector<TString>& out, int maxWidth) {
  letterSpacing_ = fontObject_.GetInt(fFontLetterSpacing);
  const size_t n = text.size();
  size_t lineStart = 0;
  ptrdiff_t lastSpace = -1;
  int width = 0;
  int32_t prev = 0;
  size_t i = 0;
  while (i < n) {
    const wchar_t c = text[i];
    if (prev != 0) width += PairSpacing(prev, c);
    width += FindGlyph(c).advance;
    // Without a space to break at, the line runs on past maxWidth. With advances of 10, no spacing
    // and a maxWidth of 50, "ab cdef" reaches 50 at the d: "ab" is emitted and the scan starts
    // again at the c.
    if (lastSpace == -1 || maxWidth == -1 || width < maxWidth) {
      if (IsLineBreak(c)) {
        out.push_back(text.substr(lineStart, i - lineStart));
        const wchar_t other = c == L'\n' ? L'\r' : L'\n';
        i += i + 1 < n && text[i + 1] == other ? 2 : 1;
        lineStart = i;
        width = 0;
        lastSpace = -1;
        prev = 0;
        continue;
      }
      // Keeping the latest space lets each line take as many words as fit.
      if (c == L' ') lastSpace = static_cast<ptrdiff_t>(i);
      prev = c;
      ++i;
      continue;
    }
    // Too wide with a space on the line: the line ends before that space, and the scan goes on
    // after it, which is always further on than this line's start.
    out.push_back(text.substr(lineStart, static_cast<size_t>(lastSpace) - lineStart));
    // The space itself is dropped. The word after it was measured as part of the old line, so the
    // scan goes back and counts it again from zero.
    lineStart = static_cast<size_t>(lastSpace) + 1;
    i = lineStart;
    width = 0;
    lastSpace = -1;
    prev = 0;
  }
  // Runs even with nothing left, so empty text gives one empty line and text ending in a break
  // gives an empty last line.
  out.push_back(text.substr(lineStart));
}

// Offsets here are bytes of the UTF-8 text. Cuts fall only where a character starts or ends, so no
// sequence is split before it is converted back.
void TCFont::BreakTrueTypeText(const TString& text, std::vector<TString>& out, int maxWidth) {
  TFreetypeFont& trueType = *trueType_;
  const std::string utf8 = ToUTF8(text);
  const auto* base = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* stop = base + utf8.size();
  const auto emit = [&](size_t from, size_t to) {
    TString line;
    AssignFromUTF8(line, utf8.substr(from, to - from).c_str());
    out.push_back(line);
  };
  size_t lineStart = 0;
  ptrdiff_t lastSpace = -1;
  int width = 0;
  const unsigned char* pos = base;
  while (pos < stop) {
    const size_t offset = static_cast<size_t>(pos - base);
    const unsigned char lead = *pos++;
    const uint32_t c = lead < 0x80 ? lead : DecodeUTF8Sequence(lead, pos, stop);
    const TFreetypeGlyph& glyph = trueType.GetGlyph(c);
    if (maxWidth == -1) {
      if (IsLineBreak(c)) {
        emit(lineStart, offset);
        lineStart = static_cast<size_t>(pos - base);
      }
      continue;
    }
    // Letter spacing is added after each character, as MeasureTextWidth does, which keeps broken
    // lines consistent with their measured widths.
    width += glyph.advance + trueType.letterSpacing;
    if (lastSpace == -1 || width < maxWidth) {
      if (IsLineBreak(c)) {
        emit(lineStart, offset);
        lineStart = static_cast<size_t>(pos - base);
        width = 0;
        lastSpace = -1;
      } else if (c == ' ') {
        lastSpace = static_cast<ptrdiff_t>(offset);
      }
      continue;
    }
    emit(lineStart, static_cast<size_t>(lastSpace));
    lineStart = static_cast<size_t>(lastSpace) + 1;
    // The read position has to go back with lineStart, or the characters already scanned after the
    // space would be missing from the new line's width.
    pos = base + lineStart;
    width = 0;
    lastSpace = -1;
  }
  emit(lineStart, utf8.size());
}
