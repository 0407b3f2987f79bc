// Objects that own an entity: its life, their event subscriptions and the object under construction.
#include "scene/entity_owner.h"

#include "ecs/entity_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;

struct TOtherBase {
  virtual ~TOtherBase() = default;
  int padding[4] = {};
};

// EComponent is not the first base, so a handler that did not adjust the pointer reads garbage.
class TFakeObject : public TOtherBase, public TEntityOwner {
public:
  TFakeObject(TEntityRegistry& registry, std::string name) : TEntityOwner(registry), name_(std::move(name)) {
    RegisterEntityEventHandler<TFakeObject, AnimationStartedEvent, &TFakeObject::OnStarted>(registry);
    RegisterEntityEventHandler<TFakeObject, PhysicsStepEvent, &TFakeObject::OnStep>(registry);
    SubscribeEvents(ReceiverTypeId<TFakeObject>());
  }
  ~TFakeObject() override { DestroyOwnEntity(); }
  static void OnStarted(TFakeObject& self, void* payload) { gCalls.push_back(self.name_ + ":" + *static_cast<std::string*>(payload)); }
  static void OnStep(TFakeObject& self, void*) { gCalls.push_back(self.name_ + " step"); }
  std::string name_;
};

// Handles only the removal event, and leaves its entity to the base.
class TFakeCursor : public TEntityOwner {
public:
  TFakeCursor(TEntityRegistry& registry, std::string name) : TEntityOwner(registry), name_(std::move(name)) {
    RegisterEntityEventHandler<TFakeCursor, AnimationRemovedEvent, &TFakeCursor::OnRemoved>(registry);
    SubscribeEvents(ReceiverTypeId<TFakeCursor>());
  }
  static void OnRemoved(TFakeCursor& self, void*) { gCalls.push_back(self.name_ + " removed"); }
  std::string name_;
};

// Shares the entity of another owner, as a character's parts do.
class TFakeSharer : public EComponent {
public:
  TFakeSharer(TEntityRegistry& registry, EntityId entity, std::string name) : name_(std::move(name)) {
    entity_ = entity;
    RegisterEntityEventHandler<TFakeSharer, AnimationStartedEvent, &TFakeSharer::OnStarted>(registry);
    registry.RegisterEventReceiver(*this, ReceiverTypeId<TFakeSharer>());
  }
  static void OnStarted(TFakeSharer& self, void* payload) { gCalls.push_back(self.name_ + ":" + *static_cast<std::string*>(payload)); }
  std::string name_;
};

class EntityOwnerTest : public ::testing::Test {
protected:
  EntityOwnerTest() { gCalls.clear(); }

  TEntityRegistry registry;
};

TEST_F(EntityOwnerTest, EntityIsCreatedBelowTheCurrentParentAndGoesWithTheOwner) {
  const uint32_t before = registry.AliveCount();
  EntityId reused[2] = {kNoEntity, kNoEntity};
  {
    TFakeCursor parent(registry, "parent");
    ASSERT_TRUE(registry.SetCurrentParent(parent.GetEntity()));
    TFakeObject child(registry, "child");
    EXPECT_EQ(registry.GetParent(child.GetEntity()), parent.GetEntity());
    EXPECT_TRUE(registry.Has<EEvents>(child.GetEntity()));
    registry.SetCurrentParent(kNoEntity);
    // The parent's entity goes first and takes the child's along; a new entity reuses the
    // freed index, and the child's destructor must not take that one.
    registry.DestroyEntity(parent.GetEntity());
    EXPECT_FALSE(registry.IsAlive(child.GetEntity()));
    reused[0] = registry.CreateEntity();
    reused[1] = registry.CreateEntity();
  }
  for (EntityId entity : reused) {
    EXPECT_TRUE(registry.IsAlive(entity));
    registry.DestroyEntity(entity);
  }
  EXPECT_EQ(registry.AliveCount(), before);
  {
    TFakeCursor left(registry, "left");  // the base destroys what the derived class left
  }
  EXPECT_EQ(registry.AliveCount(), before);
}

TEST_F(EntityOwnerTest, EventsReachTheLatestSubscriberFirstAndSkipClassesWithoutAHandler) {
  TFakeObject object(registry, "object");
  TFakeCursor cursor(registry, "cursor");
  TFakeSharer sharer(registry, object.GetEntity(), "sharer");
  std::string animation = "wave";
  RaiseEntityEvent<AnimationStartedEvent>(registry, object.GetEntity(), &animation);
  RaiseEntityEvent<AnimationStartedEvent>(registry, cursor.GetEntity(), &animation);  // the cursor has no handler for it
  RaiseEntityEvent<AnimationRemovedEvent>(registry, object.GetEntity(), &animation);  // nobody on it handles removal
  const EntityId bare = registry.CreateEntity();
  RaiseEntityEvent<AnimationStartedEvent>(registry, bare, &animation);  // no EEvents: nothing
  registry.DestroyEntity(bare);
  RaiseEntityEvent<AnimationRemovedEvent>(registry, cursor.GetEntity(), &animation);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"sharer:wave", "object:wave", "cursor removed"}));
}

TEST_F(EntityOwnerTest, BroadcastVisitsTheNewestSubscribedEntityFirst) {
  TFakeObject first(registry, "first");
  TFakeCursor between(registry, "between");
  TFakeObject second(registry, "second");
  BroadcastEntityEvent<PhysicsStepEvent>(registry);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"second step", "first step"}));
}

TEST_F(EntityOwnerTest, ObjectUnderConstructionIsSetForTheGuardsLifetimeAndNests) {
  EXPECT_EQ(GetObjectUnderConstruction(), nullptr);
  TFakeObject outer(registry, "outer");
  TFakeCursor inner(registry, "inner");
  {
    TObjectUnderConstruction building(&outer);
    EXPECT_EQ(GetObjectUnderConstruction(), &outer);
    {
      TObjectUnderConstruction nested(&inner);
      EXPECT_EQ(GetObjectUnderConstruction(), &inner);
    }
    EXPECT_EQ(GetObjectUnderConstruction(), &outer);
  }
  EXPECT_EQ(GetObjectUnderConstruction(), nullptr);
}

}  // namespace
