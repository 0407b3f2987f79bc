// What the developer overlays draw on: boxes, lines and text in render pixels. The player's
// canvas is the renderer with the font manager's current font; tests record the calls.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"

#include <cstdint>

class TDrawCanvas {
public:
  virtual ~TDrawCanvas() = default;
  /// Colours are packed 0xBBGGRR, alpha 0..1.
  virtual void DrawBox(const TRect& rect, uint32_t colour, float alpha) = 0;
  virtual void DrawRectOutline(const TRect& rect, uint32_t colour, float alpha) = 0;
  virtual void DrawLine(TPoint from, TPoint to, uint32_t colour, float alpha) = 0;
  /// Lines until EndLineBatch draw as one call.
  virtual void BeginLineBatch() = 0;
  virtual void EndLineBatch() = 0;
  /// Makes a font of the font manager current; the index is wrapped into its list and written back.
  virtual void SelectFont(int& index) = 0;
  /// The current font's; 0 without one.
  virtual int GetLineHeight() = 0;
  virtual int GetTextWidth(const TString& text) = 0;
  /// One line with its top left at position, in the current font's colour.
  virtual void DrawText(const TString& text, TPoint position, float alpha) = 0;
  /// The current render target's view in pixels.
  virtual TSize GetSurfaceSize() = 0;
};
