// Bodies and fixtures from scene objects' components, as Box2D itself reports them.
#include "scene/component_physics.h"
#include "scene/interaction_services.h"
#include "scene/object_body.h"
#include "tests/scene/components/component_fixture.h"
#include "tests/scene/components/quiet_behaviour.h"
#include "tests/support/log_capture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using components::ComponentFixture;

class ComponentPhysicsTest : public ComponentFixture {
public:
  /// The entity of the running scene's object, as the game control finds it; none elsewhere.
  EntityId EntityOf(const TQelObjRef& data) {
    // Without a scene, or for an object the scene does not run, the answer is kNoEntity and not a
    // crash.
    TObject* running = scene ? RunningObject(data.Get()) : nullptr;
    return running ? running->GetEntity() : kNoEntity;
  }

protected:
  /// A scene object with the components given as (type, text), the scene started.
  b2Body* Start(const std::vector<std::pair<int32_t, std::string>>& entries) {
    // Every call adds a new crate and points object at it, so checks after a second Start concern
    // the newest one. The entries are stored in the order given, which lets a test store a shape
    // before its body.
    object = AddObject("Crate");
    for (const auto& [type, text] : entries) AddObjectComponent(object, type, text);
    StartScene();
    return Body(object);
  }
  static std::vector<b2Fixture*> Fixtures(b2Body* body) {
    std::vector<b2Fixture*> out;
    // Box2D puts each new fixture at the head of its list. Inserting at the front turns that
    // round, so index 0 is the fixture made first.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) out.insert(out.begin(), f);
    return out;
  }

  TQuenvalineObject* object = nullptr;
};

