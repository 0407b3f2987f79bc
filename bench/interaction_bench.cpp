// The scene's hit test of one mouse move over 500 interactable objects, beside a plain loop of
// rectangle tests over the same rectangles: the cost of the entity walk, the transform and the
// polygon test. The goal is under 0.1 ms a move.
#include "base/matrix.h"
#include "ecs/entity_helpers.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/interaction_hit.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kEntities = 500;

/// A root with kEntities objects of 40 x 30 pixels scattered over 1024 x 768, some overlapping.
struct TScene {
  EntityId root = kNoEntity;
  std::vector<EntityId> entities;
  std::vector<TRect> rects;

  TScene() {
    TEntityRegistry& registry = GetRegistry();
    root = registry.CreateEntity();
    registry.SetCurrentParent(root);
    for (int i = 0; i < kEntities; ++i) {
      const TRect rect((i * 97) % 984, (i * 61) % 738, 40, 30);
      const EntityId e = registry.CreateEntity();
      registry.Get<EParent>(e)->z = static_cast<float>(i % 7);
      registry.Emplace<EActive>(e);
      registry.Emplace<RTransform>(e);
      SetInteractionPolygon(registry, e, nullptr,
                            {{rect.x, rect.y}, {rect.x + rect.width, rect.y}, {rect.x + rect.width, rect.y + rect.height},
                             {rect.x + rect.width / 2, rect.y + rect.height + 5}, {rect.x, rect.y + rect.height}});
      entities.push_back(e);
      rects.push_back(rect);
    }
    registry.SetCurrentParent(kNoEntity);
  }
  ~TScene() { GetRegistry().DestroyEntity(root); }
};

TPoint Cursor(int64_t move) { return TPoint(static_cast<int32_t>((move * 37) % 1024), static_cast<int32_t>((move * 23) % 768)); }

void FindEntityAtPerMove(benchmark::State& state) {
  TScene scene;
  const THitFilter filter{true, false, kNoEntity};
  int64_t move = 0;
  for (auto _ : state) benchmark::DoNotOptimize(FindEntityAt(GetRegistry(), scene.root, Cursor(move++), filter, nullptr));
}
BENCHMARK(FindEntityAtPerMove)->Unit(benchmark::kMicrosecond);

void PlainRectangleLoopPerMove(benchmark::State& state) {
  TScene scene;
  int64_t move = 0;
  for (auto _ : state) {
    const TPoint cursor = Cursor(move++);
    EntityId best = kNoEntity;
    for (size_t i = 0; i < scene.rects.size(); ++i)
      if (scene.rects[i].Contains(cursor)) best = scene.entities[i];
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(PlainRectangleLoopPerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
