// Frames of the bundled game's first scene on the Metal back end over its recording stand-in:
// the pipeline states made per frame (the cache makes none after the first frame, where one
// per draw would be made without it) and the upload-ring bytes a frame copies.
//   ./app_bench --benchmark_filter=BundledSceneFrame   (plays the build tree's app/demo.qel)
#include "app/game_control.h"
#include "app/engine.h"
#include "data/projectio.h"
#include "files/projectfileservice.h"
#include "graphics/metal/metalsubsystem.h"
#include "graphics/renderer.h"
#include "platform/metal/recording.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

const char kGameFile[] = QUENVALINE_DEMO_FILE;

/// The draws one recorded frame issued.
int64_t Draws(const std::string& recording) {
  int64_t draws = 0;
  for (size_t at = recording.find("Primitives "); at != std::string::npos; at = recording.find("Primitives ", at + 1))
    ++draws;
  return draws;
}

void BundledSceneFrame(benchmark::State& state) {
  mtl::TStandInSettings& settings = mtl::StandInSettings();
  settings.osRelease = "18.0.0";
  settings.windowWidth = kWidth;
  settings.windowHeight = kHeight;
  settings.nativeScale = 1;
  auto* backEnd = new TGraphicsSubSystemMetal();
  gGraphicsSubSystem = backEnd;
  TSize render(kWidth, kHeight);
  auto renderer = std::make_unique<TRenderer>(true, false, false, false, render);
  TRect viewport;
  if (!renderer->Init(TSize(kWidth, kHeight), render, viewport)) {
    state.SkipWithError("no renderer");
    return;
  }
  gRenderer = renderer.get();
  InstallProjectFileService();
  {
    TEngine engine;
    TGameControl game{engine};
    game.SetScreenSize(TSize(kWidth, kHeight));
    TString path = FromUTF8(kGameFile), password, language;
    if (!game.PreloadGame(path, password, false) || !game.LoadGame(path, password, language, false)) {
      state.SkipWithError("the bundled game does not load");
      gRenderer = nullptr;
      return;
    }
    game.StartFirstScene();
    int64_t draws = 0;
    auto frame = [&] {
      renderer->BeginFrame(true, 0);
      game.Draw(false);
      renderer->EndFrame(true, true);
      draws = Draws(mtl::TakeRecording());
    };
    frame();
    const TMetalState& metal = backEnd->State();
    int32_t pipelines = metal.pipelineCreations;
    int64_t ring = metal.RingPosition();
    int64_t frames = 0;
    for (auto _ : state) {
      frame();
      ++frames;
    }
    state.counters["draws_per_frame"] = static_cast<double>(draws);  // pipelines a frame without the cache
    state.counters["first_frame_pipelines"] = pipelines;
    state.counters["pipelines_per_frame"] =
        frames ? static_cast<double>(metal.pipelineCreations - pipelines) / static_cast<double>(frames) : 0;
    state.counters["ring_bytes_per_frame"] =
        frames ? static_cast<double>(metal.RingPosition() - ring) / static_cast<double>(frames) : 0;
  }
  gProjectFileService.Install(nullptr);
  gRenderer = nullptr;
  renderer.reset();
  mtl::ResetStandIn();
}
BENCHMARK(BundledSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
