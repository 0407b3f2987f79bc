// The destroy listeners of the entity systems: components release what they own once, also
// when a listener destroys entities itself, and bodies leave the world with their entity.
#include "ecs/entity_systems.h"

#include "ecs/ecomponent.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/physics_system.h"
#include "ecs/render_components.h"
#include "tests/ecs/update_fakes.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ecstest::Fake;

// Entities with real Box2D bodies and fake owners that record each release by name, object and
// value. The registry is declared first because the physics system and the fakes keep or use
// references into it, so it is built before them and destroyed after them.
class EntitySystemsTest : public ::testing::Test {
protected:
  // Runs after all members are built, so the listeners are in place before a test adds its first
  // component.
  EntitySystemsTest() { InitEntitySystems(registry, physics); }

  /// A dynamic 1 m box of a new entity with its component.
  EntityId WithBody(b2Vec2 position, b2BodyType type = b2_dynamicBody) {
    const EntityId entity = registry.CreateEntity();
    b2BodyDef def;
    def.type = type;
    def.position = position;
    b2Body* body = physics.GetWorld().CreateBody(&def);
    b2PolygonShape box;
    // Box2D takes half the width and height.
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    // The link goes both ways: the body carries its entity, and the component below carries the
    // body.
    SetBodyEntity(body, entity);
    registry.Emplace<EPhysicsBody>(entity, EPhysicsBody{body});
    return entity;
  }

  TEntityRegistry registry;
  EPhysicsSystem physics{registry};
  ecstest::TFakeOwners owners{registry.GetServices()};
  // Their addresses tell the fake objects apart in the recorded calls; the numbers themselves are
  // not used.
  int text = 0, particles = 0, animation = 0, movie = 0;
};

// One entity has every owning component filled, another has them all empty. The empty one must go
// without a single call to an owner, the filled one with exactly one call for each thing released
// through them.
TEST_F(EntitySystemsTest, EachComponentReleasesWhatItOwnsOnceWhenItsEntityGoes) {
  const EntityId e = WithBody({0.0f, 0.0f});
  registry.Emplace<RText>(e, RText{Fake<TGText>(text)});
  registry.Emplace<RParticles>(e, RParticles{Fake<TParticles>(particles)});
  registry.Emplace<RSnoop>(e, RSnoop{0.0f, 0, 0, Fake<TGAnimation>(animation)});
  registry.Emplace<RMovie>(e, RMovie{Fake<TMovie>(movie)});
  registry.Emplace<RParticlesLuaIndex>(e, RParticlesLuaIndex{17});
  // Holds its polygons in a unique_ptr, so it adds no recorded call; the five expected below come
  // from the other components.
  registry.Emplace<EInteractionArea>(e, EInteractionArea{std::make_unique<TPolygonList>(), TRect()});
  // Nothing to release: none of these is called for.
  const EntityId empty = registry.CreateEntity();
  registry.Emplace<RText>(empty);
  registry.Emplace<RParticles>(empty);
  registry.Emplace<RSnoop>(empty);
  registry.Emplace<RMovie>(empty);
  registry.Emplace<RParticlesLuaIndex>(empty);
  registry.Emplace<EInteractionArea>(empty);
  ASSERT_EQ(physics.GetWorld().GetBodyCount(), 1);

  registry.DestroyEntity(empty);
  EXPECT_TRUE(owners.calls.empty());
  registry.DestroyEntity(e);
  EXPECT_EQ(owners.Count("detach", &text), 1);
  EXPECT_EQ(owners.Count("free particles", &particles), 1);
  EXPECT_EQ(owners.Count("remove owner", &animation), 1);
  EXPECT_EQ(owners.Count("release movie", &movie), 1);
  EXPECT_EQ(owners.Count("release handle"), 1);
  // The total rules out any further call under another name or for another object.
  EXPECT_EQ(owners.calls.size(), 5u);
  // Text and animation are told which entity leaves them, while the Lua index is released by its
  // own number.
  for (const auto& call : owners.calls) {
    if (call.name == "detach" || call.name == "remove owner") {
      EXPECT_EQ(call.value, static_cast<int64_t>(e));
    } else if (call.name == "release handle") {
      EXPECT_EQ(call.value, 17);
    }
  }
  EXPECT_EQ(physics.GetWorld().GetBodyCount(), 0);
}

// Removing a component by hand runs the same release as destroying its entity. The later destroy
// then handles just what is left.
TEST_F(EntitySystemsTest, RemovingOneComponentReleasesOnlyIt) {
  const EntityId e = WithBody({0.0f, 0.0f});
  registry.Emplace<RParticles>(e, RParticles{Fake<TParticles>(particles)});
  registry.Emplace<RMovie>(e, RMovie{Fake<TMovie>(movie)});
  registry.Remove<RMovie>(e);
  registry.Remove<EPhysicsBody>(e);
  EXPECT_EQ(owners.Count("release movie", &movie), 1);
  // The body is gone too, but it is taken from the Box2D world and not through a recorded owner.
  EXPECT_EQ(owners.calls.size(), 1u);
  EXPECT_EQ(physics.GetWorld().GetBodyCount(), 0);
  registry.DestroyEntity(e);
  EXPECT_EQ(owners.Count("free particles", &particles), 1);
  EXPECT_EQ(owners.Count("release movie"), 1);
}

