// Placing game text: one text with an alignment, ready-made lines with optional clamping to
// the screen, and the size of a list of lines.
#include "assets/fonts/gamefont.h"

#include "assets/fonts/freetypefont.h"
#include "graphics/scriptgraphics.h"
#include "base/matrix.h"
#include "data/game/game_fields.h"
#include "graphics/renderer.h"
#include "graphics/startupservices.h"

#include <algorithm>

namespace {

// The position is moved here only if the shader will not do it; doing both would apply the
// transform twice. The third coordinate of 1 lets the translation part of the matrix take effect.
TFloatPoint StartPosition(const TMatrix3* transform, const TPoint* position, bool transformInShader) {
  TFloatPoint start;
  if (position) start = {static_cast<float>(position->x), static_cast<float>(position->y)};
  if (transform && !transformInShader) {
    const TVector3 moved = transform->Transform(TVector3(start.x, start.y, 1));
    start = {moved.x, moved.y};
  }
  return start;
}

int Widest(const std::vector<int>& widths) {
  // An empty list has no maximum to dereference, so it counts as 0.
  return widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
}

// A true result also guarantees a renderer, which DrawLines relies on when it asks for the screen
// size.
bool ClampsToScreen(bool keepOnScreen) {
  if (!keepOnScreen || !SceneTargetActive || !gRenderer) return false;
  const TScriptGraphicsSettings* settings = gRenderer->GetScriptGraphicsSettings();
  return settings && settings->GetTextMatrix().size() == 9;
}

}  // namespace

void TCFont::BeginTrueTypeDraw(int32_t colour, float alpha) {
  if (colour != -1) {
    trueType_->savedColour = trueType_->colour;
    trueType_->colour = static_cast<uint32_t>(colour);
  }
  // The alpha is set on each draw and is not put back by FinishTrueTypeDraw, unlike the colour.
  trueType_->alpha = alpha;
}

void TCFont::FinishTrueTypeDraw() {
  // Leaves the colour just drawn with in savedColour, then reads the font's own colour from the
  // object, so it need not have been saved beforehand.
  trueType_->savedColour = trueType_->colour;
  trueType_->colour = static_cast<uint32_t>(fontObject_.GetInt(fFontColor));
}

void TCFont::DrawText(const TMatrix3* transform, const TString& text, int alignment, const TPoint* position,
                      int32_t colour, bool transformInShader, float alpha) {
  TCFont* font = Resolve(&colour);
  if (!font) return;
  // Through a link the transform is applied to the position instead of being passed to the shader,
  // so this must come before StartPosition.
  if (font != this) transformInShader = false;
  const TFloatPoint start = StartPosition(transform, position, transformInShader);
  if (!font->trueType_) {
    font->DrawBitmapText(text, alignment, start.x, start.y, static_cast<uint32_t>(colour), alpha);
    return;
  }
  TFreetypeFont& trueType = *font->trueType_;
  font->BeginTrueTypeDraw(colour, alpha);
  const std::string utf8 = ToUTF8(text);
  const int width = trueType.GetTextWidth(utf8);
  float x = start.x;
  // Only right and centred shift the text here; the alignments with another reference position
  // start at x, as left does. The whole text is one block, with its widest line as the width.
  if (alignment == eAlignRight) x -= static_cast<float>(width);
  else if (alignment == eAlignCentered) x -= static_cast<float>(width / 2);
  trueType.DrawText(utf8, nullptr, false, transformInShader ? transform : nullptr, x, start.y, 1);
  font->FinishTrueTypeDraw();
}

void TCFont::DrawBitmapText(const TString& text, int alignment, float x, float y, uint32_t colour, float alpha) {
  // Must come before glyph rectangles are read, since packing changes them from places in the
  // picture to places in the sheet.
  PrepareGlyphSheet();
  letterSpacing_ = fontObject_.GetInt(fFontLetterSpacing);
  // Left-aligned lines all start at x; the run stays on the last start it is given.
  std::vector<float> starts(1, x);
  if (alignment != eAlignLeft) {
    // Measured after the letter spacing was refreshed, so that the starts agree with the pen steps
    // in DrawBitmapRun.
    const std::vector<int> widths = BitmapLineWidths(text);
    const int widest = Widest(widths);
    starts.clear();
    for (int width : widths) starts.push_back(AlignedLineStart(alignment, x, width, widest));
  }
  if (!gRenderer) return;
  gRenderer->BeginLineBatch();
  DrawBitmapRun(text.data(), text.data() + text.size(), starts.front(), y, &starts, colour, alpha);
  gRenderer->EndLineBatch();
}

