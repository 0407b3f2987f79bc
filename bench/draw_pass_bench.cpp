// The entity draw pass over a scene of 5,000 sprite entities beside the same sprite draws
// called directly in the same order with the same arguments, on the renderer over Mesa's
// software OpenGL ES. Instruction counts per frame (divide by 5,000 for one entity):
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --collect-atstart=no
//   --toggle-collect='*DrawThePass*' --toggle-collect='*DrawDirectly*' ./draw_pass_bench
#include "data/sprite.h"
#include "ecs/draw_order.h"
#include "ecs/draw_pass.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "graphics/atlas.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "tests/graphics/gles/glcontext.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr int kSprites = 5000;
constexpr int kSide = 256;

/// One sprite draw as the pass hands it on.
struct TSpriteDraw {
  TMatrix3 transform;
  uint32_t tint;
  float alpha;
};

class TScene final : public TPictureDrawing {
public:
  TScene() {
    gGraphicsSubSystem = new TGraphicsSubSystemGL(context_.Window());
    renderer_ = std::make_unique<TRenderer>(true, false, false, false, TSize(kSide, kSide));
    TSize render(kSide, kSide);
    TRect viewport;
    renderer_->Init(render, render, viewport);
    const std::vector<uint8_t> pixels(8 * 8 * 4, 0xC0);
    renderer_->CreateAtlasSprite(atlasSprite_, pixels.data(), 8, 8, 4, 32, 0);
    picture_.SetSize(8, 8);
    gPictureDrawing.Install(this);

    TEntityRegistry& registry = GetRegistry();
    root = registry.CreateEntity();
    registry.Emplace<ERenderable>(root);
    registry.Emplace<EActive>(root);
    registry.Emplace<RColor>(root);
    registry.Emplace<RTransform>(root);
    registry.SetCurrentParent(root);
    for (int i = 0; i < kSprites; ++i) {
      const EntityId e = registry.CreateEntity();
      registry.Get<EParent>(e)->z = static_cast<float>(i % 97);
      registry.Emplace<ERenderable>(e);
      registry.Emplace<EActive>(e);
      registry.Emplace<RColor>(e, 1.0f, 0.5f, 0.25f, 0.75f);
      registry.Emplace<RTransform>(e, RTransform{TMatrix3::MakeTranslation(X(i), Y(i)), TMatrix3(), 0});
      registry.Emplace<RSprite>(e, &picture_);
    }
    registry.SetCurrentParent(kNoEntity);
    SortDrawOrder(registry);
    // What the pass hands on, in its order, for the direct draws.
    recording_ = true;
    DrawEntities(root);
    recording_ = false;
    renderer_->BeginFrame(true, 0);
  }
  ~TScene() {
    GetRegistry().DestroyEntity(root);
    gPictureDrawing.Install(nullptr);
    renderer_->FreeAtlasSprite(atlasSprite_);
    renderer_.reset();  // deletes the back end
    gGraphicsSubSystem = nullptr;
  }

  void Draw(TSprite* picture, const RTransform& transform, uint32_t tint, TShader* shader, float alpha,
            float scale) override {
    if (recording_) {
      draws.push_back(TSpriteDraw{transform.matrix, tint, alpha});
      return;
    }
    DrawSprite(picture, transform.matrix, tint, shader, alpha, scale);
  }
  void DrawSprite(const TSprite* picture, const TMatrix3& transform, uint32_t tint, TShader* shader, float alpha,
                  float scale) {
    renderer_->DrawSprite(atlasSprite_, transform, false, tint, shader, false, 0.0f, 0.0f,
                          static_cast<float>(picture->GetWidth()), scale, alpha);
  }

  EntityId root = kNoEntity;
  std::vector<TSpriteDraw> draws;
  TSprite picture_;

private:
  static float X(int i) { return static_cast<float>(i * 7 % (kSide - 8)); }
  static float Y(int i) { return static_cast<float>(i * 13 % (kSide - 8)); }

  TGLTestContext context_{kSide, kSide};
  std::unique_ptr<TRenderer> renderer_;
  TAtlasSprite* atlasSprite_ = nullptr;
  bool recording_ = false;
};

[[gnu::noinline]] void DrawThePass(TScene& scene) { DrawEntities(scene.root); }

void BM_DrawPass(benchmark::State& state) {
  TScene scene;
  for (auto _ : state) {
    DrawThePass(scene);
    glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}

[[gnu::noinline]] void DrawDirectly(TScene& scene) {
  for (const TSpriteDraw& draw : scene.draws) scene.DrawSprite(&scene.picture_, draw.transform, draw.tint, nullptr, draw.alpha, 1.0f);
}

void BM_DirectDraws(benchmark::State& state) {
  TScene scene;
  for (auto _ : state) {
    DrawDirectly(scene);
    glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}

BENCHMARK(BM_DrawPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectDraws)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
