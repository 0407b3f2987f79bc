// Entity life, parents, components and listeners of the registry.
#include "ecs/entity_registry.h"

#include "ecs/entity_view.h"
#include "ecs/logic_components.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test works on a fresh registry, so the first entities have ids 0, 1, 2 and so on, equal to
// their indices while the version is 0. Several tests below use that equality.
class EntityRegistryTest : public ::testing::Test {
protected:
  TEntityRegistry registry;

  // Creates an entity below the given parent through the current parent, then clears it so that
  // later plain creations make roots again.
  EntityId Child(EntityId parent) {
    registry.SetCurrentParent(parent);
    const EntityId e = registry.CreateEntity();
    registry.SetCurrentParent(kNoEntity);
    return e;
  }
  // The entity must be live: the pointer is dereferenced unchecked. The tests read the reference
  // at once and don't hold it across changes to the pool.
  const EParent& Link(EntityId e) { return *registry.Get<EParent>(e); }
};

// Six entities are made, then 3 and 5 destroyed. The next creations take 5, then 3, both at
// version 1, and with no freed index left the third takes the new index 6.
TEST_F(EntityRegistryTest, FreedIndicesComeBackMostRecentFirstWithANewVersion) {
  std::vector<EntityId> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(registry.CreateEntity());
  EXPECT_EQ(ids, (std::vector<EntityId>{0, 1, 2, 3, 4, 5}));
  registry.DestroyEntity(3);
  registry.DestroyEntity(5);
  const EntityId first = registry.CreateEntity();
  const EntityId second = registry.CreateEntity();
  EXPECT_EQ(EntityIndex(first), 5u);
  EXPECT_EQ(EntityIndex(second), 3u);
  EXPECT_EQ(EntityVersion(first), 1u);
  EXPECT_EQ(EntityIndex(registry.CreateEntity()), 6u);
  // The old ids name nothing, though their indices live again.
  EXPECT_FALSE(registry.IsAlive(3));
  EXPECT_FALSE(registry.Has<EParent>(5));
  EXPECT_TRUE(registry.IsAlive(first));
  // A stale id must be refused and must leave the new owner of index 3 untouched, which the next
  // check confirms.
  EXPECT_FALSE(registry.DestroyEntity(3));
  EXPECT_TRUE(registry.IsAlive(second));
  // Six made, two destroyed, three made again.
  EXPECT_EQ(registry.AliveCount(), 7u);
}

// Index 0 is reused again and again until its version has gone once round and one step further.
TEST_F(EntityRegistryTest, VersionsWrapWithoutEverMakingTheNoEntityValue) {
  EntityId e = registry.CreateEntity();
  // The loop runs kEntityVersionMask + 2 times. The first mask + 1 reuses bring the version back
  // to 0 and the last one makes it 1, the value expected below.
  for (uint32_t i = 0; i <= kEntityVersionMask + 1; ++i) {
    registry.DestroyEntity(e);
    e = registry.CreateEntity();
    ASSERT_NE(e, kNoEntity);
    ASSERT_EQ(EntityIndex(e), 0u);
    // The top bit stays clear, so an id is also non-negative when held as a signed 32-bit number.
    ASSERT_LE(e, 0x7FFFFFFFu);
  }
  EXPECT_EQ(EntityVersion(e), 1u);
}

// The current parent holds for all creations until it is changed, so a and b both land below mid,
// in creation order. Depth counts from 0 at a root: root 0, its child 1, mid 2, a and b 3.
TEST_F(EntityRegistryTest, NewEntitiesTakeTheCurrentParentAndItsDepthPlusOne) {
  const EntityId root = registry.CreateEntity();
  EXPECT_EQ(Link(root).parent, kNoEntity);
  EXPECT_EQ(Link(root).depth, 0);
  EXPECT_EQ(Link(root).z, -1.0f);
  const EntityId mid = Child(Child(root));
  EXPECT_EQ(Link(mid).depth, 2);
  registry.SetCurrentParent(mid);
  const EntityId a = registry.CreateEntity();
  const EntityId b = registry.CreateEntity();
  EXPECT_EQ(Link(b).parent, mid);
  EXPECT_EQ(Link(b).depth, 3);
  EXPECT_EQ(registry.GetChildren(mid), (std::vector<EntityId>{a, b}));
  // A current parent that goes is forgotten rather than handed to the next entity.
  registry.DestroyEntity(mid);
  EXPECT_EQ(registry.GetCurrentParent(), kNoEntity);
  EXPECT_EQ(Link(registry.CreateEntity()).parent, kNoEntity);
}

