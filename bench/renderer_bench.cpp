// The cost of an empty renderer frame (begin, clear, end with the default composition and a
// swap) against a bare SDL loop that only clears and swaps, and against the same two clears and
// one composing quad made through the back end alone, on Mesa's software renderer.
// Instruction counts per frame: LP_NUM_THREADS=0 valgrind --tool=callgrind --collect-atstart=no
//   --toggle-collect='*::<frame function>(*' ./graphics_assets_bench --benchmark_filter=<benchmark>
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"
#include "tests/graphics/gles/glcontext.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <memory>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// A fixed number of timed frames, so a total instruction count divided by 200 gives the cost of
// one.
constexpr int kFrames = 200;
// The first frames compile the driver's shader variants; the count leaves them out.
constexpr int kWarmUpFrames = 5;

// Must stay a function of its own: the profiling command above switches counting on by function
// name, and an inlined call would leave nothing to match. The warm-up frames spell out the same
// calls so that they aren't counted.
[[gnu::noinline]] void RendererEmptyFrame(TRenderer& renderer) {
  renderer.BeginFrame(true, 0);
  renderer.EndFrame(true, true);
}

[[gnu::noinline]] void SdlEmptyFrame(SDL_Window* window) {
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
}

// Holds references only; BM_BackEndEmptyFrame owns the objects and keeps them alive while frames
// are drawn.
struct TBackEndFrame {
  TGraphicsSubSystemGL& backEnd;
  TFramebuffer& target;
  TShader& textured;
  TBuffer& vertices;
  TBuffer& indices;
};

// Clears the off-screen target, then the screen, and draws the target's colour texture over the
// whole screen. Warm-up calls this directly, while timed frames go through BackEndEmptyFrame, so
// counting by that name leaves the warm-up out.
void BackEndFrame(TBackEndFrame& f) {
  f.target.Bind();
  f.backEnd.SetClearColor(0, 0, 0, 0);
  f.backEnd.Clear(false);
  f.backEnd.BindScreenFramebuffer();
  f.backEnd.Clear(false);
  f.textured.Use();
  f.target.BindColorTexture(0);
  const float w = kWidth, h = kHeight;
  // Four corners as x, y, u, v, 16 bytes each. The top edge, y = 0, takes v = 1 because OpenGL
  // textures start at the bottom row.
  const float quad[16] = {0, 0, 0, 1, w, 0, 1, 1, w, h, 1, 0, 0, h, 0, 0};
  f.vertices.Upload(sizeof quad, quad);
  f.backEnd.SetVertexLayout(TVertexAttribute{f.textured.GetAttributeLocation("position"), 0, 16, 2, 4, true},
                            TVertexAttribute{f.textured.GetAttributeLocation("uv"), 8, 16, 2, 4, true});
  f.indices.Bind();
  f.backEnd.DrawIndexedTriangles(0, 6);
  f.backEnd.EndFrame();
}

[[gnu::noinline]] void BackEndEmptyFrame(TBackEndFrame& f) { BackEndFrame(f); }

void BM_RendererEmptyFrame(benchmark::State& state) {
  TGLTestContext context(kWidth, kHeight);
  // Not deleted here, since the renderer deletes the back end when it is destroyed. The inner
  // block makes that happen while the OpenGL context still exists.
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
  // Puts the shared state back to its defaults once the renderer is gone, so nothing of this run
  // carries over.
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

void BM_BackEndEmptyFrame(benchmark::State& state) {
  TGLTestContext context(kWidth, kHeight);
  // Declared after the context and before the resources made from it, so destruction runs in the
  // needed order: resources, back end, context.
  TGraphicsSubSystemGL backEnd(context.Window());
  backEnd.Init();
  backEnd.SetSurfaceSize(kWidth, kHeight);
  std::unique_ptr<TFramebuffer> target(backEnd.CreateFramebuffer());
  target->CreateWithOptions(false, false, 0, kWidth, kHeight);
  std::unique_ptr<TShader> textured(backEnd.CreateShader());
  textured->LoadFromContainer("textured.bin");
  // Column by column, this maps pixels to clip space with y pointing down: (0, 0) becomes (-1, 1)
  // and (320, 240) becomes (1, -1).
  const float mvp[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
  textured->SetMat4("mvp_mat", mvp);
  textured->SetVec4("color", 1, 1, 1, 1);
  textured->SetInt("texel", 0);
  std::unique_ptr<TBuffer> vertices(backEnd.CreateBuffer(false, true, kDynamicBufferBytes));
  std::unique_ptr<TBuffer> indices(backEnd.CreateBuffer(true, false, 24));
  // Two triangles sharing the diagonal from corner 0 to corner 2; six 4-byte indices fill the 24
  // bytes of the buffer.
  const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
  indices->Upload(sizeof quad, quad);
  backEnd.SetBlendMode(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendSameAsColor, kBlendSameAsColor);
  TBackEndFrame frame{backEnd, *target, *textured, *vertices, *indices};
  for (int i = 0; i < kWarmUpFrames; ++i) BackEndFrame(frame);
  for (auto _ : state) BackEndEmptyFrame(frame);
}
BENCHMARK(BM_BackEndEmptyFrame)->Iterations(kFrames);

}  // namespace
