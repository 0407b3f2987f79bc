// Script classes implementing Box2D's callback interfaces, compiled from Orvex: the contact filter
// during the physics system's steps and a query, each called by Box2D, and a body destroyed
// from inside them refused while Box2D walks the world.
#include "ecs/physics_system.h"
#include "tests/script/binding/compiled_program_fixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>


namespace {

constexpr const char* kCallbacks = R"(class Filter : b2ContactFilter {
  static int calls;
  bool ShouldCollide(b2Fixture a, b2Fixture b) {
    calls = calls + 1;
    b2World.Instance.DestroyBody(a.Body);
    return false;
  }
  static int Calls() { return calls; }
}
class Finder : b2QueryCallback {
  static int found;
  bool ReportFixture(b2Fixture fixture) {
    found = found + 1;
    b2World.Instance.DestroyBody(fixture.Body);
    return true;
  }
  static int Found() { return found; }
}
class Physics {
  static void UseFilter() { b2World.Instance.SetContactFilter(new Filter()); }
  static void QueryOrigin() {
    b2AABB box = new b2AABB();
    b2World.Instance.QueryAABB(new Finder(), box);
  }
}
)";

class PhysicsCallbacks : public CompiledProgramFixture {
protected:
  void SetUp() override {
    CompiledProgramFixture::SetUp();
    ASSERT_TRUE(ResetPhysicsSystem());
    ASSERT_TRUE(Compile(kCallbacks, {"Filter", "Finder", "Physics"}));
  }
  void TearDown() override {
    CompiledProgramFixture::TearDown();
    ResetPhysicsSystem();
  }

  b2Body* Box(b2BodyType type, b2Vec2 position, float halfWidth) {
    b2BodyDef definition;
    definition.type = type;
    definition.position = position;
    b2Body* body = GetPhysicsSystem().GetWorld().CreateBody(&definition);
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, 0.5f);
    body->CreateFixture(&shape, 1.0f);
    return body;
  }
};

TEST_F(PhysicsCallbacks, TheScriptsContactFilterDecidesWhileTheWorldSteps) {
  b2World& world = GetPhysicsSystem().GetWorld();
  Box(b2_staticBody, b2Vec2(0.0f, 3.0f), 10.0f);
  b2Body* box = Box(b2_dynamicBody, b2Vec2(0.0f, 0.0f), 0.5f);
  Run("Physics", "UseFilter");
  for (int step = 0; step < 60; ++step) GetPhysicsSystem().StepOnce(EPhysicsSystem::kStep);
  EXPECT_GT(Static("Filter", "Calls"), 0);
  // Nothing collides: the box fell through the ground, and no body went inside the step.
  EXPECT_GT(box->GetPosition().y, 3.5f);
  EXPECT_EQ(world.GetBodyCount(), 2);
  EXPECT_NE(Logged().find("b2World.DestroyBody: the physics world is stepping"), std::string::npos) << Logged();
}

TEST_F(PhysicsCallbacks, AQueryCallsTheScriptForEachFixtureInTheBox) {
  b2World& world = GetPhysicsSystem().GetWorld();
  Box(b2_dynamicBody, b2Vec2(0.0f, 0.0f), 0.5f);
  Box(b2_dynamicBody, b2Vec2(20.0f, 0.0f), 0.5f);
  Run("Physics", "QueryOrigin");
  EXPECT_EQ(Static("Finder", "Found"), 1);
  EXPECT_EQ(world.GetBodyCount(), 2);
  EXPECT_NE(Logged().find("being queried"), std::string::npos) << Logged();
}

}  // namespace
