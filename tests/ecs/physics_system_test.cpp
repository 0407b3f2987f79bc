// The fixed-step physics world: step accounting, the blend written back into the objects,
// and contacts and steps reaching the objects that own the bodies.
#include "ecs/physics_system.h"

#include "data/game/game_fields.h"
#include "ecs/ecomponent.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "tests/data/game_fixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr ReceiverClassId kObjectClass = 5;

class TBodyOwner : public EComponent {
public:
  // The test owns these components rather than having the registry create them, so the entity is
  // set by hand here.
  explicit TBodyOwner(EntityId entity) { entity_ = entity; }
  std::function<void(EventTypeId, void*)> onEvent;
};

// A handler is given no event id, so each instantiation puts back the id of its own Event and one
// onEvent can tell steps from contacts. The cast holds because only TBodyOwner objects are
// registered under kObjectClass.
template <class Event>
void Forward(EComponent* receiver, void* argument) {
  auto* owner = static_cast<TBodyOwner*>(receiver);
  if (owner->onEvent) owner->onEvent(static_cast<EventTypeId>(EntityEventId<Event>()), argument);
}

class PhysicsSystemTest : public ::testing::Test {
protected:
  PhysicsSystemTest() {
    registry.SetUserPointer(kObjectClass, static_cast<EventTypeId>(EntityEventId<PhysicsStepEvent>()), Forward<PhysicsStepEvent>);
    registry.SetUserPointer(kObjectClass, static_cast<EventTypeId>(EntityEventId<ContactBeginEvent>()), Forward<ContactBeginEvent>);
    registry.SetUserPointer(kObjectClass, static_cast<EventTypeId>(EntityEventId<ContactEndEvent>()), Forward<ContactEndEvent>);
  }

  /// A box body (size in pixels) of an entity with its component and, when given, a data object.
  b2Body* AddBody(b2BodyType type, b2Vec2 position, float widthPx, float heightPx, TQuenvalineObject* object = nullptr) {
    const EntityId entity = registry.CreateEntity();
    b2BodyDef def;
    def.type = type;
    def.position = position;
    b2Body* body = physics.GetWorld().CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half sizes in metres. At 50 pixels per metre a width of 100 px becomes 100 /
    // 2 / 50 = 1, a box 2 m wide.
    box.SetAsBox(widthPx / 2 / EPhysicsSystem::kPixelsPerMetre, heightPx / 2 / EPhysicsSystem::kPixelsPerMetre);
    body->CreateFixture(&box, 1.0f);
    // The link from body back to entity is what GetBodyEntity reads, and the tests use it to name
    // the receivers of contacts.
    SetBodyEntity(body, entity);
    // Current and previous position start equal, and both angles at 0, so a blend before any
    // movement gives the start position.
    registry.Emplace<EPhysicsBody>(entity, EPhysicsBody{body, position.x, position.y, position.x, position.y, 0, 0});
    // The component is only a pointer; the object stays with the fixture that created it. A body
    // without one is still simulated.
    if (object) registry.Emplace<TQuenvalineObject*>(entity, object);
    return body;
  }
  TBodyOwner& Receive(EntityId entity) {
    // Each owner has its own allocation, so its address, and the reference returned here, stay
    // valid when the vector grows.
    owners.push_back(std::make_unique<TBodyOwner>(entity));
    registry.RegisterEventReceiver(*owners.back(), kObjectClass);
    return *owners.back();
  }
  TPoint Offset(TQuenvalineObject* object) const { return object->GetPoint(fObjectOffset); }

  TEntityRegistry registry;
  // Built from the registry, so it has to be declared after it; members are destroyed in reverse,
  // which also lets the physics go first.
  EPhysicsSystem physics{registry};
  gametest::TGameFixture db;
  std::vector<std::unique_ptr<TBodyOwner>> owners;
};

