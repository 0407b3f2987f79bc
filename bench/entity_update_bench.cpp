// The per-frame entity update of a scene of 10,000 entities, 1,000 of them with falling bodies,
// beside Box2D's own step of the same world plus a plain loop over the same entities. The
// machine's load moves the times; instruction counts per frame hold still:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*UpdateTheScene*'
//   --toggle-collect='*StepAndLoopDirectly*' ./scene_ecs_bench --benchmark_filter='UpdateEntities|WorldStepAndPlainLoop' --benchmark_min_time=0.2
#include "base/matrix.h"
#include "ecs/entity_registry.h"
#include "ecs/entity_update.h"
#include "ecs/logic_components.h"
#include "ecs/physics_system.h"
#include "ecs/render_components.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kEntities = 10000;
constexpr int kBodies = 1000;
constexpr int32_t kNoShake[2] = {0, 0};

/// One scene root with kEntities children, every tenth with a dynamic body; bodies far apart
/// so that none touches another.
struct TScene {
  TEntityRegistry registry;
  EPhysicsSystem physics{registry};
  EntityId root = kNoEntity;

  TScene() {
    root = registry.CreateEntity();
    registry.Emplace<EActive>(root);
    registry.Emplace<RTransform>(root);
    RSceneScroll& scroll = *registry.Emplace<RSceneScroll>(root);
    scroll.viewWidth = 1024;
    scroll.viewHeight = 768;
    scroll.sceneWidth = 2048;
    scroll.sceneHeight = 768;
    scroll.scrollX = 100.0f;
    registry.SetCurrentParent(root);
    b2PolygonShape box;
    box.SetAsBox(0.2f, 0.2f);
    for (int i = 0; i < kEntities; ++i) {
      const EntityId e = registry.CreateEntity();
      registry.Get<EParent>(e)->z = static_cast<float>(i);
      registry.Emplace<EActive>(e);
      registry.Emplace<ERenderable>(e);
      registry.Emplace<RColor>(e);
      registry.Emplace<RTransform>(e);
      registry.Emplace<RTransforms>(e, RTransforms{static_cast<float>(i % 100), static_cast<float>(i / 100), 1.0f, 1.0f, 0.0f, 0, 0});
      if (i % (kEntities / kBodies) != 0) continue;
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(static_cast<float>(i % 100), static_cast<float>(i / 100) * 2.0f);
      b2Body* body = physics.GetWorld().CreateBody(&def);
      body->CreateFixture(&box, 1.0f);
      SetBodyEntity(body, e);
      registry.Emplace<EPhysicsBody>(e, EPhysicsBody{body, def.position.x, def.position.y, def.position.x, def.position.y, 0, 0});
    }
    registry.SetCurrentParent(kNoEntity);
    // One frame first, so the pools stand in draw order as they do from the second frame on.
    UpdateEntities(registry, physics, 20, kNoShake);
  }
};

[[gnu::noinline]] void UpdateTheScene(TScene& scene) { UpdateEntities(scene.registry, scene.physics, 20, kNoShake); }

void BM_UpdateEntities(benchmark::State& state) {
  auto scene = std::make_unique<TScene>();
  for (auto _ : state) {
    UpdateTheScene(*scene);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kEntities);
}
BENCHMARK(BM_UpdateEntities)->Unit(benchmark::kMicrosecond);

struct TPlainEntity {
  RTransforms local;
  RTransform world;
};

/// The least a frame must do: step the world, read the bodies back, and compose each entity's
/// local transform with its parent's, over plain arrays.
[[gnu::noinline]] void StepAndLoopDirectly(b2World& world, std::vector<TPlainEntity>& entities,
                                           std::vector<b2Vec2>& positions, const TMatrix3& parent) {
  world.Step(EPhysicsSystem::kStep, EPhysicsSystem::kVelocityIterations, EPhysicsSystem::kPositionIterations);
  world.ClearForces();
  size_t n = 0;
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) positions[n++ % positions.size()] = body->GetPosition();
  for (TPlainEntity& e : entities) {
    e.world.matrix = TMatrix3::MakeTranslation(e.local.offsetX, e.local.offsetY) * parent;
    e.world.inverse = e.world.matrix;
    e.world.inverse.Invert();
  }
}

void BM_WorldStepAndPlainLoop(benchmark::State& state) {
  auto scene = std::make_unique<TScene>();
  std::vector<TPlainEntity> entities(kEntities);
  for (int i = 0; i < kEntities; ++i)
    entities[i].local = RTransforms{static_cast<float>(i % 100), static_cast<float>(i / 100), 1.0f, 1.0f, 0.0f, 0, 0};
  std::vector<b2Vec2> positions(kBodies);
  const TMatrix3 parent = TMatrix3::MakeTranslation(-100.0f, 0.0f);
  for (auto _ : state) {
    StepAndLoopDirectly(scene->physics.GetWorld(), entities, positions, parent);
    benchmark::DoNotOptimize(positions.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kEntities);
}
BENCHMARK(BM_WorldStepAndPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