TEST_F(ComponentPhysicsTest, BodiesAndShapesAreWhatBox2DReports) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, std::string>> entries;
    std::function<void(b2Body&)> check;
  };
  // Lengths are divided by 50 on their way to Box2D. A box of 100 by 50 becomes 2 by 1, which at
  // density 1 weighs 2. In a chain each pair of numbers is a point and each two neighbouring
  // points make an edge: five numbers give two points and one edge, two numbers give one point and
  // none.
  const std::vector<Case> cases = {
      {"box mass", {{3, "{}"}, {100, "{'b':{'x':0,'y':0,'w':100,'h':50},'d':1}"}},
       [](b2Body& b) { EXPECT_NEAR(b.GetMass(), 2.0f, 1e-5f); }},
      {"box extents", {{3, "{}"}, {100, "{'b':{'x':10,'y':20,'w':100,'h':50}}"}},
       [](b2Body& b) {
         // The centre is the corner plus half the size: 10 + 50 = 60 gives 1.2, and 20 + 25 = 45
         // gives 0.9. Vertex 2 of a Box2D box is the corner with both half sizes positive, so its
         // distance from the centre is the half size, 1.0 by 0.5.
         const auto& box = *static_cast<b2PolygonShape*>(Fixtures(&b).at(0)->GetShape());
         EXPECT_NEAR(box.m_centroid.x, 1.2f, 1e-5f);
         EXPECT_NEAR(box.m_centroid.y, 0.9f, 1e-5f);
         EXPECT_NEAR(box.m_vertices[2].x - box.m_centroid.x, 1.0f, 1e-5f);
         EXPECT_NEAR(box.m_vertices[2].y - box.m_centroid.y, 0.5f, 1e-5f);
         EXPECT_FLOAT_EQ(box.m_radius, b2_polygonRadius);
       }},
      {"odd width halves toward zero", {{3, "{}"}, {100, "{'b':{'x':0,'y':0,'w':5,'h':4}}"}},
       [](b2Body& b) {
         // Half of 5 is cut to 2 before the division, so both the centre and the half width are 2
         // / 50 = 0.04; halving as a float would give 0.05.
         const auto& box = *static_cast<b2PolygonShape*>(Fixtures(&b).at(0)->GetShape());
         EXPECT_NEAR(box.m_centroid.x, 0.04f, 1e-6f);
         EXPECT_NEAR(box.m_vertices[2].x - box.m_centroid.x, 0.04f, 1e-6f);
       }},
      {"circle", {{3, "{}"}, {101, "{'rd':25,'p':{'x':50,'y':0}}"}},
       [](b2Body& b) {
         const auto& circle = *static_cast<b2CircleShape*>(Fixtures(&b).at(0)->GetShape());
         EXPECT_FLOAT_EQ(circle.m_radius, 0.5f);
         EXPECT_FLOAT_EQ(circle.m_p.x, 1.0f);
         EXPECT_FLOAT_EQ(circle.m_p.y, 0.0f);
       }},
      {"edge chain", {{3, "{}"}, {102, "{'p':[0,0,100,0,100,100],'fr':0.5,'s':true}"}},
       [](b2Body& b) {
         const std::vector<b2Fixture*> edges = Fixtures(&b);
         // An ASSERT in a lambda leaves only the lambda, which is enough to keep the index below
         // within range.
         ASSERT_EQ(edges.size(), 2u);
         // The points 0,0 then 100,0 then 100,100 give two edges, and the second runs from 2,0 to
         // 2,2.
         const auto& second = *static_cast<b2EdgeShape*>(edges[1]->GetShape());
         EXPECT_EQ(second.m_vertex1, b2Vec2(2.0f, 0.0f));
         EXPECT_EQ(second.m_vertex2, b2Vec2(2.0f, 2.0f));
         EXPECT_TRUE(second.m_oneSided == false);
         EXPECT_FLOAT_EQ(edges[0]->GetFriction(), 0.5f);
         EXPECT_TRUE(edges[0]->IsSensor());
         // 1 is the category Box2D gives a fixture by default.
         EXPECT_EQ(edges[0]->GetFilterData().categoryBits, 1);
       }},
      {"odd chain ignores the lone x", {{3, "{}"}, {102, "{'p':[0,0,100,0,100]}"}},
       [](b2Body& b) { EXPECT_EQ(Fixtures(&b).size(), 1u); }},
      {"one point makes no edge", {{3, "{}"}, {102, "{'p':[5,5]}"}},
       [](b2Body& b) { EXPECT_EQ(b.GetFixtureList(), nullptr); }},
      {"defaults", {{3, "{'ld':-1}"}, {100, "{'b':{'w':10,'h':10}}"}},
       [](b2Body& b) {
         // Left-out members count as 0 and do not fall back on Box2D's own defaults, which are 1
         // for the gravity scale and 0.2 for friction. The damping of -1 arrives as 0, since Box2D
         // asserts that damping is not negative.
         EXPECT_EQ(b.GetType(), b2_dynamicBody);
         EXPECT_FLOAT_EQ(b.GetGravityScale(), 0.0f);
         EXPECT_FLOAT_EQ(b.GetLinearDamping(), 0.0f);
         EXPECT_FLOAT_EQ(b.GetFixtureList()->GetFriction(), 0.0f);
       }},
      {"static", {{3, "{'st':true,'fr':true,'ad':0.5}"}},
       [](b2Body& b) {
         // In a body's text 'fr' is a flag that fixes the rotation; in a shape's text the same
         // name is the friction.
         EXPECT_EQ(b.GetType(), b2_staticBody);
         EXPECT_TRUE(b.IsFixedRotation());
         EXPECT_FLOAT_EQ(b.GetAngularDamping(), 0.5f);
       }},
      {"start transform", {{100, "{'b':{'w':10,'h':10}}"}, {3, "{}"}, {0, "{'pos':{'x':100,'y':50},'rot':0.5}"}},
       [](b2Body& b) {
         // The position is divided by 50 like every length, 100,50 to 2,1, while the rotation
         // reaches Box2D unchanged, in radians.
         EXPECT_NEAR(b.GetPosition().x, 2.0f, 1e-6f);
         EXPECT_NEAR(b.GetPosition().y, 1.0f, 1e-6f);
         EXPECT_FLOAT_EQ(b.GetAngle(), 0.5f);
         EXPECT_NE(b.GetFixtureList(), nullptr);  // the shape stored first still finds the body
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b2Body* body = Start(c.entries);
    ASSERT_NE(body, nullptr);
    // The link must also lead back from the body to its entity.
    EXPECT_EQ(GetBodyEntity(body), Entity(object));
    c.check(*body);
    scene.reset();
    // Closing the scene must take every body out of the shared world, or the next case would start
    // with leftovers.
    EXPECT_EQ(GetPhysicsSystem().GetWorld().GetBodyCount(), 0);
  }
}

TEST_F(ComponentPhysicsTest, WithGravityScaleOneABodyFallsAsTheFixedStepsGive) {
  b2Body* body = Start({{3, "{'gs':1}"}, {100, "{'b':{'w':100,'h':50},'d':1}"}});
  ASSERT_NE(body, nullptr);
  // Box2D adds gravity to the speed before it moves the body, so step k covers k times g dt^2.
  // Over 49 steps that sums to 49 * 50 / 2 = 1225 times g dt^2.
  const int steps = 49;
  for (int i = 0; i < steps; ++i) GetPhysicsSystem().GetWorld().Step(EPhysicsSystem::kStep, 8, 3);
  // Velocity first, then position: g dt^2 n (n + 1) / 2.
  const float dt = EPhysicsSystem::kStep;
  EXPECT_NEAR(body->GetPosition().y, 9.81f * dt * dt * steps * (steps + 1) / 2.0f, 1e-3f);
}

TEST_F(ComponentPhysicsTest, ShapesWithoutABodyAndBadShapesMakeNothing) {
  // Must exist before the scenes start, as the message is logged while the components are built.
  testsupport::TLogCapture log;
  // Shapes attach to the body of their object, so without an entry of type 3 they make neither a
  // fixture nor a body.
  EXPECT_EQ(Start({{100, "{'b':{'w':10,'h':10}}"}, {101, "{'rd':4}"}}), nullptr);
  EXPECT_EQ(GetPhysicsSystem().GetWorld().GetBodyCount(), 0);
  scene.reset();
  // Box2D would abort weighing a box of no area; the box is left out with a message.
  b2Body* body = Start({{3, "{}"}, {100, "{'b':{'w':1,'h':10},'d':1}"}, {100, "{'b':{'w':-5,'h':10},'d':1}"}});
  ASSERT_NE(body, nullptr);
  // A width of 1 halves to 0 and one of -5 to -2; neither leaves an area. The body itself is kept,
  // just without fixtures.
  EXPECT_EQ(body->GetFixtureList(), nullptr);
  EXPECT_NE(log.Bytes().find("has no area"), std::string::npos);
}

TEST_F(ComponentPhysicsTest, ASecondBodyReplacesTheFirst) {
  // Both bodies have type 3. The second, dynamic one stays, the static one is removed from the
  // world, and the box that follows goes to the one that stayed.
  b2Body* body = Start({{3, "{'st':true}"}, {3, "{}"}, {100, "{'b':{'w':10,'h':10}}"}});
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(GetPhysicsSystem().GetWorld().GetBodyCount(), 1);
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  EXPECT_NE(body->GetFixtureList(), nullptr);
}

/// On its first contact, builds another scene object with a body, as a script may.
struct BuildingBehaviour : TQuietBehaviour {
  explicit BuildingBehaviour(TQuenvalineObject* other) : other(other) {}
  // Box2D reports contacts from inside its step, when the world is locked and takes no new bodies.
  // The check on built keeps later contacts from building the object again.
  void OnContact(void*) override {
    if (!built) built = std::make_unique<TObject>(none, TQelObjRef(other));
  }
  TQuenvalineObject* other;
  // Members are destroyed in reverse order, so this has to stay declared above built.
  const TComponentContext none{GetRegistry()};  // outlives what it builds
  std::unique_ptr<TObject> built;
};

struct BuildingFactory : TBehaviourFactory {
  std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject*, TQuenvalineObject*, EntityId,
                                                                TBehaviourBase) override {
    auto behaviour = std::make_unique<BuildingBehaviour>(other);
    // A plain pointer kept for the test; the behaviour is owned by whoever receives it and the
    // pointer is good only until the scene goes.
    made = behaviour.get();
    return behaviour;
  }
  TQuenvalineObject* other = nullptr;
  BuildingBehaviour* made = nullptr;
};

