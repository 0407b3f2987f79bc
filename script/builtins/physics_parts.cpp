// The natives of b2Fixture, b2Contact, b2Joint and b2MouseJoint.
#include "script/builtins/physics_lists.h"
#include "script/builtins/physics_objects.h"
#include "script/builtins/native_type_lists.h"

#include "script/frontend/script_failures.h"

#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_shape.h>

namespace {

// Gives scripts the fixtures, contacts, joints and mouse joints of Box2D as free functions, listed
// in the record tables at the end. Each function first passes its object through a Live check,
// then forwards to the Box2D member on the reference it gets back. Numbers, flags and object
// pointers are returned directly, while vectors, boxes and filters are written through a leading
// result pointer. Nothing is stored here: all state stays in the Box2D objects.
int32_t FixtureType(b2Fixture* self) { return LiveFixture(self).GetType(); }
// Box2D marks the fixture's contacts for filtering again and touches its proxies, so pairs that
// were filtered out before can form at the next step.
void Refilter(b2Fixture* self) { LiveFixture(self).Refilter(); }
// The point is in world coordinates; Box2D applies the body's transform itself.
bool TestPoint(b2Fixture* self, const b2Vec2* point) { return LiveFixture(self).TestPoint(*point); }

void GetAABB(b2AABB* result, b2Fixture* self, int32_t child) {
  // The live check has to come first, since the index check below already reads the fixture's
  // shape.
  b2Fixture& fixture = LiveFixture(self);
  // Box2D reads the proxy without checking the index; an inactive body has no proxies.
  if (child < 0 || child >= fixture.GetShape()->GetChildCount())
    ScriptFail("b2Fixture.GetAABB: the child index is outside the fixture's shape");
  // A test of its own, because the child count comes from the shape: a circle on a disabled body
  // still counts one child, so index 0 passes the check above.
  if (!fixture.GetBody()->IsEnabled()) ScriptFail("b2Fixture.GetAABB: the fixture's body is not active");
  *result = fixture.GetAABB(child);
}

bool IsSensor(b2Fixture* self) { return LiveFixture(self).IsSensor(); }
// A real change also wakes the body; setting the same value again does nothing.
void SetSensor(b2Fixture* self, bool sensor) { LiveFixture(self).SetSensor(sensor); }
void GetFilter(b2Filter* result, b2Fixture* self) { *result = LiveFixture(self).GetFilterData(); }
// Box2D refilters the fixture as part of this call, so a script needs no Refilter after it.
void SetFilter(b2Fixture* self, const b2Filter* filter) { LiveFixture(self).SetFilterData(*filter); }
b2Body* FixtureBody(b2Fixture* self) { return LiveFixture(self).GetBody(); }
// The next fixture of the same body, or null at the end of the list. Scripts must test for null
// before they use it, as the live check fails on it.
b2Fixture* FixtureNext(b2Fixture* self) { return LiveFixture(self).GetNext(); }

// The member pointer is a template argument, so each getter becomes a plain function with an
// address of its own for the property table.
template <float (b2Fixture::*Getter)() const>
float FixtureValue(b2Fixture* self) {
  return (LiveFixture(self).*Getter)();
}

// A new density leaves the body's mass alone until its mass data is reset. New friction and
// restitution do not reach contacts that already exist; the two resets below do that.
template <void (b2Fixture::*Setter)(float)>
void FixtureStore(b2Fixture* self, float value) {
  (LiveFixture(self).*Setter)(value);
}

// Mixes the friction of both fixtures anew as the root of their product: 0.25 and 1 give 0.5.
void ResetFriction(b2Contact* self) { LiveContact(self).ResetFriction(); }
// Takes the larger restitution of the two fixtures: 0.2 and 0.5 give 0.5.
void ResetRestitution(b2Contact* self) { LiveContact(self).ResetRestitution(); }
bool IsTouching(b2Contact* self) { return LiveContact(self).IsTouching(); }
bool IsEnabled(b2Contact* self) { return LiveContact(self).IsEnabled(); }
// Box2D enables a contact again whenever it updates it, so disabling lasts for one step and has to
// be repeated in each.
void SetEnabled(b2Contact* self, bool enabled) { LiveContact(self).SetEnabled(enabled); }
b2Contact* ContactNext(b2Contact* self) { return LiveContact(self).GetNext(); }
b2Fixture* FixtureA(b2Contact* self) { return LiveContact(self).GetFixtureA(); }
b2Fixture* FixtureB(b2Contact* self) { return LiveContact(self).GetFixtureB(); }
// Tells the edges of a chain shape apart; shapes with a single child give 0.
int32_t ChildIndexA(b2Contact* self) { return LiveContact(self).GetChildIndexA(); }
int32_t ChildIndexB(b2Contact* self) { return LiveContact(self).GetChildIndexB(); }

template <float (b2Contact::*Getter)() const>
float ContactValue(b2Contact* self) {
  return (LiveContact(self).*Getter)();
}

// A friction or restitution stored here overrides the mixed value and stays with the contact until
// it is set again or reset.
template <void (b2Contact::*Setter)(float)>
void ContactStore(b2Contact* self, float value) {
  (LiveContact(self).*Setter)(value);
}

// The solver keeps impulses, so the caller passes one over the step time: an impulse of 2 in a
// step of 1/60 second, with invDt 60, is a force of 120.
void ReactionForce(b2Vec2* result, b2Joint* self, float invDt) { *result = LiveJoint(self).GetReactionForce(invDt); }
float ReactionTorque(b2Joint* self, float invDt) { return LiveJoint(self).GetReactionTorque(invDt); }
// A joint has no switch of its own: it counts as active when both of its bodies are enabled.
bool JointActive(b2Joint* self) { return LiveJoint(self).IsEnabled(); }
bool CollideConnected(b2Joint* self) { return LiveJoint(self).GetCollideConnected(); }
int32_t JointType(b2Joint* self) { return LiveJoint(self).GetType(); }
b2Body* BodyA(b2Joint* self) { return LiveJoint(self).GetBodyA(); }
b2Body* BodyB(b2Joint* self) { return LiveJoint(self).GetBodyB(); }
// Both anchors are in world coordinates. For a mouse joint, this one is the target and AnchorB is
// the grabbed point on body B.
void AnchorA(b2Vec2* result, b2Joint* self) { *result = LiveJoint(self).GetAnchorA(); }
void AnchorB(b2Vec2* result, b2Joint* self) { *result = LiveJoint(self).GetAnchorB(); }
b2Joint* JointNext(b2Joint* self) { return LiveJoint(self).GetNext(); }

// Mouse joint natives take the base pointer, so one live check serves every joint type and the
// downcast happens here alone.
b2MouseJoint& LiveMouseJoint(b2Joint* joint) {
  b2Joint& live = LiveJoint(joint);
  // The cast below checks nothing at run time; on another kind of joint it would read and write
  // that joint's fields as a target.
  if (live.GetType() != e_mouseJoint) ScriptFail("b2MouseJoint: the joint is not a mouse joint");
  return static_cast<b2MouseJoint&>(live);
}

void GetTarget(b2Vec2* result, b2Joint* self) { *result = LiveMouseJoint(self).GetTarget(); }
// Moving the target wakes body B, so a sleeping body follows it.
void SetTarget(b2Joint* self, const b2Vec2* target) { LiveMouseJoint(self).SetTarget(*target); }

}  // namespace

