// The entity draw pass over a scene of 5,000 sprite entities beside the same picture draws
// called directly in the same order with the same arguments, on the renderer over Mesa's
// software OpenGL ES. Instruction counts per frame (divide by 5,000 for one entity):
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --collect-atstart=no
//   --toggle-collect='*DrawThePass*' --toggle-collect='*DrawDirectly*' ./scene_ecs_bench --benchmark_filter='DrawPass|DirectDraws'
#include "assets/pictures/pictureio.h"
#include "bench/gles_bench_renderer.h"
#include "ecs/draw_order.h"
#include "ecs/draw_pass.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSprites = 5000;
constexpr int kSide = 256;
// RColor (1, 0.5, 0.25) packed as the pass packs it.
constexpr uint32_t kTint = 0x3F7FFF;
constexpr float kAlpha = 0.75f;

class TScene {
public:
  TScene() {
    std::vector<uint8_t> pixels(8 * 8 * 4, 0xC0);
    picture.UploadExternalPixels(pixels.data(), 8, 8, 4);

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
      registry.Emplace<RColor>(e, 1.0f, 0.5f, 0.25f, kAlpha);
      registry.Emplace<RTransform>(e, RTransform{TMatrix3::MakeTranslation(X(i), Y(i)), TMatrix3(), 0});
      registry.Emplace<RSprite>(e, &picture);
    }
    registry.SetCurrentParent(kNoEntity);
    SortDrawOrder(registry);
    // The transforms in the order the pass draws them, for the direct draws.
    TStorage<EParent>& parents = registry.GetStorage<EParent>();
    for (uint32_t position = parents.Size(); position-- > 0;)
      if (parents.ValueAt(position).parent == root) transforms.push_back(registry.Get<RTransform>(parents.At(position))->matrix);
    renderer_.Renderer().BeginFrame(true, 0);
  }
  ~TScene() {
    GetRegistry().DestroyEntity(root);
    picture.Clear();
    renderer_.Renderer().ClearSpriteCache();
  }

  EntityId root = kNoEntity;
  std::vector<TMatrix3> transforms;
  TPictureIO picture;

private:
  static float X(int i) { return static_cast<float>(i * 7 % (kSide - 8)); }
  static float Y(int i) { return static_cast<float>(i * 13 % (kSide - 8)); }

  TBenchRenderer renderer_{kSide, kSide};
};

[[gnu::noinline]] void DrawThePass(TScene& scene) { DrawEntities(GetRegistry(), scene.root); }

// A read through the back end: it draws what the renderer still holds and waits for the GPU.
void Finish() {
  uint8_t pixel[3];
  gGraphicsSubSystem->ReadPixels(0, 0, 1, 1, pixel);
}

[[gnu::noinline]] void DrawDirectly(TScene& scene) {
  for (const TMatrix3& transform : scene.transforms) scene.picture.Draw(transform, kTint, nullptr, kAlpha, 1.0f);
}

void BM_DrawPass(benchmark::State& state) {
  TScene scene;
  for (auto _ : state) {
    DrawThePass(scene);
    Finish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}

void BM_DirectDraws(benchmark::State& state) {
  TScene scene;
  for (auto _ : state) {
    DrawDirectly(scene);
    Finish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}

BENCHMARK(BM_DrawPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectDraws)->Unit(benchmark::kMillisecond);

}  // namespace
