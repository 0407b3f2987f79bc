// A text console on a recording canvas, with a game of its own and a clock the test sets.
#pragma once

#include "base/input_event_kinds.h"
#include "data/game/game_database.h"
#include "data/game/game_tables.h"
#include "devtools/console/console.h"
#include "ecs/entity_registry.h"
#include "devtools/console/console_host.h"
#include "tests/actions/null_game_control.h"
#include "tests/devtools/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Gives the console tests a canvas that records what is drawn and a fixture that is also the
// console's host. The console asks the fixture for canvas, game, window and mouse, so a test
// steers it by changing those members before a key or a Draw. Results come back through the
// recorded calls, the canvas's page and preview fields, and the console's own members. Time comes
// from gNow, which moves when a test sets it.
class TPageCanvas : public TRecordingCanvas<TConsoleCanvas> {
public:
  int GetAtlasPageCount() override { return atlasPages; }
  bool DrawAtlasPage(int index, TPoint position, uint32_t, TString& info, TPoint mouse, float, float zoom) override {
    pagePosition = position;
    pageMouse = mouse;
    pageZoom = zoom;
    if (index < 0 || index >= atlasPages) return false;
    info = L"Ratio: 50%";
    return true;
  }
  int GetFontCount() override { return fontCount; }
  // Every kAdvance wide: a line breaks after as many characters as fit.
  void BreakLines(std::vector<TString>& lines, int maxWidth) override {
    // At least one character per line, or a width below kAdvance would give a step of 0 and the
    // loop below would not end. With room for three characters "abcdefg" becomes "abc", "def",
    // "g"; an empty line passes once through at == 0 and keeps its row.
    const size_t fit = static_cast<size_t>(std::max(maxWidth / kAdvance, 1));
    std::vector<TString> out;
    for (const TString& text : lines)
      for (size_t at = 0; at == 0 || at < text.size(); at += fit) out.push_back(text.substr(at, fit));
    lines = out;
  }
  void DrawTriangle(TPoint a, TPoint b, TPoint c, uint32_t colour, float alpha) override {
    // The rectangle carries two corners here: a in its position and b in place of width and
    // height.
    calls.push_back({TDrawnCall::kTriangle, TRect(a.x, a.y, b.x, b.y), c, colour, alpha, TString(), false});
  }
  void DrawPolygonOutline(const std::vector<TPoint>& points, uint32_t colour, float alpha) override {
    // An empty outline has no front element, so a default point stands in and the recorded count
    // is 0.
    const TPoint first = points.empty() ? TPoint() : points.front();
    calls.push_back({TDrawnCall::kPolygon, TRect(first.x, first.y, static_cast<int>(points.size()), 0), {}, colour,
                     alpha, TString(), false});
  }
  void SetViewOffset(TFloatPoint offset) override {
    viewOffset = offset;
    offsets.push_back(offset);
  }
  TFloatPoint GetViewOffset() override { return viewOffset; }
  int GetRunningAnimationCount() override { return animations; }
  void DrawAnimationPreview(int index, TPoint, uint32_t, float, std::vector<TString>& lines) override {
    previewIndex = index;
    lines.push_back(L"Name: walk");
  }

  TFloatPoint viewOffset;
  std::vector<TFloatPoint> offsets;  // every offset set, in order
  int atlasPages = 0;
  int animations = 0;
  int previewIndex = -1;
  TPoint pagePosition, pageMouse;
  float pageZoom = 0;
};

class ConsoleTest : public testing::Test, public TConsoleHost {
public:
  TConsoleCanvas& GetCanvas() override { return canvas; }
  TQuenvaline* GetGameDb() override { return &game; }
  TQelObjRef GetCurrentSceneData() override { return currentScene; }
  TSize GetGameWindowSize() override { return window; }
  TPoint GetMousePosition() override { return mouse; }
  bool IsPackedGame() override { return packed; }
  TStatisticsFigures GatherStatistics() override {
    ++statisticsDrawn;
    return TStatisticsFigures();
  }

protected:
  static constexpr int kHome = 0x4000004A, kEnd = 0x4000004D, kPageUp = 0x4000004B, kPageDown = 0x4000004E;
  static constexpr int kLeft = 0x40000050, kRight = 0x4000004F, kDown = 0x40000051, kUp = 0x40000052;
  static constexpr int kKeypad7 = 0x4000005F, kKeypad9 = 0x40000061, kKeypad4 = 0x4000005C;
  static constexpr int kCtrl = 0x0040, kLeftAlt = 0x0100;

  ConsoleTest() {
    game.NewGame();
    gNow = 0;
    console = std::make_unique<TConsole>(*this, actions, GetRegistry());
    // The clock is replaced before Start, so that the caret's first interval is measured from gNow
    // and not from the timer's own clock.
    console->caretTimer.now = [] { return gNow; };
    console->caretTimer.Start();
  }

  /// Types text as one event.
  bool Type(const std::wstring& text) { return console->HandleInput(eEvtKeyDown, text, 0, 0); }
  bool Key(int keyCode, int modifiers = 0) { return console->HandleInput(eEvtKeyDown, TString(), keyCode, modifiers); }
  /// The entries the pop-up shows, in order.
  std::vector<std::wstring> Offered() const {
    std::vector<std::wstring> out;
    // Entries sit in one unbroken run from completionFirst. The count covers every match,
    // including those beyond the rows that fit on screen.
    for (size_t i = 0; i < console->completionCount; ++i) out.push_back(console->completions[console->completionFirst + i]);
    return out;
  }
  TQelObjRef Make(int table, const char* name, const TQelObjRef& parent = TQelObjRef(), int field = -1) {
    TQelObjRef object = game.CreateObject(table, parent, field, false);
    object.SetName(name);
    return object;
  }

  // Static because the captureless lambda given to the timer can reach no member of the fixture.
  // It therefore outlives each test, and the constructor sets it back to 0.
  static inline int64_t gNow = 0;
  TQuenvalineGame game;
  TQelObjRef currentScene;
  // Separate from canvas.surface: a test that needs both sizes changed has to set both.
  TSize window{1024, 768};
  TPoint mouse{5, 6};
  bool packed = false;
  int statisticsDrawn = 0;
  TPageCanvas canvas;
  actiontest::TNullGameControl actionControl;
  actiontest::TRunningActionsOver actions{actionControl};
  // Declared last and so destroyed first, while the canvas, game and actions it was built on still
  // exist.
  std::unique_ptr<TConsole> console;
};