// The result pointer of GetAABB is not listed as a parameter: the record gives the box as the
// return type. The empty record ends the list, as in the tables below.
const NativeMethodRecord kB2FixtureMethods[] = {
    {"GetType", 0, Address(&FixtureType), kTcB2ShapeType, {{"this", kTcB2Fixture}}, 0, 1},
    {"Refilter", 0, Address(&Refilter), kTcVoid, {{"this", kTcB2Fixture}}, 0, 1},
    {"TestPoint", 0, Address(&TestPoint), kTcBool, {{"this", kTcB2Fixture}, {"p", kTcVec2}}, 0, 1},
    {"GetAABB", 0, Address(&GetAABB), kTcB2AABB, {{"this", kTcB2Fixture}, {"childIndex", kTcInt}}, 0, 1},
    {}};
// The getter comes before the setter, and a setter of 0 marks a property that scripts can only
// read. Both must agree with the type in the last column.
const NativePropertyRecord kB2FixtureProperties[] = {
    {"IsSensor", 0, 1, Address(&IsSensor), Address(&SetSensor), kTcBool},
    {"FilterData", 0, 1, Address(&GetFilter), Address(&SetFilter), kTcB2Filter},
    {"Body", 0, 1, Address(&FixtureBody), 0, kTcB2Body},
    {"Next", 0, 1, Address(&FixtureNext), 0, kTcB2Fixture},
    {"Density", 0, 1, Address(&FixtureValue<&b2Fixture::GetDensity>), Address(&FixtureStore<&b2Fixture::SetDensity>), kTcFloat},
    {"Friction", 0, 1, Address(&FixtureValue<&b2Fixture::GetFriction>), Address(&FixtureStore<&b2Fixture::SetFriction>), kTcFloat},
    {"Restitution", 0, 1, Address(&FixtureValue<&b2Fixture::GetRestitution>), Address(&FixtureStore<&b2Fixture::SetRestitution>), kTcFloat},
    {}};