// The tree is root with a and b, and a1 below a. Its pre-order is root, a, a1, b, and destruction
// runs through it backwards. The separate tree of keep and other must come through unchanged.
TEST_F(EntityRegistryTest, DestroyTakesTheSubtreeChildrenFirstAndLeavesNoLinks) {
  const EntityId keep = registry.CreateEntity();
  const EntityId root = registry.CreateEntity();
  const EntityId a = Child(root);
  const EntityId a1 = Child(a);
  const EntityId b = Child(root);
  const EntityId other = Child(keep);
  std::vector<EntityId> gone;
  // Every entity has an EParent, so a listener on that type sees each entity go.
  registry.SetDestroyListener<EParent>([&](EntityId e) {
    gone.push_back(e);
    // The parent is still there while its children go.
    const EntityId parent = registry.GetParent(e);
    if (parent != kNoEntity) {
      EXPECT_TRUE(registry.IsAlive(parent));
    }
  });
  registry.DestroyEntity(root);
  EXPECT_EQ(gone, (std::vector<EntityId>{b, a1, a, root}));
  for (EntityId e : {root, a, a1, b}) EXPECT_FALSE(registry.IsAlive(e));
  EXPECT_EQ(registry.GetChildren(keep), (std::vector<EntityId>{other}));
  // Recreated in the same order, the tree gets its indices back.
  std::vector<uint32_t> again;
  // The indices were freed as b, a1, a, root, and the last one freed comes back first.
  for (int i = 0; i < 4; ++i) again.push_back(EntityIndex(registry.CreateEntity()));
  // Indices can be compared with the old ids here because those had version 0.
  EXPECT_EQ(again, (std::vector<uint32_t>{root, a, a1, b}));
}

struct Position {
  int x = 0;
};
struct Marker {};

// Destroying an entity happens in two passes: first the listeners of its components, then the
// removals. A listener can therefore still read the other components of the entity.
TEST_F(EntityRegistryTest, DestroyRunsEveryListenerBeforeAnyRemovalHighestTypeFirst) {
  const EntityId e = registry.CreateEntity();
  registry.Emplace<Position>(e, Position{4});
  registry.Emplace<Marker>(e);
  registry.Emplace<EActive>(e);
  std::vector<std::string> calls;
  // Builds a listener that records its name. The name is captured by value because the listener
  // outlives this call; calls and registry live to the end of the test and are captured by
  // reference.
  const auto listen = [&](const char* name) {
    return [&, name](EntityId id) {
      calls.push_back(name);
      // Would fail in a later listener if an earlier type had already been removed.
      EXPECT_TRUE(registry.Has<Position>(id) && registry.Has<Marker>(id) && registry.Has<EActive>(id));
    };
  };
  registry.SetDestroyListener<Position>(listen("Position"));
  registry.SetDestroyListener<Marker>(listen("Marker"));
  registry.SetDestroyListener<EActive>(listen("EActive"));
  registry.DestroyEntity(e);
  // Types are numbered as first used in the process; the listeners run from the highest down.
  std::vector<std::pair<uint64_t, std::string>> byType = {
      {ComponentTypeId<Position>(), "Position"}, {ComponentTypeId<Marker>(), "Marker"},
      {ComponentTypeId<EActive>(), "EActive"}};
  // Sorting through reverse iterators puts the highest number first. The order is worked out at
  // run time because the numbers depend on which types earlier tests in the same process used
  // first.
  std::sort(byType.rbegin(), byType.rend());
  EXPECT_EQ(calls, (std::vector<std::string>{byType[0].second, byType[1].second, byType[2].second}));
  EXPECT_EQ(registry.GetStorage<Position>().Size(), 0u);
}

