// Walking a view of two components and entity churn, beside plain arrays and a hash map.
#include "ecs/entity_registry.h"
#include "ecs/entity_view.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Compares the entity registry with plain arrays and hash maps on two jobs: adding velocity to
// position for a million entities, and creating and destroying a thousand entities among many that
// stay. Each job does the same arithmetic or the same number of changes in every variant, and
// items processed counts entities, so the rates compare directly. Setup happens before the timed
// loops.
constexpr uint32_t kEntities = 1000000;

struct Position {
  float x = 0.0f;
  float y = 0.0f;
};
struct Velocity {
  float dx = 0.0f;
  float dy = 0.0f;
};

void BM_RegistryView(benchmark::State& state) {
  auto registry = std::make_unique<TEntityRegistry>();
  registry->GetStorage<Position>().Reserve(kEntities);
  registry->GetStorage<Velocity>().Reserve(kEntities);
  for (uint32_t i = 0; i < kEntities; ++i) {
    // Both components are added entity by entity, so the two pools are filled in the same order.
    const EntityId e = registry->CreateEntity();
    registry->Emplace<Position>(e, Position{float(i), 0.0f});
    registry->Emplace<Velocity>(e, Velocity{1.0f, 0.5f});
  }
  auto view = registry->View<Position, Velocity>();
  for (auto _ : state) {
    view.Each([](EntityId, Position& p, Velocity& v) {
      p.x += v.dx;
      p.y += v.dy;
    });
    // Makes the compiler treat memory as read here, so the additions of one pass cannot be dropped
    // or merged with the next.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kEntities);
}
BENCHMARK(BM_RegistryView)->Unit(benchmark::kMillisecond);

void BM_PlainArraysLoop(benchmark::State& state) {
  // The floor for the view: the same values in four contiguous arrays, where the index stands for
  // the entity and no membership test is needed.
  std::vector<float> x(kEntities), y(kEntities), dx(kEntities, 1.0f), dy(kEntities, 0.5f);
  for (uint32_t i = 0; i < kEntities; ++i) x[i] = float(i);
  for (auto _ : state) {
    for (uint32_t i = 0; i < kEntities; ++i) {
      x[i] += dx[i];
      y[i] += dy[i];
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kEntities);
}
BENCHMARK(BM_PlainArraysLoop)->Unit(benchmark::kMillisecond);

// Joins by key: it walks the positions and looks up each velocity by id, so every entity costs a
// hash lookup.
void BM_HashMapJoin(benchmark::State& state) {
  std::unordered_map<uint32_t, Position> positions;
  std::unordered_map<uint32_t, Velocity> velocities;
  for (uint32_t i = 0; i < kEntities; ++i) {
    positions[i] = Position{float(i), 0.0f};
    velocities[i] = Velocity{1.0f, 0.5f};
  }
  for (auto _ : state) {
    for (auto& [id, p] : positions) {
      const auto it = velocities.find(id);
      // Never taken with this data, as both maps hold the same ids; it stands for the membership
      // test a real join needs.
      if (it == velocities.end()) continue;
      p.x += it->second.dx;
      p.y += it->second.dy;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kEntities);
}
BENCHMARK(BM_HashMapJoin)->Unit(benchmark::kMillisecond);

// Churn: 1,000 entities with a position made and destroyed among 100,000 that stay.
constexpr uint32_t kResident = 100000;
constexpr uint32_t kChurn = 1000;

void BM_RegistryChurn(benchmark::State& state) {
  TEntityRegistry registry;
  for (uint32_t i = 0; i < kResident; ++i) registry.Emplace<Position>(registry.CreateEntity());
  std::vector<EntityId> made(kChurn);
  for (auto _ : state) {
    for (EntityId& e : made) {
      e = registry.CreateEntity();
      registry.Emplace<Position>(e, Position{1.0f, 2.0f});
    }
    // Everything made in the round is destroyed again, so each iteration starts with the same
    // 100,000 live entities.
    for (EntityId e : made) registry.DestroyEntity(e);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kChurn);
}
BENCHMARK(BM_RegistryChurn);

void BM_HashMapChurn(benchmark::State& state) {
  std::unordered_map<uint32_t, Position> positions;
  // A stack of released ids. The first round takes new ids 100000 to 100999; later rounds find
  // 1,000 released ids waiting and reuse them, so next stops growing.
  std::vector<uint32_t> freed;
  uint32_t next = 0;
  for (; next < kResident; ++next) positions[next] = Position{};
  std::vector<uint32_t> made(kChurn);
  for (auto _ : state) {
    for (uint32_t& id : made) {
      if (freed.empty()) {
        id = next++;
      } else {
        id = freed.back();
        freed.pop_back();
      }
      // The id is never present at this point: it is either new or was erased before it went onto
      // the stack.
      positions.emplace(id, Position{1.0f, 2.0f});
    }
    for (uint32_t id : made) {
      positions.erase(id);
      freed.push_back(id);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kChurn);
}
BENCHMARK(BM_HashMapChurn);

// Plain arrays with a free-slot stack and a live flag.
void BM_PlainArraysChurn(benchmark::State& state) {
  std::vector<float> x(kResident), y(kResident);
  std::vector<uint8_t> live(kResident, 1);
  std::vector<uint32_t> freed;
  std::vector<uint32_t> made(kChurn);
  for (auto _ : state) {
    for (uint32_t& id : made) {
      if (freed.empty()) {
        // The new slot is the current length, so the three arrays must grow together to keep one
        // index valid in all of them. This happens only in the first round, which takes them to
        // 101,000 entries.
        id = uint32_t(x.size());
        x.push_back(1.0f);
        y.push_back(2.0f);
        live.push_back(1);
      } else {
        id = freed.back();
        freed.pop_back();
        x[id] = 1.0f;
        y[id] = 2.0f;
        live[id] = 1;
      }
    }
    for (uint32_t id : made) {
      // Destroying clears only the flag; the old coordinates stay in the slot until it is reused
      // and overwritten.
      live[id] = 0;
      freed.push_back(id);
    }
    benchmark::DoNotOptimize(live.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kChurn);
}
BENCHMARK(BM_PlainArraysChurn);

}  // namespace