void TCFont::DrawBitmapRun(const wchar_t* begin, const wchar_t* end, float x, float y,
                           const std::vector<float>* lineStarts, uint32_t colour, float alpha) {
  const int lineStep = glyphHeight_ + fontObject_.GetInt(fVerticalLetterSpacing);
  const TMatrix3 identity;
  float penX = x;
  float penY = y;
  size_t line = 0;
  int32_t prev = 0;
  for (const wchar_t* at = begin; at < end; ++at) {
    const wchar_t c = *at;
    if (lineStarts && (c == L'\n' || c == L'\r')) {
      const wchar_t other = c == L'\n' ? L'\r' : L'\n';
      if (at + 1 < end && at[1] == other) ++at;
      // With a single start, as for left alignment, the index stays at 0 and each new line returns
      // to the same x.
      if (line + 1 < lineStarts->size()) ++line;
      penX = (*lineStarts)[line];
      penY += static_cast<float>(lineStep);
      prev = 0;
      continue;
    }
    const TBitmapGlyph& glyph = FindGlyph(c);
    // Spacing goes before a letter and not after it, so nothing trails the last one;
    // BitmapLineWidths counts the same way.
    if (prev != 0) penX += static_cast<float>(PairSpacing(prev, c));
    // Spaces, empty rectangles and a missing sheet draw nothing, but the pen still moves on below,
    // so the layout does not change.
    if (glyph.code != 32 && sheet_ && glyph.rect.width > 0 && glyph.rect.height > 0) {
      // Letters land on whole pixels while the pen keeps its fraction: a pen at 10.7 with dx 2
      // draws at 12, and rounding errors do not add up along the line.
      const TFloatRect target{static_cast<float>(static_cast<int>(penX + static_cast<float>(glyph.dx))),
                              static_cast<float>(static_cast<int>(penY + static_cast<float>(glyph.dy))),
                              static_cast<float>(glyph.rect.width), static_cast<float>(glyph.rect.height)};
      gRenderer->DrawSpriteNineRect(sheet_, identity, glyph.rect, target, false, colour, nullptr, alpha, false);
    }
    penX += static_cast<float>(glyph.advance);
    prev = c;
  }
}

void TCFont::DrawLines(const TMatrix3* transform, const std::vector<TString>& lines, const std::vector<int>& widths,
                       int alignment, const TPoint* position, int32_t colour, bool keepOnScreen, float alpha,
                       bool transformInShader) {
  TCFont* font = Resolve(&colour);
  if (!font) return;
  if (font != this) transformInShader = false;
  const TFloatPoint start = StartPosition(transform, position, transformInShader);
  float x = start.x;
  float y = start.y;
  if (ClampsToScreen(keepOnScreen)) {
    const float width = static_cast<float>(gRenderer->GetRenderWidth());
    const float height = static_cast<float>(gRenderer->GetRenderHeight());
    // All lines share one x, so a line that sticks out moves the whole block. On a screen 800
    // wide, a left-aligned line of 40 at 790 moves x to 760. The left edge is tested last and wins
    // for lines wider than the screen: a centred one of 900 ends with x = 450, its left edge at 0.
    for (int lineWidth : widths) {
      const float w = static_cast<float>(lineWidth);
      if (alignment == eAlignCentered) {
        if (x + w / 2 > width) x = width - w / 2;
        if (x - w / 2 < 0) x = w / 2;
      } else if (alignment == eAlignRight) {
        if (x > width) x = width;
        if (x - w < 0) x = w;
      } else if (alignment == eAlignLeft) {
        if (x + w > width) x = width - w;
        if (x < 0) x = 0;
      }
      y = std::max(y, 0.0f);
      // Only a block that starts below the screen is pulled up, to one line above the bottom: a
      // height of 600 and a line height of 20 give 580.
      if (y > height) y = height - static_cast<float>(font->GetLineHeight());
    }
  }
  const size_t count = std::min(lines.size(), widths.size());
  // The widest line is the block width for the alignments with another reference position, and it
  // is taken after clamping has settled x.
  const int widest = Widest(widths);
  const int vertical = font->fontObject_.GetInt(fVerticalLetterSpacing);
  if (font->trueType_) {
    TFreetypeFont& trueType = *font->trueType_;
    font->BeginTrueTypeDraw(colour, alpha);
    for (size_t k = 0; k < count; ++k) {
      const float lineX = AlignedLineStart(alignment, x, widths[k], widest);
      trueType.DrawText(ToUTF8(lines[k]), nullptr, true, transformInShader ? transform : nullptr, lineX, y, 1);
      // The line height is read anew for each line because LoadGlyph can raise it when a taller
      // glyph comes in.
      y += static_cast<float>(trueType.lineHeight + vertical);
    }
    font->FinishTrueTypeDraw();
    return;
  }
  font->PrepareGlyphSheet();
  font->letterSpacing_ = font->fontObject_.GetInt(fFontLetterSpacing);
  if (!gRenderer) return;
  gRenderer->BeginLineBatch();
  for (size_t k = 0; k < count; ++k) {
    const TString& line = lines[k];
    // Without line starts, the run treats break characters like any other character, so the lines
    // must already be split.
    font->DrawBitmapRun(line.data(), line.data() + line.size(), AlignedLineStart(alignment, x, widths[k], widest), y,
                        nullptr, static_cast<uint32_t>(colour), alpha);
    y += static_cast<float>(font->glyphHeight_ + vertical);
  }
  gRenderer->EndLineBatch();
}

void TCFont::GetLinesSize(const std::vector<TString>& lines, TSize& out) {
  out = TSize();
  const int vertical = fontObject_.GetInt(fVerticalLetterSpacing);
  for (size_t k = 0; k < lines.size(); ++k) {
    // A fresh size for each line: GetTextSize leaves it untouched when a link leads nowhere, and a
    // reused one would count the previous line again.
    TSize size;
    GetTextSize(lines[k], size);
    out.width = std::max(out.width, size.width);
    out.height += size.height;
    // The first line adds no spacing. For an unlinked bitmap font with a height of 10 and a
    // spacing of 2, three lines give 10 + 12 + 12 = 34, as GetTextSize does for the same lines in
    // one text.
    if (k > 0) out.height += vertical;
  }
}