TEST_F(PhysicsSystemTest, FramesRunWholeStepsAtMostFiveAndKeepTheRest) {
  struct Case {
    float frame;
    int steps;
    float accumulator;
    float fraction;
  };
  // A step is 0.02 s. A frame of 0.05 s runs two and keeps 0.01 s, which is the fraction 0.01 /
  // 0.02 = 0.5; a frame of 0.01 s runs none but keeps the same rest.
  const Case cases[] = {
      {0.05f, 2, 0.01f, 0.5f},
      {0.01f, 0, 0.01f, 0.5f},
      {0.3f, 5, 0.0f, 0.0f},  // fifteen whole steps: ten are dropped with their time
      {0.0f, 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // Each case gets its own registry and world, as time left over from the case before would
    // change the step count.
    TEntityRegistry own;
    EPhysicsSystem fresh(own);
    TBodyOwner owner(own.CreateEntity());
    int steps = 0;
    owner.onEvent = [&](EventTypeId, void* argument) {
      EXPECT_EQ(argument, nullptr);
      ++steps;
    };
    own.SetUserPointer(kObjectClass, static_cast<EventTypeId>(EntityEventId<PhysicsStepEvent>()), Forward<PhysicsStepEvent>);
    own.RegisterEventReceiver(owner, kObjectClass);
    fresh.Step(c.frame);
    EXPECT_EQ(steps, c.steps);
    EXPECT_NEAR(fresh.GetAccumulator(), c.accumulator, 1e-6);
    EXPECT_NEAR(fresh.GetStepFraction(), c.fraction, 1e-5);
  }
}

TEST_F(PhysicsSystemTest, AFallingBodyIsWrittenBackAsItsOffsetInPixels) {
  TQuenvalineObject* object = db.Create(eObjects);
  b2Body* body = AddBody(b2_dynamicBody, {2.0f, 0.0f}, 100, 50, object);
  EXPECT_FLOAT_EQ(body->GetMass(), 2.0f);  // 2 m x 1 m at density 1
  for (int frame = 0; frame < 50; ++frame) physics.Step(0.02f);
  // Each frame ends on a whole step, so the blend shows the state before the last one: 49
  // steps of 20 ms under 9.81 m/s2, velocity first, g dt^2 n(n+1)/2 = 4.806 m.
  const TPoint offset = Offset(object);
  EXPECT_EQ(offset.x, 100);
  EXPECT_NEAR(offset.y, 240, 1);
  // The body itself is one step ahead of the object: 0.003924 * 50 * 51 / 2 = 5.003 m, or 250 px,
  // against 240 px in the blend.
  EXPECT_NEAR(body->GetPosition().y * EPhysicsSystem::kPixelsPerMetre, 250, 1);
  EXPECT_FLOAT_EQ(object->GetFloat(fObjectRotation), 0.0f);
}

TEST_F(PhysicsSystemTest, TheBlendStandsBetweenTheLastTwoStepsByTheTimeLeftOver) {
  TQuenvalineObject* object = db.Create(eObjects);
  // Gravity does not act on a kinematic body, so its positions follow from the velocities alone.
  b2Body* body = AddBody(b2_kinematicBody, {0.0f, 0.0f}, 10, 10, object);
  body->SetLinearVelocity({10.0f, 0.0f});
  body->SetAngularVelocity(5.0f);
  physics.Step(0.05f);  // steps to 0.2 and 0.4 m, half a step left
  const EPhysicsBody& state = *registry.Get<EPhysicsBody>(GetBodyEntity(body));
  EXPECT_NEAR(state.previousX, 0.2f, 1e-4);
  // x holds the blend, not the body's own 0.4 m: halfway from 0.2 to 0.4 is 0.3 m, or 15 px. The
  // angle gains 5 * 0.02 = 0.1 a step, so halfway from 0.1 to 0.2 gives 0.15.
  EXPECT_NEAR(state.x, 0.3f, 1e-4);
  EXPECT_NEAR(Offset(object).x, 15, 1);
  EXPECT_NEAR(object->GetFloat(fObjectRotation), 0.15f, 1e-4);
  // Without a step the blend moves on between the same two states.
  physics.Step(0.004f);
  // The rest is now 0.01 + 0.004 = 0.014 s, a fraction of 0.7, so x = 0.2 + 0.7 * 0.2 = 0.34.
  EXPECT_NEAR(registry.Get<EPhysicsBody>(GetBodyEntity(body))->x, 0.34f, 1e-4);
}

TEST_F(PhysicsSystemTest, OnlyMovingBodiesWithTheirOwnComponentAreWritten) {
  TQuenvalineObject* still = db.Create(eObjects);
  TQuenvalineObject* ground = db.Create(eObjects);
  // A marker that differs from the static body's place, which would be (200, 200) in pixels, so a
  // write to it would show.
  ground->SetPoint(fObjectOffset, TPoint(7, 7), smAlways);
  // It has no velocity, yet it is written: what counts is that the body is not static.
  AddBody(b2_kinematicBody, {2.5f, -1.01f}, 10, 10, still);
  AddBody(b2_staticBody, {4.0f, 4.0f}, 10, 10, ground);
  // A moving body that names an entity without a component, as a script may make one.
  b2BodyDef stray;
  stray.type = b2_dynamicBody;
  SetBodyEntity(physics.GetWorld().CreateBody(&stray), registry.CreateEntity());
  physics.Step(0.02f);
  EXPECT_EQ(Offset(still), TPoint(125, -50));  // -50.5 truncated toward zero
  EXPECT_EQ(Offset(ground), TPoint(7, 7));
}

TEST_F(PhysicsSystemTest, ContactsReachFixtureAsEntityFirstAndAnEndingBodyReachesOnlyTheOther) {
  // Positive y points down. The ground's top edge is at 2 - 0.5 = 1.5 m, just where the box's
  // lower edge starts, so contact comes early in the loop below.
  b2Body* ground = AddBody(b2_staticBody, {0.0f, 2.0f}, 500, 50);
  b2Body* box = AddBody(b2_dynamicBody, {0.0f, 1.0f}, 50, 50);
  struct Seen {
    EntityId entity;
    EventTypeId kind;
    b2Contact* contact;
  };
  std::vector<Seen> seen;
  for (b2Body* body : {ground, box}) {
    const EntityId entity = GetBodyEntity(body);
    Receive(entity).onEvent = [&seen, entity](EventTypeId kind, void* argument) {
      // Step events arrive in every step and would end the waiting loop at once, so only contacts
      // are kept.
      if (kind != EntityEventId<PhysicsStepEvent>()) seen.push_back({entity, kind, static_cast<b2Contact*>(argument)});
    };
  }
  for (int frame = 0; frame < 50 && seen.empty(); ++frame) physics.Step(0.02f);
  ASSERT_EQ(seen.size(), 2u);
  b2Contact* contact = seen[0].contact;
  EXPECT_EQ(seen[0].kind, EntityEventId<ContactBeginEvent>());
  // Box2D decides which fixture is A, so the expected order is read from the contact instead of
  // assuming ground or box first.
  EXPECT_EQ(seen[0].entity, GetBodyEntity(contact->GetFixtureA()->GetBody()));
  EXPECT_EQ(seen[1].entity, GetBodyEntity(contact->GetFixtureB()->GetBody()));
  EXPECT_EQ(seen[1].contact, contact);

  seen.clear();
  const EntityId groundEntity = GetBodyEntity(ground);
  // Removing the box ends its contact with the ground. The box's receiver is still registered, so
  // the single event seen shows that the body being destroyed is passed over.
  physics.DestroyBody(box);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, EntityEventId<ContactEndEvent>());
  EXPECT_EQ(seen[0].entity, groundEntity);
  EXPECT_EQ(physics.GetWorld().GetBodyCount(), 1);
}