// The crate reaches from -10 to 10 and the ground from -50 to 50 around the same origin. They
// overlap from the start, so a single step is enough to bring about the contact.
TEST_F(ComponentPhysicsTest, AnObjectBuiltWhileTheWorldStepsGetsNoBody) {
  testsupport::TLogCapture log;
  BuildingFactory factory;
  components.behaviours = &factory;
  TQuenvalineObject* ground = AddObject("Ground");
  AddObjectComponent(ground, 3, "{'st':true}");
  AddObjectComponent(ground, 100, "{'b':{'x':-50,'y':-50,'w':100,'h':100}}");
  // Must be set before Start, because the factory hands it to the behaviour as the scene is built.
  factory.other = Create(sceneData, eObjects, fSceneObjects, "Built");
  AddObjectComponent(factory.other, 3, "{}");
  b2Body* body = Start({{3, "{}"}, {100, "{'b':{'x':-10,'y':-10,'w':20,'h':20},'d':1}"}, {8, "{'sh':'Builder'}"}});
  ASSERT_NE(body, nullptr);
  const int32_t before = GetPhysicsSystem().GetWorld().GetBodyCount();
  GetPhysicsSystem().StepOnce(EPhysicsSystem::kStep);
  ASSERT_NE(factory.made, nullptr);
  ASSERT_NE(factory.made->built, nullptr);
  // The object is still built and has an entity; only its body is left out, with a message in the
  // log.
  EXPECT_FALSE(registry.Has<EPhysicsBody>(factory.made->built->GetEntity()));
  EXPECT_EQ(GetPhysicsSystem().GetWorld().GetBodyCount(), before);
  EXPECT_NE(log.Bytes().find("cannot be made while the world steps"), std::string::npos);
  // The built object goes before the behaviour that owns it, and the scene before the factory and
  // the log capture. Left to the fixture's destructor, the scene would outlive these locals.
  factory.made->built.reset();
  scene.reset();
}