const NativeMethodRecord kB2ContactMethods[] = {
    {"ResetFriction", 0, Address(&ResetFriction), kTcVoid, {{"this", kTcB2Contact}}, 0, 1},
    {"ResetRestitution", 0, Address(&ResetRestitution), kTcVoid, {{"this", kTcB2Contact}}, 0, 1},
    {}};
const NativePropertyRecord kB2ContactProperties[] = {
    {"IsTouching", 0, 1, Address(&IsTouching), 0, kTcBool},
    {"Enabled", 0, 1, Address(&IsEnabled), Address(&SetEnabled), kTcBool},
    {"Next", 0, 1, Address(&ContactNext), 0, kTcB2Contact},
    {"FixtureA", 0, 1, Address(&FixtureA), 0, kTcB2Fixture},
    {"ChildIndexA", 0, 1, Address(&ChildIndexA), 0, kTcInt},
    {"FixtureB", 0, 1, Address(&FixtureB), 0, kTcB2Fixture},
    {"ChildIndexB", 0, 1, Address(&ChildIndexB), 0, kTcInt},
    {"Friction", 0, 1, Address(&ContactValue<&b2Contact::GetFriction>), Address(&ContactStore<&b2Contact::SetFriction>), kTcFloat},
    {"Restitution", 0, 1, Address(&ContactValue<&b2Contact::GetRestitution>), Address(&ContactStore<&b2Contact::SetRestitution>), kTcFloat},
    {"TangentSpeed", 0, 1, Address(&ContactValue<&b2Contact::GetTangentSpeed>), Address(&ContactStore<&b2Contact::SetTangentSpeed>), kTcFloat},
    {}};
const NativeMethodRecord kB2JointMethods[] = {
    {"GetReactionForce", 0, Address(&ReactionForce), kTcVec2, {{"this", kTcB2Joint}, {"inv_dt", kTcFloat}}, 0, 1},
    {"GetReactionTorque", 0, Address(&ReactionTorque), kTcFloat, {{"this", kTcB2Joint}, {"inv_dt", kTcFloat}}, 0, 1},
    {"IsActive", 0, Address(&JointActive), kTcBool, {{"this", kTcB2Joint}}, 0, 1},
    {"GetCollideConnected", 0, Address(&CollideConnected), kTcBool, {{"this", kTcB2Joint}}, 0, 1},
    {}};
const NativePropertyRecord kB2JointProperties[] = {
    {"Type", 0, 1, Address(&JointType), 0, kTcB2JointType},
    {"BodyA", 0, 1, Address(&BodyA), 0, kTcB2Body},
    {"BodyB", 0, 1, Address(&BodyB), 0, kTcB2Body},
    {"AnchorA", 0, 1, Address(&AnchorA), 0, kTcVec2},
    {"AnchorB", 0, 1, Address(&AnchorB), 0, kTcVec2},
    {"Next", 0, 1, Address(&JointNext), 0, kTcB2Joint},
    {}};
// Holds just what a mouse joint adds; bodies, anchors and the list link are in the joint table
// above.
const NativePropertyRecord kB2MouseJointProperties[] = {
    {"Target", 0, 1, Address(&GetTarget), Address(&SetTarget), kTcVec2},
    {}};
