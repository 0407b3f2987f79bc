// The draw order: the EParent pool sorted so a walk from its end visits parents first and
// siblings by z, with the pools the draw, transform and hit-test walks lead with following it.
#include "ecs/draw_order.h"

#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace {

using TKey = std::tuple<int32_t, int32_t, float>;

TKey KeyOf(const EParent& p) { return {p.depth, static_cast<int32_t>(p.parent), p.z}; }

/// The pool's entities walked from its end, the way the passes walk it.
template <class T>
std::vector<EntityId> Walk(TEntityRegistry& registry) {
  const std::vector<EntityId>& dense = registry.GetStorage<T>().Entities();
  return std::vector<EntityId>(dense.rbegin(), dense.rend());
}

/// The entities of the order that also hold T, in that order.
template <class T>
std::vector<EntityId> Holding(TEntityRegistry& registry, const std::vector<EntityId>& order) {
  std::vector<EntityId> out;
  for (EntityId e : order)
    if (registry.Has<T>(e)) out.push_back(e);
  return out;
}

// A random forest of three levels with repeated z values, random parent moves and removals,
// so pools are filled in unrelated orders and hold holes.
class DrawOrderTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::mt19937 random(7);
    std::vector<EntityId> all;
    for (int i = 0; i < 300; ++i) {
      const EntityId parent = all.empty() || random() % 5 == 0 ? kNoEntity : all[random() % all.size()];
      registry.SetCurrentParent(registry.GetParent(parent) == kNoEntity ? parent : kNoEntity);
      const EntityId e = registry.CreateEntity();
      all.push_back(e);
      registry.Get<EParent>(e)->z = static_cast<float>(random() % 6);
      const uint32_t mask = random();
      if (mask & 1) registry.Emplace<ERenderable>(e);
      if (mask & 2) registry.Emplace<EActive>(e);
      if (mask & 4) registry.Emplace<EInteractionArea>(e, std::make_unique<TPolygonList>(), TRect(int32_t(e), 0, 1, 1));
      if (mask & 8) registry.Emplace<RColor>(e, float(e), 0.0f, 0.0f, 1.0f);
      RTransform transform;
      transform.flag = static_cast<int32_t>(e);
      if (mask & 16) registry.Emplace<RTransform>(e, transform);
    }
    registry.SetCurrentParent(kNoEntity);
    for (int i = 0; i < 40; ++i) registry.Remove<EActive>(all[random() % all.size()]);
    for (int i = 0; i < 20; ++i) registry.SetParent(all[random() % all.size()], all[random() % all.size()]);
    for (EntityId e : registry.GetStorage<EParent>().Entities()) before[e] = KeyOf(*registry.Get<EParent>(e));
  }

  TEntityRegistry registry;
  std::map<EntityId, TKey> before;
};

TEST_F(DrawOrderTest, AWalkFromTheEndVisitsAscendingDepthParentAndZ) {
  const std::vector<EntityId> colours = registry.GetStorage<RColor>().Entities();
  SortDrawOrder(registry);

  const std::vector<EntityId> order = Walk<EParent>(registry);
  ASSERT_EQ(order.size(), before.size());
  for (size_t i = 0; i < order.size(); ++i) {
    // Each entity keeps its own link, found through its sparse entry.
    ASSERT_EQ(KeyOf(*registry.Get<EParent>(order[i])), before.at(order[i])) << order[i];
    if (i > 0) {
      EXPECT_LE(before.at(order[i - 1]), before.at(order[i])) << "at " << i;
    }
  }
  // Roots first; children right after every entity of the level above.
  EXPECT_EQ(registry.Get<EParent>(order.front())->parent, kNoEntity);
  // A pool that nothing walks in draw order stays as it was.
  EXPECT_EQ(registry.GetStorage<RColor>().Entities(), colours);
}

TEST_F(DrawOrderTest, TheWalkedPoolsFollowTheOrderAndKeepTheirValues) {
  SortDrawOrder(registry);
  const std::vector<EntityId> order = Walk<EParent>(registry);

  // Every entity has EParent, so each pool ends up wholly in its order.
  EXPECT_EQ(Walk<ERenderable>(registry), Holding<ERenderable>(registry, order));
  EXPECT_EQ(Walk<EActive>(registry), Holding<EActive>(registry, order));
  EXPECT_EQ(Walk<RTransform>(registry), Holding<RTransform>(registry, order));
  EXPECT_EQ(Walk<EInteractionArea>(registry), Holding<EInteractionArea>(registry, order));
  for (EntityId e : Walk<RTransform>(registry)) EXPECT_EQ(registry.Get<RTransform>(e)->flag, int32_t(e));
  for (EntityId e : Walk<EInteractionArea>(registry)) {
    const EInteractionArea* area = registry.Get<EInteractionArea>(e);
    EXPECT_EQ(area->bounds.x, int32_t(e));
    EXPECT_NE(area->polygons, nullptr);
  }
}

TEST(DrawOrder, SiblingsWithoutANumberForZStillSortAndDrawFirst) {
  TEntityRegistry registry;
  const EntityId root = registry.CreateEntity();
  registry.SetCurrentParent(root);
  std::vector<EntityId> numbered;
  for (int i = 0; i < 200; ++i) {
    const EntityId e = registry.CreateEntity();
    const bool nan = i % 3 == 0;
    registry.Get<EParent>(e)->z = nan ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>((i * 37) % 11);
    if (!nan) numbered.push_back(e);
  }
  registry.SetCurrentParent(kNoEntity);
  SortDrawOrder(registry);

  const std::vector<EntityId> order = Walk<EParent>(registry);
  ASSERT_EQ(order.size(), 201u);
  EXPECT_EQ(order.front(), root);
  const size_t firstNumbered = order.size() - numbered.size();
  for (size_t i = 1; i < order.size(); ++i) {
    const float z = registry.Get<EParent>(order[i])->z;
    EXPECT_EQ(std::isnan(z), i < firstNumbered) << "at " << i;
    if (i > firstNumbered) {
      EXPECT_LE(registry.Get<EParent>(order[i - 1])->z, z);
    }
  }
}

}  // namespace
