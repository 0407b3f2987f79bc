// A canvas that records what is drawn on it, with fixed font metrics: every character is
// kAdvance wide and a line kLineHeight high.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"

#include <cstdint>
#include <string>
#include <vector>

struct TDrawnCall {
  enum TKind { kBox, kOutline, kLine, kText, kTriangle, kPolygon } kind;
  TRect rect;       // boxes and outlines; a line's from in x, y and its to in width, height; a
                    // polygon's first point in x, y and its point count in width
  TPoint corner;    // a triangle's third corner, its first two as a line's ends
  uint32_t colour;  // not for text
  float alpha;
  TString text;
  bool batched;  // a line drawn inside a line batch
};

template <class TBase>
class TRecordingCanvas : public TBase {
public:
  static constexpr int kAdvance = 7;

  void DrawBox(const TRect& rect, uint32_t colour, float alpha) override {
    Add({TDrawnCall::kBox, rect, {}, colour, alpha, TString(), false});
  }
  void DrawRectOutline(const TRect& rect, uint32_t colour, float alpha) override {
    Add({TDrawnCall::kOutline, rect, {}, colour, alpha, TString(), false});
  }
  void DrawLine(TPoint from, TPoint to, uint32_t colour, float alpha) override {
    Add({TDrawnCall::kLine, TRect(from.x, from.y, to.x, to.y), {}, colour, alpha, TString(), batching_});
  }
  void BeginLineBatch() override { batching_ = true; }
  void EndLineBatch() override { batching_ = false; }
  void SelectFont(int& index) override { index = fontCount > 0 ? index % fontCount : index; }
  int GetLineHeight() override { return fontCount > 0 ? lineHeight : 0; }
  int GetTextWidth(const TString& text) override { return kAdvance * text.Len(); }
  void DrawText(const TString& text, TPoint position, float alpha) override {
    Add({TDrawnCall::kText, TRect(position.x, position.y, GetTextWidth(text), lineHeight), {}, 0, alpha, text, false});
  }
  TSize GetSurfaceSize() override { return surface; }

  /// The calls of one kind, in order.
  std::vector<TDrawnCall> Of(TDrawnCall::TKind kind) const {
    std::vector<TDrawnCall> out;
    for (const TDrawnCall& call : calls)
      if (call.kind == kind) out.push_back(call);
    return out;
  }
  /// The first text call whose text begins with prefix; null when none.
  const TDrawnCall* FindText(const TString& prefix) const {
    for (const TDrawnCall& call : calls)
      if (call.kind == TDrawnCall::kText && call.text.StartsWith(prefix)) return &call;
    return nullptr;
  }

  std::vector<TDrawnCall> calls;
  int lineHeight = 20;
  int fontCount = 1;
  TSize surface{1024, 768};

private:
  void Add(TDrawnCall call) { calls.push_back(std::move(call)); }
  bool batching_ = false;
};
