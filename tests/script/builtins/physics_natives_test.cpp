// The physics wrappers as scripts call them, through the descriptor table's routine words, on
// the physics system's world: against Box2D called directly, and with bad references.
#include "base/script_guard.h"
#include "ecs/physics_system.h"
#include "script/builtins/native_descriptors.h"
#include "script/builtins/physics_records.h"
#include "tests/support/log_capture.h"

#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <string>

namespace {

// Returns a reference, so an unknown name records a failure and gives the first type of the table
// instead.
const NativeTypeRecord& TypeNamed(const std::string& name) {
  for (const NativeTypeRecord& type : NativeTypeTable())
    if (name == type.name) return type;
  ADD_FAILURE() << name;
  return NativeTypeTable().front();
}

/// The routine of the method, its form-th overload; null when there is none.
template <typename TFunction>
TFunction* Method(const std::string& type, const std::string& name, int form = 0) {
  // The && keeps the countdown to records whose name matches. With form 1 and "Init", the first
  // Init compares 1 and lowers it to 0, and the second compares 0 and is returned. The cast is
  // unchecked, so TFunction has to spell the routine's real signature, including a result passed
  // as a leading pointer.
  for (const NativeMethodRecord* method = TypeNamed(type).methods; method && method->name; ++method)
    if (name == method->name && form-- == 0) return reinterpret_cast<TFunction*>(method->routine);
  ADD_FAILURE() << type << "." << name;
  return nullptr;
}

// As Method, for a property's getter or setter. TFunction differs between the two: a vector is
// read through a pointer to the result, which comes before the object, and written from a pointer
// after it.
template <typename TFunction>
TFunction* Property(const std::string& type, const std::string& name, bool setter = false) {
  for (const NativePropertyRecord* property = TypeNamed(type).properties; property && property->name; ++property)
    if (name == property->name) return reinterpret_cast<TFunction*>(setter ? property->setter : property->getter);
  ADD_FAILURE() << type << "." << name;
  return nullptr;
}

// Fixture that works on the one world of the physics system, reaching it only through the table's
// routines where a script would. The system and the script guard are reset before and after each
// test, so neither bodies nor a failed call carry over.
class PhysicsNatives : public ::testing::Test {
protected:
  void SetUp() override {
    ResetScriptGuard();
    ASSERT_TRUE(ResetPhysicsSystem());
    // Asked for after the reset, so that the pointer is to the world this test will use.
    world = Property<b2World*()>("b2World", "Instance")();
  }
  void TearDown() override {
    ResetPhysicsSystem();
    ResetScriptGuard();
  }

  /// A box body made as a script makes it: the definitions' Init, then CreateBody and CreateFixture.
  b2Body* ScriptBox(int32_t type, b2Vec2 position, float halfWidth, float halfHeight, float density) {
    ScriptBodyDef body;
    // Init has to come first: it gives the defaults for the fields that are not set below.
    Method<void(ScriptBodyDef*)>("b2BodyDef", "Init")(&body);
    body.type = type;
    body.position = position;
    b2Body* made = Method<b2Body*(b2World*, const ScriptBodyDef*)>("b2World", "CreateBody")(world, &body);
    // The shape is kept by the fixture class, in a list because a list never moves its elements: a
    // pointer to an earlier shape stays good as more boxes are made.
    shapes_.emplace_back();
    // Takes half sizes, so 10 and 0.5 make a box 20 wide and 1 high.
    shapes_.back().SetAsBox(halfWidth, halfHeight);
    ScriptFixtureDef fixture;
    Method<void(ScriptFixtureDef*)>("b2FixtureDef", "Init")(&fixture);
    fixture.shape = &shapes_.back();
    fixture.density = density;
    Method<void(b2Body*, const ScriptFixtureDef*)>("b2Body", "CreateFixture")(made, &fixture);
    return made;
  }

  /// Runs the call under the guard; the message it failed with, empty when it returned.
  template <typename TCall>
  std::string Failure(TCall&& call) {
    // The capture starts just before the call, so the text returned is from this call alone. A
    // call that returns gives an empty text even if it logged something.
    testsupport::TLogCapture log;
    if (GuardedCall(call)) return "";
    return log.Bytes();
  }