// The construction listener runs once the value is in place and the destroy listener while it is
// still there, so both can read the 7.
TEST_F(EntityRegistryTest, ComponentsRunTheirListenersAroundAddAndRemove) {
  const EntityId e = registry.CreateEntity();
  std::vector<std::string> calls;
  registry.SetConstructionListener<Position>([&](EntityId id) {
    calls.push_back("made " + std::to_string(registry.Get<Position>(id)->x));
  });
  registry.SetDestroyListener<Position>([&](EntityId id) {
    calls.push_back("gone " + std::to_string(registry.Get<Position>(id)->x));
  });
  ASSERT_NE(registry.Emplace<Position>(e, Position{7}), nullptr);
  EXPECT_TRUE(registry.Remove<Position>(e));
  // Nothing is left to remove: the result is false and no listener runs, as the exact list of two
  // calls shows.
  EXPECT_FALSE(registry.Remove<Position>(e));
  EXPECT_EQ(calls, (std::vector<std::string>{"made 7", "gone 7"}));
  EXPECT_TRUE(registry.Emplace<Marker>(e) != nullptr);
  EXPECT_TRUE(registry.Has<Marker>(e));
}

// Bad use is refused with a message and leaves the registry as it was.
TEST_F(EntityRegistryTest, BadUseIsRefusedWithAMessageAndChangesNothing) {
  const EntityId root = registry.CreateEntity();
  const EntityId child = Child(root);
  const EntityId grandchild = Child(child);
  const EntityId dead = registry.CreateEntity();
  registry.Emplace<Position>(child, Position{1});
  registry.DestroyEntity(dead);
  const EntityId reused = registry.CreateEntity();  // dead's index, a new version
  // The stale id must share its index with a live entity. Otherwise the cases below would not show
  // that the version is compared too.
  ASSERT_EQ(EntityIndex(reused), EntityIndex(dead));

  // One refused operation. The attempt returns true if the registry let it through, and message is
  // a part of the text it must log.
  struct Case {
    const char* name;
    std::function<bool()> attempt;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"add to a dead entity", [&] { return registry.Emplace<Position>(dead, Position{2}) != nullptr; }, "does not exist"},
      {"add twice", [&] { return registry.Emplace<Position>(child, Position{3}) != nullptr; }, "already"},
      {"remove from a dead entity", [&] { return registry.Remove<Position>(dead); }, "does not exist"},
      {"remove EParent", [&] { return registry.Remove<EParent>(child); }, "keeps"},
      {"own parent", [&] { return registry.SetParent(child, child); }, "own parent"},
      {"below its grandchild", [&] { return registry.SetParent(root, grandchild); }, "below it"},
      {"below its child", [&] { return registry.SetParent(child, grandchild); }, "below it"},
      {"dead parent", [&] { return registry.SetParent(child, dead); }, "does not exist"},
      {"move a dead entity", [&] { return registry.SetParent(dead, root); }, "does not exist"},
      {"dead current parent", [&] { return registry.SetCurrentParent(dead); }, "does not exist"},
  };
  // The dump is taken once, as no case may change it; comparing the whole text also catches
  // changes a case does not aim at.
  const std::string before = registry.DumpText(kNoEntity);
  for (const Case& c : cases) {
    // A new capture for each case, so the line counted below belongs to that case alone.
    testsupport::TLogCapture log;
    EXPECT_FALSE(c.attempt()) << c.name;
    const std::vector<std::string> lines = log.Lines();
    // An ASSERT, since the next check reads the first line.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << c.name << ": " << lines[0];
    EXPECT_EQ(registry.DumpText(kNoEntity), before) << c.name;
  }
  // The refused second add did not replace the 1 with its 3.
  EXPECT_EQ(registry.Get<Position>(child)->x, 1);
  EXPECT_EQ(registry.GetChildren(root), (std::vector<EntityId>{child}));
  EXPECT_EQ(registry.GetCurrentParent(), kNoEntity);
  EXPECT_FALSE(registry.Has<Position>(reused));
}