TEST_F(PhysicsSystemTest, AHandlerThatDestroysBodiesDuringTheStepTakesThemOutAfterIt) {
  AddBody(b2_staticBody, {0.0f, 2.0f}, 500, 50);
  b2Body* box = AddBody(b2_dynamicBody, {0.0f, 1.0f}, 50, 50);
  // Far enough to the side never to touch the box, so this body is removed while it takes no part
  // in the contact.
  b2Body* other = AddBody(b2_dynamicBody, {5.0f, 0.0f}, 50, 50);
  const EntityId boxEntity = GetBodyEntity(box);
  int stepsAfter = 0;
  bool hit = false;
  Receive(boxEntity).onEvent = [&](EventTypeId kind, void*) {
    if (kind == EntityEventId<PhysicsStepEvent>()) {
      if (hit) ++stepsAfter;
      return;
    }
    // Both bodies are handed over at the first contact; acting on a second one would pass the same
    // pointers to DestroyBody again.
    if (hit) return;
    hit = true;
    // As an object does when it is hit: it goes, with its body and another one.
    EXPECT_TRUE(physics.GetWorld().IsLocked());
    EXPECT_FALSE(physics.Reset());  // the world is in use
    // Box2D does not allow bodies to be destroyed while its world is locked, so these calls can
    // only take effect once the step is over. The body count after the loop shows that they have
    // by the time Step returns.
    physics.DestroyBody(box);
    physics.DestroyBody(other);
    // The entity goes while its own handler is running. The owner and its onEvent belong to the
    // fixture, so the running function stays alive.
    registry.DestroyEntity(boxEntity);
  };
  for (int frame = 0; frame < 50 && !hit; ++frame) physics.Step(0.02f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(physics.GetWorld().GetBodyCount(), 1);
  // Five more steps, none of which may reach the destroyed entity.
  physics.Step(0.1f);
  EXPECT_EQ(stepsAfter, 0);
}

}  // namespace
