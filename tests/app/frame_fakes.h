// A settable clock and a renderer that writes down its calls, for the frame and scene tests.
#pragma once

#include "app/frame_renderer.h"
#include "app/frame_ticks.h"

#include <cstdio>
#include <string>
#include <vector>

// The destructor installs null, not an earlier source, so one should be alive at a time. Time
// stands still until a test changes now.
struct FakeTicks : TTickSource {
  FakeTicks() { gTickSource.Install(this); }
  ~FakeTicks() { gTickSource.Install(nullptr); }
  uint32_t Ticks() override { return now; }
  uint32_t now = 1000;
};

// Turns the drawing calls into lines of text that a test can compare, in the order they were made.
// Like the clock it is installed for its lifetime and leaves nothing installed afterwards.
struct RecordingRenderer : TFrameRenderer {
  RecordingRenderer() { gFrameRenderer.Install(this); }
  ~RecordingRenderer() { gFrameRenderer.Install(nullptr); }
  void BeginFrame(bool clear, int32_t target) override {
    calls.push_back("begin " + std::to_string(target) + (clear ? " clear" : ""));
  }
  void EndFrame(bool applyShader) override { calls.push_back(applyShader ? "end shaded" : "end"); }
  void Present() override { calls.push_back("present"); }
  void ResetProjection() override { calls.push_back("projection"); }
  void DrawBox(const TRect& rect, uint32_t color, float alpha) override {
    char text[96];
    // The colour is padded to six hex digits and the alpha rounded to two places: 0x0000ff at a
    // half gives "box 0,0 640x480 0000ff 0.50".
    std::snprintf(text, sizeof text, "box %d,%d %dx%d %06x %.2f", rect.x, rect.y, rect.width, rect.height, color, alpha);
    calls.push_back(text);
  }
  void DrawFade(int32_t type, float t) override {
    fadeType = type;
    fadeT = t;
    char text[32];
    std::snprintf(text, sizeof text, "fade %d %.3f", type, t);
    calls.push_back(text);
  }
  void SetFadeCenters(TPoint center, TPoint inCenter, int32_t radius) override {
    calls.push_back("centres " + std::to_string(center.x) + " " + std::to_string(inCenter.x) + " " +
                    std::to_string(radius));
  }
  void CaptureScreenshot() override { calls.push_back("screenshot"); }
  TSize GetRenderSize() override { return TSize(640, 480); }
  int Count(const std::string& call) const {
    int n = 0;
    // The comparison adds 1 on an exact match, so the text must be complete.
    for (const std::string& c : calls) n += c == call;
    return n;
  }

  std::vector<std::string> calls;
  int fadeType = 0;  // of the last fade drawn
  float fadeT = 0.0f;
};
