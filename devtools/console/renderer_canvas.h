// The console's canvas in the player: the renderer, with text in the font manager's current
// font, and the atlas and running-animation pages.
#pragma once

#include "devtools/console/console_host.h"

class TFontManager;
class TRunningAnimations;
class TSoundInterface;

class TRendererCanvas final : public TConsoleCanvas {
public:
  /// Draws with the global renderer; nothing while there is none.
  TRendererCanvas(TFontManager& fonts, TRunningAnimations& animations) : fonts_(fonts), animations_(animations) {}

  void DrawBox(const TRect& rect, uint32_t colour, float alpha) override;
  void DrawRectOutline(const TRect& rect, uint32_t colour, float alpha) override;
  void DrawLine(TPoint from, TPoint to, uint32_t colour, float alpha) override;
  void BeginLineBatch() override;
  void EndLineBatch() override;
  void SelectFont(int& index) override;
  int GetLineHeight() override;
  int GetTextWidth(const TString& text) override;
  void DrawText(const TString& text, TPoint position, float alpha) override;
  TSize GetSurfaceSize() override;
  int GetAtlasPageCount() override;
  bool DrawAtlasPage(int index, TPoint position, uint32_t colour, TString& info, TPoint mouse, float alpha,
                     float zoom) override;
  int GetFontCount() override;
  void BreakLines(std::vector<TString>& lines, int maxWidth) override;
  void DrawTriangle(TPoint a, TPoint b, TPoint c, uint32_t colour, float alpha) override;
  void DrawPolygonOutline(const std::vector<TPoint>& points, uint32_t colour, float alpha) override;
  void SetViewOffset(TFloatPoint offset) override;
  TFloatPoint GetViewOffset() override;
  int GetRunningAnimationCount() override;
  void DrawAnimationPreview(int index, TPoint position, uint32_t colour, float alpha,
                            std::vector<TString>& lines) override;

private:
  TFontManager& fonts_;
  TRunningAnimations& animations_;
};

/// The overlay's figures of the sound interface (null: none), the Lua state and the sprite cache.
TStatisticsFigures GatherStatisticsFigures(TSoundInterface* sound);