  b2World* world = nullptr;
  std::list<b2PolygonShape> shapes_;
};

// Starts from -1, -1, so a getter that wrote nothing could not be taken for one that gave a zero
// vector.
b2Vec2 VectorOf(void (*getter)(b2Vec2*, b2Body*), b2Body* body) {
  b2Vec2 value(-1.0f, -1.0f);
  getter(&value, body);
  return value;
}

// Stricter than ==: 0.0 and -0.0 count as different, and a NaN equals itself when the bits agree.
// It works because a b2Vec2 is two floats with no padding.
bool SameBits(b2Vec2 a, b2Vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Runs the same scene twice, once through the wrappers and once on a world of its own. Exact
// equality holds only if both get the same gravity, bodies, order of creation and steps, so any
// default the script definitions set differently would show up here.
TEST_F(PhysicsNatives, ABoxFallingOnAGroundEndsBitForBitAsBox2DCalledDirectly) {
  b2Body* ground = ScriptBox(b2_staticBody, b2Vec2(0.0f, 10.0f), 10.0f, 0.5f, 0.0f);
  b2Body* box = ScriptBox(b2_dynamicBody, b2Vec2(0.3f, 2.0f), 0.5f, 0.5f, 1.0f);
  ASSERT_TRUE(ground && box);

  // Gravity points along positive y, so larger y is lower: the ground at 10 lies beneath the box
  // at 2.
  b2World direct(b2Vec2(0.0f, 9.81f));
  direct.SetAutoClearForces(false);
  b2BodyDef groundDef;
  groundDef.position.Set(0.0f, 10.0f);
  b2PolygonShape groundShape;
  groundShape.SetAsBox(10.0f, 0.5f);
  direct.CreateBody(&groundDef)->CreateFixture(&groundShape, 0.0f);
  b2BodyDef boxDef;
  boxDef.type = b2_dynamicBody;
  boxDef.position.Set(0.3f, 2.0f);
  b2Body* directBox = direct.CreateBody(&boxDef);
  b2PolygonShape boxShape;
  boxShape.SetAsBox(0.5f, 0.5f);
  b2FixtureDef boxFixture;
  boxFixture.shape = &boxShape;
  boxFixture.density = 1.0f;
  directBox->CreateFixture(&boxFixture);

  // Sixty steps of 1/60 make one second. Each step adds speed before it moves the body, so the
  // fall is 9.81 / 3600 * (60 * 61 / 2), about 4.99, against 4.905 by the formula; the tolerance
  // of 0.2 below covers that. The box ends near 7, with the ground's top at 9.5.
  for (int step = 0; step < 60; ++step) {
    world->Step(1.0f / 60.0f, 8, 3);
    direct.Step(1.0f / 60.0f, 8, 3);
  }
  auto position = Property<void(b2Vec2*, b2Body*)>("b2Body", "Position");
  auto velocity = Property<void(b2Vec2*, b2Body*)>("b2Body", "LinearVelocity");
  auto angle = Property<float(b2Body*)>("b2Body", "Angle");
  EXPECT_TRUE(SameBits(VectorOf(position, box), directBox->GetPosition()));
  EXPECT_TRUE(SameBits(VectorOf(velocity, box), directBox->GetLinearVelocity()));
  // Held in variables because the comparison is of bytes and needs their addresses.
  const float scripted = angle(box), expected = directBox->GetAngle();
  EXPECT_EQ(std::memcmp(&scripted, &expected, sizeof scripted), 0);
  // A second of falling: about half of g's 9.81 m, short of the ground.
  EXPECT_NEAR(VectorOf(position, box).y, 2.0f + 0.5f * 9.81f, 0.2f);
  EXPECT_EQ(Property<int32_t(b2World*)>("b2World", "BodyCount")(world), 2);
}

// Takes one body through sleep and waking. The order matters, since each check starts from the
// state the one before left.
TEST_F(PhysicsNatives, ForcesVelocityAndSleepFollowBox2D) {
  b2Body* box = ScriptBox(b2_dynamicBody, b2Vec2(0.0f, 0.0f), 0.5f, 0.5f, 1.0f);
  auto setAwake = Property<void(b2Body*, bool)>("b2Body", "Awake", true);
  auto awake = Property<bool(b2Body*)>("b2Body", "Awake");
  auto setVelocity = Property<void(b2Body*, const b2Vec2*)>("b2Body", "LinearVelocity", true);
  auto velocity = Property<void(b2Vec2*, b2Body*)>("b2Body", "LinearVelocity");
  auto applyForce = Method<void(b2Body*, const b2Vec2*, const b2Vec2*, bool)>("b2Body", "ApplyForce");
  const b2Vec2 zero(0.0f, 0.0f), push(5.0f, 0.0f), centre(0.0f, 0.0f);

  // Awake false clears the velocities and forces.
  setVelocity(box, &push);
  // Applied through Box2D directly, to give the body a torque as well as a velocity for the sleep
  // to clear.
  box->ApplyTorque(3.0f, true);
  setAwake(box, false);
  EXPECT_FALSE(awake(box));
  EXPECT_TRUE(SameBits(VectorOf(velocity, box), zero));
  EXPECT_EQ(box->GetAngularVelocity(), 0.0f);
  // A force with wake false leaves a sleeping body asleep and unchanged.
  applyForce(box, &push, &centre, false);
  // Forces only act during a step, so without one the unchanged velocity would prove nothing.
  world->Step(1.0f / 60.0f, 8, 3);
  EXPECT_FALSE(awake(box));
  EXPECT_TRUE(SameBits(VectorOf(velocity, box), zero));
  // A zero velocity does not wake it; a non-zero one does; a waking force moves it.
  setVelocity(box, &zero);
  EXPECT_FALSE(awake(box));
  setVelocity(box, &push);
  EXPECT_TRUE(awake(box));
  // Put back to sleep, so that the force below is what wakes it and not the velocity just set.
  setAwake(box, false);
  applyForce(box, &push, &centre, true);
  EXPECT_TRUE(awake(box));
}

TEST_F(PhysicsNatives, ValueInitsAndBoxes) {
  b2Transform transform;
  // Filled with a non-zero pattern first, so that a byte Init leaves alone is caught by the
  // comparison. The cast to void* is there because the type is not a plain C struct.
  std::memset(static_cast<void*>(&transform), 0x7f, sizeof transform);
  Method<void(b2Transform*)>("b2Transform", "Init")(&transform);
  const b2Transform zero{b2Vec2(0.0f, 0.0f), b2Rot(0.0f)};
  b2Transform expected = zero;
  // b2Rot(0) holds the cosine 1, but the script's Init gives zero in every field. The result is
  // thus not the identity transform: as a rotation it would turn each vector into zero.
  expected.q.c = 0.0f;
  EXPECT_EQ(std::memcmp(&transform, &expected, sizeof transform), 0);

  b2AABB box;
  std::memset(static_cast<void*>(&box), 0x7f, sizeof box);
  Method<void(b2AABB*)>("b2AABB", "Init")(&box);
  auto isValid = Method<bool(const b2AABB*)>("b2AABB", "IsValid");
  // A box of no size counts as valid, since its upper corner is not below its lower one.
  EXPECT_TRUE(isValid(&box));
  EXPECT_EQ(Method<float(const b2AABB*)>("b2AABB", "GetPerimeter")(&box), 0.0f);
  const b2Vec2 lower(1.0f, 2.0f), upper(3.0f, 6.0f);
  // The second form of Init takes the corners. From (1, 2) to (3, 6) the sides are 2 and 4, so the
  // perimeter is 2 * (2 + 4) = 12.
  Method<void(b2AABB*, const b2Vec2*, const b2Vec2*)>("b2AABB", "Init", 1)(&box, &lower, &upper);
  EXPECT_EQ(Method<float(const b2AABB*)>("b2AABB", "GetPerimeter")(&box), 12.0f);
  b2AABB inverted{upper, lower};
  EXPECT_FALSE(isValid(&inverted));
  // Touches the outer box on three sides, so this also shows that a shared edge counts as
  // contained.
  b2AABB inner{b2Vec2(1.0f, 2.0f), b2Vec2(2.0f, 6.0f)};
  EXPECT_TRUE(Method<bool(const b2AABB*, const b2AABB*)>("b2AABB", "Contains")(&box, &inner));
  b2Vec2 centre;
  Method<void(b2Vec2*, const b2AABB*)>("b2AABB", "GetCenter")(&centre, &box);
  EXPECT_TRUE(SameBits(centre, b2Vec2(2.0f, 4.0f)));

  ScriptMouseJointDef mouse;
  // The script's definition carries a frequency and a damping ratio, which Init sets to 5 and 0.7;
  // the joint test below relies on these defaults.
  Method<void(ScriptMouseJointDef*)>("b2MouseJointDef", "Init")(&mouse);
  EXPECT_EQ(mouse.type, e_mouseJoint);
  EXPECT_EQ(mouse.frequencyHz, 5.0f);
  EXPECT_EQ(mouse.dampingRatio, 0.7f);
}

// The joint itself works with stiffness and damping, so CreateJoint has to convert. A static
// ground has no mass, which leaves the box's mass of 1: stiffness is (2 * pi * 5)^2, about 987,
// and damping is 2 * 0.7 * 2 * pi * 5, about 44.
TEST_F(PhysicsNatives, AMouseJointGetsStiffnessAndDampingFromFrequencyAndRatio) {
  b2Body* ground = ScriptBox(b2_staticBody, b2Vec2(0.0f, 10.0f), 10.0f, 0.5f, 0.0f);
  b2Body* box = ScriptBox(b2_dynamicBody, b2Vec2(0.0f, 0.0f), 0.5f, 0.5f, 1.0f);
  ScriptMouseJointDef mouse;
  Method<void(ScriptMouseJointDef*)>("b2MouseJointDef", "Init")(&mouse);
  mouse.bodyA = ground;
  mouse.bodyB = box;
  mouse.maxForce = 100.0f;
  b2Joint* joint =
      Method<b2Joint*(b2World*, const void*)>("b2World", "CreateJoint")(world, &mouse);
  ASSERT_TRUE(joint);
  float stiffness = 0.0f, damping = 0.0f;
  b2LinearStiffness(stiffness, damping, 5.0f, 0.7f, ground, box);
  auto* made = static_cast<b2MouseJoint*>(joint);
  EXPECT_EQ(made->GetStiffness(), stiffness);
  EXPECT_EQ(made->GetDamping(), damping);
  const b2Vec2 target(1.0f, 1.0f);
  // The setter is declared for a plain b2Joint*, as the script passes it, and has to reach the
  // mouse joint's own target.
  Property<void(b2Joint*, const b2Vec2*)>("b2MouseJoint", "Target", true)(joint, &target);
  EXPECT_TRUE(SameBits(made->GetTarget(), target));
}

// Goes from arguments that are wrong from the start to references that were good and whose objects
// have since been destroyed. In both cases the call must end under the guard with a message and
// not reach Box2D.
TEST_F(PhysicsNatives, BadReferencesFailTheCallWithAMessage) {
  b2Body* box = ScriptBox(b2_dynamicBody, b2Vec2(0.0f, 0.0f), 0.5f, 0.5f, 1.0f);
  b2Fixture* fixture = Property<b2Fixture*(b2Body*)>("b2Body", "FixtureList")(box);
  ASSERT_TRUE(fixture);
  auto getAABB = Method<void(b2AABB*, b2Fixture*, int32_t)>("b2Fixture", "GetAABB");
  auto mass = Property<float(b2Body*)>("b2Body", "Mass");
  auto destroy = Method<void(b2World*, b2Body*)>("b2World", "DestroyBody");
  auto bodyA = Property<b2Body*(b2Joint*)>("b2Joint", "BodyA");
  auto destroyJoint = Method<void(b2World*, b2Joint*)>("b2World", "DestroyJoint");
  auto touching = Property<bool(b2Contact*)>("b2Contact", "IsTouching");
  b2AABB box2;
  // The same call with a valid index passes, so the failures in the table come from the one
  // argument that each case changes.
  EXPECT_EQ(Failure([&] { getAABB(&box2, fixture, 0); }), "");
  const struct {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"child index 1", [&] { getAABB(&box2, fixture, 1); }, "child index is outside"},
      {"child index -1", [&] { getAABB(&box2, fixture, -1); }, "child index is outside"},
      {"null body", [&] { mass(nullptr); }, "b2Body: the reference is null"},
      {"null fixture", [&] { getAABB(&box2, nullptr, 0); }, "b2Fixture: the reference is null"},
      {"null world", [&] { destroy(nullptr, box); }, "b2World: the reference is null"},
      {"null joint", [&] { bodyA(nullptr); }, "b2Joint: the reference is null"},
      {"null contact", [&] { touching(nullptr); }, "b2Contact: the reference is null"},
      {"a mouse joint of nothing", [&] {
         // The bodies are left as Init set them, and the message expected is the one for a null
         // body.
         ScriptMouseJointDef mouse;
         Method<void(ScriptMouseJointDef*)>("b2MouseJointDef", "Init")(&mouse);
         Method<b2Joint*(b2World*, const void*)>("b2World", "CreateJoint")(world, &mouse);
       }, "b2Body: the reference is null"},
      {"a fixture without shape", [&] {
         // The body is valid here, so the missing shape is the only reason left for the call to
         // fail.
         ScriptFixtureDef definition;
         Method<void(ScriptFixtureDef*)>("b2FixtureDef", "Init")(&definition);
         Method<void(b2Body*, const ScriptFixtureDef*)>("b2Body", "CreateFixture")(box, &definition);
       }, "has no shape"},
  };
  for (const auto& each : cases) EXPECT_NE(Failure(each.call).find(each.message), std::string::npos) << each.what;

  // A joint goes with DestroyJoint, and with either of its bodies.
  b2Body* ground = ScriptBox(b2_staticBody, b2Vec2(0.0f, 10.0f), 10.0f, 0.5f, 0.0f);
  auto createJoint = Method<b2Joint*(b2World*, const void*)>("b2World", "CreateJoint");
  ScriptMouseJointDef mouse;
  Method<void(ScriptMouseJointDef*)>("b2MouseJointDef", "Init")(&mouse);
  mouse.bodyA = ground;
  mouse.bodyB = box;
  mouse.maxForce = 100.0f;
  // Two joints between the same bodies, so that each way of ending is seen: the first is destroyed
  // by itself, the second goes when the box does.
  b2Joint* first = createJoint(world, &mouse);
  b2Joint* second = createJoint(world, &mouse);
  ASSERT_TRUE(first && second);
  destroyJoint(world, first);
  destroy(world, box);
  // Only the ground is left. Box2D destroys the joints of a body along with it, which takes the
  // second joint without a call for it.
  EXPECT_EQ(world->GetBodyCount(), 1);
  EXPECT_EQ(world->GetJointCount(), 0);
  // These pointers now refer to destroyed objects. The test only hands them on and never reads
  // through them, and the wrappers must recognise them without doing so either.
  for (const auto& call : std::initializer_list<std::function<void()>>{
           [&] { mass(box); }, [&] { getAABB(&box2, fixture, 0); }, [&] { destroy(world, box); },
           [&] { bodyA(first); }, [&] { destroyJoint(world, first); }, [&] { bodyA(second); }})
    EXPECT_NE(Failure(call).find("no longer in the physics world"), std::string::npos);
  // The scene's end takes the world's bodies with it.
  b2Body* other = ScriptBox(b2_dynamicBody, b2Vec2(0.0f, 0.0f), 0.5f, 0.5f, 1.0f);
  // No DestroyBody is called for this box: the reset alone has to make its reference invalid.
  ASSERT_TRUE(ResetPhysicsSystem());
  EXPECT_NE(Failure([&] { mass(other); }).find("no longer in the physics world"), std::string::npos);
}

}  // namespace
