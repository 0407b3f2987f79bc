// Events reaching the objects that own an entity, and the entity's object map.
#include "ecs/ecomponent.h"
#include "ecs/entity_registry.h"
#include "ecs/object_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Handlers are plain functions that get the receiver and the argument and nothing else, so this
// global is their way to the list of the running test.
std::vector<std::string>* gCalls = nullptr;  // set by the fixture for the handlers below

// The receiver carries its registry so that a handler can destroy the entity from inside a
// dispatch. Setting entity_ here is what ties it to that entity.
class TReceiver : public EComponent {
public:
  TReceiver(TEntityRegistry& registry, EntityId entity, std::string name) : registry_(registry), name_(std::move(name)) {
    entity_ = entity;
  }
  TEntityRegistry& registry_;
  std::string name_;
};

// The argument is cast without a check, so whoever sends an event to this handler must pass a
// std::string or null. With "walk" the button records "button:walk", with null just "button".
void Record(EComponent* receiver, void* argument) {
  auto* self = static_cast<TReceiver*>(receiver);
  gCalls->push_back(self->name_ + (argument ? ":" + *static_cast<std::string*>(argument) : ""));
}
// The receiver lives on the test's stack, so it outlasts the entity it destroys.
void DestroyOwnEntity(EComponent* receiver, void*) {
  auto* self = static_cast<TReceiver*>(receiver);
  gCalls->push_back(self->name_ + " destroys");
  self->registry_.DestroyEntity(self->GetEntity());
}

// A handler belongs to a pair of class id and event id. The ids need not be consecutive, as the
// step from 1 to 6 shows.
constexpr ReceiverClassId kButton = 0, kCharacter = 1, kScene = 6;
constexpr EventTypeId kStarted = 0, kRemoved = 1, kStep = 2;

class EntityEventsTest : public ::testing::Test {
protected:
  EntityEventsTest() { gCalls = &calls; }
  // The pointer is cleared before the members are destroyed, so it does not outlive the list it
  // points to.
  ~EntityEventsTest() override { gCalls = nullptr; }
  TEntityRegistry registry;
  std::vector<std::string> calls;
};

TEST_F(EntityEventsTest, DispatchCallsEachReceiversHandlerNewestFirstAndSkipsMissingOnes) {
  const EntityId e = registry.CreateEntity();
  TReceiver button(registry, e, "button"), character(registry, e, "character"), scene(registry, e, "scene");
  registry.SetUserPointer(kButton, kStarted, Record);
  registry.SetUserPointer(kCharacter, kStarted, DestroyOwnEntity);
  registry.SetUserPointer(kCharacter, kStarted, Record);  // the later one holds
  registry.SetUserPointer(kScene, kStep, Record);
  ASSERT_FALSE(registry.Has<EEvents>(e));
  // Three registrations on one entity must construct EEvents once: the first adds the component,
  // the later two join it.
  int constructed = 0;
  registry.SetConstructionListener<EEvents>([&](EntityId) { ++constructed; });
  ASSERT_TRUE(registry.RegisterEventReceiver(button, kButton));
  ASSERT_TRUE(registry.RegisterEventReceiver(scene, kScene));
  ASSERT_TRUE(registry.RegisterEventReceiver(character, kCharacter));
  EXPECT_EQ(constructed, 1);
  std::string animation = "walk";
  registry.DispatchEvent(kStarted, e, &animation);
  registry.DispatchEvent(kRemoved, e, &animation);  // nobody handles it
  registry.DispatchEvent(kStarted, registry.CreateEntity(), &animation);  // no EEvents
  registry.DispatchEvent(99, e, nullptr);
  // Registered in the order button, scene, character, the receivers are visited backwards. The
  // scene has a handler for kStep but none for kStarted, so it drops out and two calls remain.
  EXPECT_EQ(calls, (std::vector<std::string>{"character:walk", "button:walk"}));
}

TEST_F(EntityEventsTest, BroadcastWalksTheNewestEntityFirstAndSurvivesHandlersThatDestroy) {
  const EntityId a = registry.CreateEntity();
  const EntityId b = registry.CreateEntity();
  const EntityId c = registry.CreateEntity();
  TReceiver ra(registry, a, "a"), rb(registry, b, "b"), rb2(registry, b, "b2"), rc(registry, c, "c");
  registry.SetUserPointer(kButton, kStep, Record);
  registry.SetUserPointer(kScene, kStep, DestroyOwnEntity);
  registry.RegisterEventReceiver(ra, kButton);
  registry.RegisterEventReceiver(rb, kButton);
  registry.RegisterEventReceiver(rb2, kScene);  // goes first on b, and takes b away
  registry.RegisterEventReceiver(rc, kButton);
  registry.BroadcastEvent(kStep);
  // Entity c comes first, then b, where b2 destroys the entity before rb gets its turn; "b" is
  // therefore absent. The walk still goes on to a.
  EXPECT_EQ(calls, (std::vector<std::string>{"c", "b2 destroys", "a"}));
  EXPECT_FALSE(registry.IsAlive(b));
}

TEST_F(EntityEventsTest, ObjectMapKeepsOneObjectPerClassAndGoesWithItsEntity) {
  const EntityId e = registry.CreateEntity();
  TReceiver first(registry, e, "first"), second(registry, e, "second"), other(registry, e, "other");
  EXPECT_EQ(registry.GetComponentObject(e, kScene), nullptr);
  ASSERT_TRUE(registry.SetComponentObject(e, kScene, &first));
  // The same class id again replaces the first object, which is why the count below is 2 and not
  // 3.
  ASSERT_TRUE(registry.SetComponentObject(e, kScene, &second));
  ASSERT_TRUE(registry.SetComponentObject(e, kButton, &other));
  EXPECT_EQ(registry.GetComponentObject(e, kScene), &second);
  EXPECT_EQ(registry.GetComponentObject(e, kButton), &other);
  EXPECT_EQ(registry.GetComponentObject(e, kCharacter), nullptr);
  EXPECT_EQ((*registry.Get<EObjectMapComponent>(e))->Count(), 2);
  registry.DestroyEntity(e);
  EXPECT_EQ(registry.GetComponentObject(e, kScene), nullptr);
  EXPECT_FALSE(registry.SetComponentObject(e, kScene, &first));
  // A destroyed id is refused, and the refused call must not leave a new map behind in the
  // storage.
  EXPECT_EQ(registry.GetStorage<EObjectMapComponent>().Size(), 0u);
}

}  // namespace
