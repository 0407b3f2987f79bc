// The console's completion filter per keystroke over 10,000 sorted object names, beside a
// case-sensitive std::lower_bound plus a scan of the same list.
#include <benchmark/benchmark.h>

#include "data/game/game_database.h"
#include "data/game/game_tables.h"
#include "devtools/console/console.h"
#include "ecs/entity_registry.h"
#include "devtools/console/console_host.h"
#include "tests/actions/null_game_control.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times how the console narrows its completion list as a name is typed, against a binary search
// with a scan over the same names. The host supplies a database of 10,000 named objects and a
// canvas that draws nothing and answers with fixed sizes. Both benchmarks build a console and its
// completions before the loop, then go through the prefixes in kTyped in turn.
class TNoCanvas final : public TConsoleCanvas {
public:
  void DrawBox(const TRect&, uint32_t, float) override {}
  void DrawRectOutline(const TRect&, uint32_t, float) override {}
  void DrawLine(TPoint, TPoint, uint32_t, float) override {}
  void BeginLineBatch() override {}
  void EndLineBatch() override {}
  void SelectFont(int&) override {}
  int GetLineHeight() override { return 20; }
  int GetTextWidth(const TString& text) override { return 7 * text.Len(); }
  void DrawText(const TString&, TPoint, float) override {}
  TSize GetSurfaceSize() override { return TSize(1024, 768); }
  int GetAtlasPageCount() override { return 0; }
  bool DrawAtlasPage(int, TPoint, uint32_t, TString&, TPoint, float, float) override { return false; }
  int GetFontCount() override { return 1; }
  void BreakLines(std::vector<TString>&, int) override {}
  void DrawTriangle(TPoint, TPoint, TPoint, uint32_t, float) override {}
  void DrawPolygonOutline(const std::vector<TPoint>&, uint32_t, float) override {}
  void SetViewOffset(TFloatPoint) override {}
  TFloatPoint GetViewOffset() override { return TFloatPoint(); }
  int GetRunningAnimationCount() override { return 0; }
  void DrawAnimationPreview(int, TPoint, uint32_t, float, std::vector<TString>&) override {}
};

class TBenchHost final : public TConsoleHost {
public:
  TBenchHost() {
    game.NewGame();
    char name[32];
    for (int i = 0; i < 10000; ++i) {
      // Even numbers become lamps and odd ones doors, as in lamp_00008 and door_00007. The zero
      // padding makes the alphabetical order within a kind the same as the numerical one.
      std::snprintf(name, sizeof name, "%s_%05d", i % 2 ? "door" : "lamp", i);
      game.CreateObject(eConditions, TQelObjRef(), -1, false).SetName(name);
    }
  }
  TConsoleCanvas& GetCanvas() override { return canvas; }
  TQuenvaline* GetGameDb() override { return &game; }
  TQelObjRef GetCurrentSceneData() override { return TQelObjRef(); }
  TSize GetGameWindowSize() override { return TSize(1024, 768); }
  TPoint GetMousePosition() override { return TPoint(); }
  bool IsPackedGame() override { return false; }
  TStatisticsFigures GatherStatistics() override { return TStatisticsFigures(); }

  TQuenvalineGame game;
  TNoCanvas canvas;
};

// The prefixes of one name typed a key at a time.
const std::vector<TString> kTyped = {L"l", L"la", L"lam", L"lamp", L"lamp_", L"lamp_0", L"lamp_07", L"lamp_074"};

void BM_FilterPerKeystroke(benchmark::State& state) {
  TBenchHost host;
  actiontest::TNullGameControl control;
  actiontest::TRunningActionsOver actions{control};
  TConsole console(host, actions, GetRegistry());
  // Built once ahead of the loop, so that the timing covers the filtering and not the collecting
  // and sorting of names.
  console.BuildCompletions(10);
  size_t i = 0;
  for (auto _ : state) {
    // After the eighth prefix it starts again at the first, so the mean covers wide and narrow
    // results: "lamp_0" fits all 5,000 lamps, "lamp_07" 500 and "lamp_074" 50.
    console.FilterCompletions(kTyped[i++ % kTyped.size()]);
    benchmark::DoNotOptimize(console.completionCount);
  }
}
BENCHMARK(BM_FilterPerKeystroke);

void BM_LowerBoundAndScan(benchmark::State& state) {
  TBenchHost host;
  actiontest::TNullGameControl control;
  actiontest::TRunningActionsOver actions{control};
  TConsole console(host, actions, GetRegistry());
  console.BuildCompletions(10);
  // Copied before any filtering, so that the search runs over the full list the console itself
  // built.
  const std::vector<TString> names = console.completions;
  size_t i = 0;
  for (auto _ : state) {
    const TString& prefix = kTyped[i++ % kTyped.size()];
    // Needs the names sorted by TString's own less-than. About 14 comparisons find the start among
    // 10,000 names.
    auto first = std::lower_bound(names.begin(), names.end(), prefix);
    // The scan stops at the first name without the prefix, so its cost follows the number of
    // matches; with no match the range is empty and the count is 0.
    auto last = std::find_if(first, names.end(), [&](const TString& name) { return !name.StartsWith(prefix); });
    benchmark::DoNotOptimize(last - first);
  }
}
BENCHMARK(BM_LowerBoundAndScan);

}  // namespace