/// Finds the entities of the running scene's objects, as the game control does.
struct SceneObjectHost : TInteractionHost {
  // Only FindEntityForObject gives a real answer, through the test's EntityOf; the rest answer
  // with nothing, as finding a body does not need them.
  explicit SceneObjectHost(ComponentPhysicsTest& test) : test(test) {}
  TQuenvalineObject* GetGameObject() override { return nullptr; }
  TGScene* GetCurrentScene() override { return nullptr; }
  TGCharacter* GetCurrentCharacter() override { return nullptr; }
  std::vector<TGInterface*> GetRunningInterfaces() override { return {}; }
  void SetTempItemCursor(const TQelObjRef&) override {}
  void ClearTempCursor() override {}
  TPoint GetCursorPosition() override { return TPoint(); }
  EntityId FindEntityAtCursor() override { return kNoEntity; }
  EntityId FindEntityForObject(const TQelObjRef& object) override { return test.EntityOf(object); }
  bool CallActionTextHook(const TString&, const TPoint&, TString&) override { return false; }
  void NotifyBehaviours(EntityId, const TBehaviourMouseEvent&) override {}
  ComponentPhysicsTest& test;
};

TEST_F(ComponentPhysicsTest, ScriptsFindTheBodyOfARunningObjectOnly) {
  SceneObjectHost host(*this);
  TQuenvalineObject* plain = AddObject("Plain");
  // A second scene that exists as data but is not started. Its object has a body entry, yet no
  // body may be found for it.
  TQuenvalineObject* elsewhere = Create(db.GetGameObject(), eScenes, fGameSceneLinks, "Cellar");
  TQuenvalineObject* away = Create(elsewhere, eObjects, fSceneObjects, "Away");
  AddObjectComponent(away, 3, "{}");
  b2Body* body = Start({{3, "{}"}});
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(GetObjectBody(&host, TQelObjRef(object)), body);
  // This object runs but has no body, while the next one has a body entry but does not run. Both,
  // like a null reference, must give null.
  EXPECT_EQ(GetObjectBody(&host, TQelObjRef(plain)), nullptr);
  EXPECT_EQ(GetObjectBody(&host, TQelObjRef(away)), nullptr);
  EXPECT_EQ(GetObjectBody(&host, TQelObjRef()), nullptr);
}

}  // namespace