// Starts with a1 below a, a11 below a1, and b1 below b. Moved below b1, which has depth 1, a1 gets
// depth 2 and a11 depth 3; made a root again, they get 0 and 1.
TEST_F(EntityRegistryTest, SetParentMovesTheSubtreeAndItsDepths) {
  const EntityId a = registry.CreateEntity();
  const EntityId b = registry.CreateEntity();
  const EntityId a1 = Child(a);
  const EntityId a11 = Child(a1);
  const EntityId b1 = Child(b);
  ASSERT_TRUE(registry.SetParent(a1, b1));
  EXPECT_EQ(registry.GetParent(a1), b1);
  EXPECT_EQ(Link(a1).depth, 2);
  EXPECT_EQ(Link(a11).depth, 3);
  EXPECT_TRUE(registry.GetChildren(a).empty());
  EXPECT_EQ(registry.GetChildren(b1), (std::vector<EntityId>{a1}));
  ASSERT_TRUE(registry.SetParent(a1, kNoEntity));
  EXPECT_EQ(Link(a1).depth, 0);
  EXPECT_EQ(Link(a11).depth, 1);
  EXPECT_TRUE(registry.GetChildren(b1).empty());
  // A current parent that moves hands its new depth to the entities made below it.
  ASSERT_TRUE(registry.SetCurrentParent(a11));
  ASSERT_TRUE(registry.SetParent(a1, b1));
  // a11 had depth 1 when it became the current parent and has 3 after the move. A depth remembered
  // from the earlier call would give 2 here.
  EXPECT_EQ(Link(registry.CreateEntity()).depth, 4);
}

// Eight entities get a Position, the even ones a Marker too. The walk must show exactly the four
// that matched when it began, from the last to the first, though each visit adds a new match and
// removes the visited one.
TEST_F(EntityRegistryTest, ViewsWalkBackwardsStablyWhileTheCallbackAddsAndRemoves) {
  std::vector<EntityId> all;
  for (int i = 0; i < 8; ++i) {
    const EntityId e = registry.CreateEntity();
    all.push_back(e);
    registry.Emplace<Position>(e, Position{i});
    if (i % 2 == 0) registry.Emplace<Marker>(e);
  }
  std::vector<EntityId> seen;
  registry.View<Position, Marker>().Each([&](EntityId e, Position& p, Marker&) {
    seen.push_back(e);
    // The reference still belongs to this entity, although earlier visits have added to the pool
    // and removed from it. Ids 0 to 7 equal the x they were given.
    EXPECT_EQ(p.x, static_cast<int>(e));
    // New entities with both types are appended and not visited; the current one goes.
    const EntityId added = registry.CreateEntity();
    registry.Emplace<Position>(added, Position{100});
    registry.Emplace<Marker>(added);
    // Comes last in the callback, as p refers to the component removed here.
    registry.Remove<Position>(e);
  });
  EXPECT_EQ(seen, (std::vector<EntityId>{6, 4, 2, 0}));
  for (EntityId e : {0u, 2u, 4u, 6u}) EXPECT_FALSE(registry.Has<Position>(e));
  int left = 0;
  // Counts the positions not made by the callback: those of 1, 3, 5 and 7.
  registry.View<Position>().Each([&](EntityId, Position& p) { left += p.x == 100 ? 0 : 1; });
  EXPECT_EQ(left, 4);
}

// A match removed during the walk, but ahead of it, must be left out even though it was there when
// the walk began.
TEST_F(EntityRegistryTest, ViewsSkipEntitiesTheCallbackTakesAwayBeforeTheirTurn) {
  // Both pools in one order, over several of the walk's chunks, so runs are walked unchecked.
  std::vector<EntityId> all;
  for (int i = 0; i < 3000; ++i) {
    all.push_back(registry.CreateEntity());
    registry.Emplace<Position>(all.back(), Position{i});
    registry.Emplace<Marker>(all.back());
  }
  std::vector<int> seen;
  registry.View<Position, Marker>().Each([&](EntityId e, Position& p, Marker&) {
    seen.push_back(p.x);
    // Checks that the component handed over belongs to the entity handed over.
    ASSERT_EQ(p.x, static_cast<int>(EntityIndex(e)));
    // Every visit takes away the Marker of the entity ten below, which is then never seen.
    if (p.x >= 10) registry.Remove<Marker>(all[static_cast<size_t>(p.x - 10)]);
  });
  std::vector<int> expected;
  // Entities 2999 to 2990 are seen and strip 2989 to 2980. Those are skipped and strip nothing, so
  // 2979 to 2970 are seen again. The pattern repeats every twenty, with the first ten of each
  // group seen.
  for (int x = 2999; x >= 0; --x)
    if ((2999 - x) % 20 < 10) expected.push_back(x);
  EXPECT_EQ(seen, expected);
}

}  // namespace
