// The way-system overlay of a 2,000-triangle way system, one frame each, against the same
// triangles, edges and border drawn straight through the renderer with the edges in one
// batch, on Mesa's software renderer.
#include "actions/animation/running_animations.h"
#include "assets/fonts/fontmanager.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "devtools/console/console.h"
#include "devtools/console/console_host.h"
#include "devtools/console/debug_overlays.h"
#include "devtools/console/renderer_canvas.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "scene/characters/waysystem.h"
#include "tests/actions/null_game_control.h"
#include "tests/graphics/gles/glcontext.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Draws one large way system either through the console's debug overlay or straight through the
// renderer, and times whole frames of each. Both benchmarks go through Run, which builds the GL
// context, renderer, game database, way system and console alike and lets a flag choose the frame
// function. The way system is loaded from a border stored in the database, so both paths work on
// the same triangles. Run also sets the global subsystem, renderer and overlay switch that the
// drawing code relies on, and resets the renderer state on the way out.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kCorners = 2002;  // a convex outline of n corners has n - 2 triangles
constexpr int kFrames = 100;

// A console host with a real canvas and otherwise fixed or empty answers. Run fills the public
// characters list, through which the overlay gets its way system.
class TWayHost final : public TConsoleHost {
public:
  explicit TWayHost(TFontManager& fonts) : canvas_(fonts, animations_) {}
  TConsoleCanvas& GetCanvas() override { return canvas_; }
  TQuenvaline* GetGameDb() override { return nullptr; }
  TQelObjRef GetCurrentSceneData() override { return TQelObjRef(); }
  TSize GetGameWindowSize() override { return TSize(kWidth, kHeight); }
  TPoint GetMousePosition() override { return TPoint(kWidth / 2, kHeight / 2); }
  bool IsPackedGame() override { return false; }
  TStatisticsFigures GatherStatistics() override { return TStatisticsFigures(); }
  std::vector<TOverlayCharacter> GetSceneCharacters() override { return characters; }

  std::vector<TOverlayCharacter> characters;

private:
  // Must stay declared before canvas_, which is constructed with a reference to it; members are
  // built in declaration order and destroyed in reverse.
  TRunningAnimations animations_;
  TRendererCanvas canvas_;
};

// The casts cut toward zero, so 3.9 becomes 3 and -3.9 becomes -3.
TPoint Corner(const TTrianglePoint* p) { return TPoint(static_cast<int>(p->x), static_cast<int>(p->y)); }

[[gnu::noinline]] void DirectFrame(TRenderer& renderer, const TGWaySystem& ways) {
  renderer.BeginFrame(true, 0);
  for (const TTriangle* t : ways.GetTriangles())
    renderer.DrawTriangle(Corner(t->GetPoint(0)), Corner(t->GetPoint(1)), Corner(t->GetPoint(2)), 0x0000FF, 0.1f);
  renderer.BeginLineBatch();
  // Each triangle draws its own three sides, with the modulo closing the last one back to corner
  // 0. An edge shared by two triangles is drawn twice, so 2,000 triangles give 6,000 lines.
  for (const TTriangle* t : ways.GetTriangles())
    for (int i = 0; i < 3; ++i)
      renderer.DrawLine(Corner(t->GetPoint(i)), Corner(t->GetPoint((i + 1) % 3)), 0x0000FF, 0.4f);
  for (const auto& polygon : ways.GetBorder())
    for (size_t i = 0; i < polygon->size(); ++i)
      renderer.DrawLine((*polygon)[i], (*polygon)[(i + 1) % polygon->size()], 0x00FF00, 1.0f);
  renderer.EndLineBatch();
  renderer.EndFrame(true, true);
}

// Opens and closes the frame with the same arguments as DirectFrame, so the two timings differ
// only in what is drawn between.
[[gnu::noinline]] void OverlayFrame(TRenderer& renderer, TConsole& console) {
  renderer.BeginFrame(true, 0);
  console.DrawDebugOverlays();
  renderer.EndFrame(true, true);
}

void Run(benchmark::State& state, bool overlay) {
  TGLTestContext context(kWidth, kHeight);
  gGraphicsSubSystem = new TGraphicsSubSystemGL(context.Window());
  {
    TRenderer renderer(false, false, false, false, {kWidth, kHeight});
    TSize render{kWidth, kHeight};
    TRect viewport;
    if (!renderer.Init({kWidth, kHeight}, render, viewport)) state.SkipWithError("no renderer");
    // Points at a local of this block, so it has to be cleared again before the block ends.
    gRenderer = &renderer;
    TQuenvalineGame game;
    game.NewGame();
    TQelObjRef scene = game.CreateObject(eScenes, game.GetGameObjectRef(), fGameSceneLinks, false);
    TQelObjRef data = game.CreateObject(eWaySystems, scene, fSceneWaySystems, false);
    std::vector<TPoint> border;
    for (int i = 0; i < kCorners; ++i) {
      const double angle = 2 * M_PI * i / kCorners;
      // Corners lie on a circle of radius 3000 around the window's centre, the first at (3160,
      // 120). Neighbours are about 9.4 pixels apart, so cutting to whole pixels does not make them
      // coincide. The circle is far larger than the 320 by 240 window, so the border itself falls
      // outside the picture and the window shows only the inside.
      border.emplace_back(static_cast<int>(160 + 3000 * std::cos(angle)), static_cast<int>(120 + 3000 * std::sin(angle)));
    }
    data.SetPointList(fWaySystemBorder, border, 0);
    TGWaySystem ways;
    ways.Load(data);
    TFontManager fonts;
    TWayHost host(fonts);
    // Only the address of the way system is stored, so ways has to live as long as the console
    // draws.
    host.characters = {{TPoint(100, 100), TPoint(200, 150), &ways}};
    actiontest::TNullGameControl control;
    actiontest::TRunningActionsOver actions{control};
    TConsole console(host, actions, GetRegistry());
    gShowWaySystemOverlay = true;
    // Reports the size actually loaded, so a change in triangulation shows up beside the times.
    state.counters["triangles"] = static_cast<double>(ways.GetTriangles().size());
    for (auto _ : state) {
      if (overlay) OverlayFrame(renderer, console);
      else DirectFrame(renderer, ways);
    }
    gShowWaySystemOverlay = false;
    gRenderer = nullptr;
  }
  // Runs after the block has destroyed the renderer but while context, declared first, still
  // exists.
  gRendererShared = TRendererShared();
}

void BM_WaySystemOverlay(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_WaySystemOverlay)->Iterations(kFrames);

void BM_WaySystemDrawnDirectly(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_WaySystemDrawnDirectly)->Iterations(kFrames);

}  // namespace
