// The cost of an empty renderer frame (begin, clear, end with the default composition and a
// swap) against a bare SDL loop that only clears and swaps, on Mesa's software renderer.
// Instruction counts per frame: valgrind --tool=callgrind --collect-atstart=no
//   --toggle-collect='*EmptyFrame*' ./renderer_bench --benchmark_filter=<name>
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "tests/graphics/gles/glcontext.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL.h>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 200;
// The first frames compile the driver's shader variants; the count leaves them out.
constexpr int kWarmUpFrames = 5;

[[gnu::noinline]] void RendererEmptyFrame(TRenderer& renderer) {
  renderer.BeginFrame(true, 0);
  renderer.EndFrame(true, true);
}

[[gnu::noinline]] void SdlEmptyFrame(SDL_Window* window) {
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
}

void BM_RendererEmptyFrame(benchmark::State& state) {
  TGLTestContext context(kWidth, kHeight);
  gGraphicsSubSystem = new TGraphicsSubSystemGL(context.Window());
  {
    TRenderer renderer(false, false, false, false, {kWidth, kHeight});
    TSize render{kWidth, kHeight};
    TRect viewport;
    if (!renderer.Init({kWidth, kHeight}, render, viewport)) state.SkipWithError("no renderer");
    for (int i = 0; i < kWarmUpFrames; ++i) {
      renderer.BeginFrame(true, 0);
      renderer.EndFrame(true, true);
    }
    for (auto _ : state) RendererEmptyFrame(renderer);
  }
  gRendererShared = TRendererShared();
}
BENCHMARK(BM_RendererEmptyFrame)->Iterations(kFrames);

void BM_SdlClearAndSwap(benchmark::State& state) {
  TGLTestContext context(kWidth, kHeight);
  for (int i = 0; i < kWarmUpFrames; ++i) {
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(context.Window());
  }
  for (auto _ : state) SdlEmptyFrame(context.Window());
}
BENCHMARK(BM_SdlClearAndSwap)->Iterations(kFrames);

}  // namespace
