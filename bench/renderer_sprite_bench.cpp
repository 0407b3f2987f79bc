// 10,000 sprites of one atlas page per frame through the renderer's batch, beside the same quads
// written into one vertex array by hand and drawn with one call; "draws" counts the draw calls
// of a frame. Mesa's software renderer does the rasterising for both.
#include "graphics/atlas.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"
#include "tests/graphics/gles/glcontext.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSprites = 10000;
constexpr int kSide = 256;

// Counts a draw and passes it on. The renderer reaches these overrides through the global back-end
// pointer, so its draws are counted without changing it; a direct OpenGL draw would not be.
class TCountingGL : public TGraphicsSubSystemGL {
public:
  using TGraphicsSubSystemGL::TGraphicsSubSystemGL;
  void DrawTriangles(int first, int count) override { ++draws; TGraphicsSubSystemGL::DrawTriangles(first, count); }
  void DrawLines(int first, int count) override { ++draws; TGraphicsSubSystemGL::DrawLines(first, count); }
  void DrawIndexedTriangles(int first, int count) override {
    ++draws;
    TGraphicsSubSystemGL::DrawIndexedTriangles(first, count);
  }
  int64_t draws = 0;
};

// The context is the first member, so it exists before the back end is made and is destroyed after
// everything else.
struct TScene {
  TGLTestContext context{kSide, kSide};
  TCountingGL* backEnd = new TCountingGL(nullptr);
  std::unique_ptr<TRenderer> renderer;
  TAtlasSprite* sprite = nullptr;

  TScene() {
    // The renderer isn't handed a back end, so the global has to be set before it is created and
    // initialised.
    gGraphicsSubSystem = backEnd;
    renderer = std::make_unique<TRenderer>(true, false, false, false, TSize(kSide, kSide));
    TSize render(kSide, kSide);
    TRect viewport;
    renderer->Init(render, render, viewport);
    // 8 by 8 pixels of 4 bytes; the 32 passed below is the length of one row.
    const std::vector<uint8_t> pixels(8 * 8 * 4, 0xC0);
    renderer->CreateAtlasSprite(sprite, pixels.data(), 8, 8, 4, 32, 0);
  }
  ~TScene() {
    // The sprite goes back to the renderer that made it, so this must come before the reset.
    renderer->FreeAtlasSprite(sprite);
    renderer.reset();  // deletes the back end
  }
};

// Steps of 7 wrapped at 248 keep the 8-pixel sprite inside the 256-pixel side: i = 35 gives 245, i
// = 36 gives 252 - 248 = 4. With Y's steps of 13 the positions repeat every 248 sprites.
float X(int i) { return static_cast<float>(i * 7 % (kSide - 8)); }
float Y(int i) { return static_cast<float>(i * 13 % (kSide - 8)); }

void BM_Sprites_RendererBatch(benchmark::State& state) {
  TScene scene;
  const TRect source(0, 0, 8, 8);
  int64_t drawsBefore = 0;
  for (auto _ : state) {
    scene.renderer->BeginFrame(true, 0);
    // Read after BeginFrame, so draws made while the frame starts are left out.
    drawsBefore = scene.backEnd->draws;
    scene.renderer->BeginLineBatch();
    for (int i = 0; i < kSprites; ++i)
      scene.renderer->DrawSpriteNineRect(scene.sprite, TMatrix3(), source, TFloatRect{X(i), Y(i), 8, 8}, false,
                                         0xFFFFFF, nullptr, 1.0f, false);
    // Ends the batch before the count is read, so quads still waiting in it are included.
    scene.renderer->EndLineBatch();
    state.counters["draws"] = static_cast<double>(scene.backEnd->draws - drawsBefore);
    // Waits until the drawing is done; otherwise the rasterising could fall outside the iteration
    // that asked for it.
    glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}

// The same quads: one float array written plainly, one upload and one indexed draw.
void BM_Sprites_PlainBatch(benchmark::State& state) {
  TScene scene;
  std::unique_ptr<TShader> shader(scene.backEnd->CreateShader());
  shader->LoadFromContainer("textured.bin");
  std::unique_ptr<TBuffer> vertices(scene.backEnd->CreateBuffer(false, true, 200000));
  std::vector<uint32_t> indices;
  // Each sprite has four vertices and six indices: sprite 1 gives 4, 5, 6, 4, 6, 7. The indices
  // don't change, so they are built and uploaded once.
  for (uint32_t k = 0; k < kSprites; ++k)
    for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(4 * k + corner);
  std::unique_ptr<TBuffer> indexBuffer(scene.backEnd->CreateBuffer(true, false, 0));
  indexBuffer->Upload(static_cast<int>(indices.size() * 4), indices.data());
  // The page the renderer placed the sprite on, so both benchmarks sample the same texture.
  TTexture* texture = scene.renderer->GetSpriteAtlasTexture(scene.sprite);
  const TVertexAttribute a{shader->GetAttributeLocation("position"), 0, 16, 2, 4, true};
  const TVertexAttribute b{shader->GetAttributeLocation("uv"), 8, 16, 2, 4, true};
  // Allocated once, 160,000 floats, so the loop times the writing and not the allocation.
  std::vector<float> quads(static_cast<size_t>(kSprites) * 16);
  int64_t drawsBefore = 0;
  for (auto _ : state) {
    scene.renderer->BeginFrame(true, 0);
    drawsBefore = scene.backEnd->draws;
    for (int i = 0; i < kSprites; ++i) {
      const float x = X(i), y = Y(i);
      // Corners run from the top left through top right and bottom right to bottom left, the order
      // the index pattern expects.
      const float q[16] = {x, y, 0, 0, x + 8, y, 1, 0, x + 8, y + 8, 1, 1, x, y + 8, 0, 1};
      std::copy(q, q + 16, &quads[static_cast<size_t>(i) * 16]);
    }
    shader->SetMat4("mvp_mat", scene.renderer->GetProjection().m);
    shader->SetVec4("color", 1, 1, 1, 1);
    shader->SetInt("texel", 0);
    texture->Bind(0);
    vertices->Upload(static_cast<int>(quads.size() * sizeof(float)), quads.data());
    scene.backEnd->SetVertexLayout(a, b);
    indexBuffer->Bind();
    // All 60,000 indices go in one call, so "draws" is 1 here.
    scene.backEnd->DrawIndexedTriangles(0, kSprites * 6);
    state.counters["draws"] = static_cast<double>(scene.backEnd->draws - drawsBefore);
    glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}

BENCHMARK(BM_Sprites_RendererBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_PlainBatch)->Unit(benchmark::kMillisecond);

}  // namespace