// Destroys entities from inside a destroy listener. The inner call names the entity already being
// destroyed and a second one, and neither the inner nor the outer run may release anything twice.
TEST_F(EntitySystemsTest, AListenerThatDestroysEntitiesItselfReleasesEachOnce) {
  int otherParticles = 0;
  const EntityId e = WithBody({0.0f, 0.0f});
  registry.Emplace<RSnoop>(e, RSnoop{0.0f, 0, 0, Fake<TGAnimation>(animation)});
  registry.Emplace<RParticles>(e, RParticles{Fake<TParticles>(particles)});
  const EntityId other = WithBody({5.0f, 0.0f});
  registry.Emplace<RParticles>(other, RParticles{Fake<TParticles>(otherParticles)});
  // The object whose snoop animation loses its last owner goes, and takes another one along.
  owners.onRemoveOwner = [&](EntityId entity) {
    registry.DestroyEntity(entity);
    registry.DestroyEntity(other);
  };
  registry.DestroyEntity(e);
  EXPECT_EQ(owners.Count("remove owner"), 1);
  EXPECT_EQ(owners.Count("free particles", &particles), 1);
  EXPECT_EQ(owners.Count("free particles", &otherParticles), 1);
  EXPECT_FALSE(registry.IsAlive(e));
  EXPECT_FALSE(registry.IsAlive(other));
  EXPECT_EQ(physics.GetWorld().GetBodyCount(), 0);
  EXPECT_EQ(registry.AliveCount(), 0u);
}

// Here the inner destroy starts at the parent, whose subtree contains the child already on its way
// out.
TEST_F(EntitySystemsTest, AChildWhoseListenerDestroysItsParentStillGoesOnce) {
  const EntityId parent = registry.CreateEntity();
  registry.SetCurrentParent(parent);
  const EntityId child = registry.CreateEntity();
  registry.SetCurrentParent(kNoEntity);
  registry.Emplace<RSnoop>(child, RSnoop{0.0f, 0, 0, Fake<TGAnimation>(animation)});
  registry.Emplace<RParticles>(parent, RParticles{Fake<TParticles>(particles)});
  owners.onRemoveOwner = [&](EntityId) { registry.DestroyEntity(parent); };
  registry.DestroyEntity(child);
  EXPECT_EQ(owners.Count("remove owner"), 1);
  EXPECT_EQ(owners.Count("free particles", &particles), 1);
  EXPECT_EQ(registry.AliveCount(), 0u);
  // Both indices are free again, and a new tree over them links cleanly.
  const EntityId a = registry.CreateEntity();
  registry.SetCurrentParent(a);
  const EntityId b = registry.CreateEntity();
  registry.SetCurrentParent(kNoEntity);
  EXPECT_EQ(registry.GetChildren(a), (std::vector<EntityId>{b}));
  EXPECT_TRUE(registry.GetChildren(b).empty());
}

// Joins the two registrations in the test below: the callback is set for this class, and the
// object is registered as a receiver of it.
constexpr ReceiverClassId kObjectClass = 5;

// An object that destroys its own entity when it is hit, and counts the hits to show that no
// second one arrives.
class THitObject : public EComponent {
public:
  THitObject(TEntityRegistry& registry, EntityId entity) : registry_(registry) { entity_ = entity; }
  // Receives the base pointer, and the cast holds because the test registers no other type under
  // kObjectClass.
  static void OnContact(EComponent* receiver, void*) {
    auto* self = static_cast<THitObject*>(receiver);
    ++self->contacts;
    self->registry_.DestroyEntity(self->GetEntity());
  }
  TEntityRegistry& registry_;
  int contacts = 0;
};

// Box2D forbids destroying a body while its world is stepping, so the body of an entity destroyed
// on contact has to go once the step is over.
TEST_F(EntitySystemsTest, AnObjectThatGoesWhenHitTakesItsBodyOutAfterTheStep) {
  // Gravity points towards larger y, so the ground at 2 lies below the box at 0, with a gap of 1 m
  // between their edges.
  WithBody({0.0f, 2.0f}, b2_staticBody);
  const EntityId falling = WithBody({0.0f, 0.0f});
  THitObject object(registry, falling);
  registry.SetUserPointer(kObjectClass, static_cast<EventTypeId>(EntityEventId<ContactBeginEvent>()), THitObject::OnContact);
  registry.RegisterEventReceiver(object, kObjectClass);
  // At most 2 seconds of simulated time, so a contact that fails to come ends in a failed check
  // and not in an endless loop.
  for (int frame = 0; frame < 100 && registry.IsAlive(falling); ++frame) physics.Step(0.02f);
  EXPECT_FALSE(registry.IsAlive(falling));
  EXPECT_EQ(object.contacts, 1);
  EXPECT_EQ(physics.GetWorld().GetBodyCount(), 1);
  physics.Step(0.1f);  // the ground alone goes on
  EXPECT_EQ(object.contacts, 1);
}

}  // namespace
