// The component walk of a scene of 500 objects with three components each, beside RapidJSON
// parsing the same 1,500 texts alone; the walk is meant to stay within 1.5 times the parse.
// Two scenes: a start transform, a text and a behaviour, whose services do nothing, so that
// the walk's own work shows; and a start transform, a body and a box, where Box2D's building
// of 500 bodies joins it.
#include "base/log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/entity_systems.h"
#include "ecs/physics_system.h"
#include "graphics/shader.h"
#include "scene/component_context.h"
#include "scene/component_walk.h"
#include "tests/scene/components/quiet_behaviour.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Compares loading the components of 500 objects with RapidJSON parsing the same texts.
// TComponentScene stores the JSON in a game database for the walk and keeps an identical copy in
// texts for the parser. Scene builds both variants once and shares them among the benchmarks. The
// walk makes new entities in each iteration and clears them off the clock, so that the iterations
// start alike.
constexpr int kObjects = 500;

struct TQuietTexts final : TComponentTexts {
  void ShowText(const TQelObjRef&, const TQelObjRef&, int32_t, const TQelObjRef&, const TPoint&, bool) override {}
};

struct TQuietFactory final : TBehaviourFactory {
  // Hands out a new object per call, so the allocation of a behaviour still counts in the walk's
  // time.
  std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject*, TQuenvalineObject*, EntityId,
                                                                TBehaviourBase) override {
    return std::make_unique<TQuietBehaviour>();
  }
};

struct TComponentScene {
  TQuenvalineGame game;
  std::vector<TQelObjRef> objects;
  std::vector<std::string> texts;

  explicit TComponentScene(bool physics) {
    game.NewGame();
    for (int i = 0; i < kObjects; ++i) {
      TQelObjRef object = game.CreateObject(eObjects, TQelObjRef(), -1, false);
      // Spreads the objects 60 apart in x and over seven rows 40 apart in y: object 8 lies at x
      // 480, y 40.
      Add(object, 0, "{\"pos\":{\"x\":" + std::to_string(i * 60) + ",\"y\":" + std::to_string(i % 7 * 40) +
                         "},\"rot\":0.25,\"sc\":1}");
      // Both branches add two components to the transform above, so either scene comes to three
      // per object and 1,500 texts.
      if (physics) {
        Add(object, 3, "{\"st\":false,\"fr\":true,\"ld\":0.1,\"ad\":0.1,\"gs\":1}");
        Add(object, 100, "{\"b\":{\"x\":-20,\"y\":-20,\"w\":40,\"h\":40},\"d\":1,\"fr\":0.3,\"r\":0.2}");
      } else {
        Add(object, 1, "{\"tx\":0,\"a\":1,\"ft\":1,\"off\":{\"x\":0,\"y\":-40},\"r\":true}");
        Add(object, 8, "{\"sh\":\"Spinner\",\"speed\":2.5,\"target\":0}");
      }
      objects.push_back(object);
    }
  }
  // Files a component under the object and records its text for the parser. Components have to be
  // added through here, or the two benchmarks would no longer work on the same input.
  void Add(TQelObjRef& object, int32_t type, const std::string& text) {
    TQelObjRef component = game.CreateObject(eComponents, object, fObjectComponents, false);
    component.Get()->SetInt(fComponentType, type, smAlways);
    component.Get()->SetString(fComponentData, FromUTF8(text), smAlways);
    texts.push_back(text);
  }
};

TComponentScene& Scene(bool physics) {
  // Both scenes are built on the first call, whichever is asked for. The benchmarks call this
  // before their timed loops, so the building is not measured.
  static TComponentScene plain(false), bodies(true);
  return physics ? bodies : plain;
}

// The first entry has to be the field under which Add files the components, since the walk is told
// here where to look for them.
const TComponentFields kObjectFields{fObjectComponents, fObjectOffset, fObjectRotationCenter, fObjectRotation,
                                     fObjectScale,      kObjectBehaviour, true};

void BM_Walk(benchmark::State& state, bool physics) {
  gLogLevel = -1;
  TComponentScene& scene = Scene(physics);
  TQuietTexts texts;
  TQuietFactory factory;
  // Holds pointers to the local factory and texts, which therefore have to outlive the loop.
  const TComponentContext context{GetRegistry(), &factory, &texts};
  InitEntitySystems(GetRegistry(), GetPhysicsSystem());
  TEntityRegistry& registry = GetRegistry();
  std::vector<EntityId> entities(kObjects);
  std::unique_ptr<TShader> shader;
  std::vector<std::unique_ptr<TComponentBehaviour>> behaviours;
  for (auto _ : state) {
    for (int i = 0; i < kObjects; ++i) {
      entities[i] = registry.CreateEntity();
      // The shader and the behaviours are bound by reference, as types holding a unique_ptr cannot
      // be copied, so what the walk creates lands in the locals above.
      TComponentOwner owner{scene.objects[i], entities[i], nullptr, shader, behaviours, context};
      LoadComponents(kObjectFields, owner);
    }
    // Clearing up is kept off the clock. Without it the registry would grow by 500 entities per
    // iteration and later iterations would run under other conditions than the first.
    state.PauseTiming();
    for (EntityId entity : entities) registry.DestroyEntity(entity);
    behaviours.clear();
    // As each frame of the player does: Box2D keeps every new body's proxy until a step.
    GetPhysicsSystem().GetWorld().Step(EPhysicsSystem::kStep, 8, 3);
    state.ResumeTiming();
  }
  // Counts objects, not components; the parse below does the same, so the two rates can be set
  // side by side.
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK_CAPTURE(BM_Walk, TransformTextAndBehaviour, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Walk, TransformBodyAndBox, true)->Unit(benchmark::kMicrosecond);

void BM_ParseTheSameTextsAlone(benchmark::State& state, bool physics) {
  const std::vector<std::string>& texts = Scene(physics).texts;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      // A new document per text, so its allocator's set-up and release belong to the measured
      // parse.
      rapidjson::Document document;
      document.Parse(text.c_str(), text.size());
      benchmark::DoNotOptimize(document.HasParseError());
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK_CAPTURE(BM_ParseTheSameTextsAlone, TransformTextAndBehaviour, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseTheSameTextsAlone, TransformBodyAndBox, true)->Unit(benchmark::kMicrosecond);

}  // namespace
