// The natives of b2Body and b2JointEdge: thin calls of Box2D on bodies checked to be in the world.
#include "script/builtins/physics_lists.h"
#include "script/builtins/physics_objects.h"
#include "script/builtins/physics_records.h"
#include "script/builtins/native_type_lists.h"

#include "ecs/physics_system.h"
#include "script/frontend/script_failures.h"

namespace {

// Fails the script on a dead body or a missing shape, but only logs and returns while the world is
// stepping or queried, so a script can't count on the fixture being there afterwards.
void CreateFixture(b2Body* self, const ScriptFixtureDef* definition) {
  b2Body& body = LiveBody(self);
  // Box2D clones the shape through this pointer without testing it, so null has to stop here.
  if (!definition->shape) ScriptFail("b2Body.CreateFixture: the definition has no shape");
  if (WorldChangesRefused(L"b2Body.CreateFixture")) return;
  // A local is enough: Box2D copies the definition's values and clones the shape before the call
  // returns.
  const b2FixtureDef made = ToBox2D(*definition);
  body.CreateFixture(&made);
}

// Box2D frees the fixture, so a reference the script still holds fails in LiveFixture from then
// on.
void DestroyFixture(b2Body* self, b2Fixture* fixture) {
  b2Body& body = LiveBody(self);
  b2Fixture& destroyed = LiveFixture(fixture);
  // LiveFixture searches the fixtures of all bodies, so one that belongs to another body gets past
  // it; Box2D expects to find the fixture in this body's own list.
  if (destroyed.GetBody() != &body) ScriptFail("b2Body.DestroyFixture: the fixture belongs to another body");
  if (WorldChangesRefused(L"b2Body.DestroyFixture")) return;
  body.DestroyFixture(&destroyed);
}

// Both values are checked before the world's state, so a NaN fails the script even when the move
// would have been refused anyway.
void SetTransform(b2Body* self, const b2Vec2* position, float angle) {
  b2Body& body = LiveBody(self);
  const b2Vec2& at = Finite(position, "b2Body.SetTransform");
  const float turned = Finite(angle, "b2Body.SetTransform");
  // Moving a body moves its proxies in the tree Box2D may be walking.
  if (WorldChangesRefused(L"b2Body.SetTransform")) return;
  body.SetTransform(at, turned);
}
// The point is in world coordinates, and a force off the centre of mass also turns the body: (0,
// 10) applied 2 to the right of the centre adds a torque of 2 * 10 = 20. With wake false, a
// sleeping body ignores the call.
void ApplyForce(b2Body* self, const b2Vec2* force, const b2Vec2* point, bool wake) {
  LiveBody(self).ApplyForce(Finite(force, "b2Body.ApplyForce"), Finite(point, "b2Body.ApplyForce"), wake);
}
// Acts at the centre of mass, so it adds no torque.
void ApplyForceToCenter(b2Body* self, const b2Vec2* force, bool wake) {
  LiveBody(self).ApplyForceToCenter(Finite(force, "b2Body.ApplyForceToCenter"), wake);
}
// Torque gathers on the body and changes its spin in the next step, unlike the impulses below,
// which change velocity at once.
void ApplyTorque(b2Body* self, float torque, bool wake) {
  LiveBody(self).ApplyTorque(Finite(torque, "b2Body.ApplyTorque"), wake);
}
// Changes the velocity by impulse / mass immediately: (4, 0) on a dynamic body of mass 2 adds 2 to
// its x velocity. An off-centre point changes the spin too.
void ApplyLinearImpulse(b2Body* self, const b2Vec2* impulse, const b2Vec2* point, bool wake) {
  LiveBody(self).ApplyLinearImpulse(Finite(impulse, "b2Body.ApplyLinearImpulse"),
                                    Finite(point, "b2Body.ApplyLinearImpulse"), wake);
}
void ApplyLinearImpulseToCenter(b2Body* self, const b2Vec2* impulse, bool wake) {
  LiveBody(self).ApplyLinearImpulseToCenter(Finite(impulse, "b2Body.ApplyLinearImpulseToCenter"), wake);
}
// Adds impulse / inertia to the angular velocity; Box2D skips bodies that aren't dynamic.
void ApplyAngularImpulse(b2Body* self, float impulse, bool wake) {
  LiveBody(self).ApplyAngularImpulse(Finite(impulse, "b2Body.ApplyAngularImpulse"), wake);
}
// Recomputes mass, centre and inertia from the fixtures and their densities; Box2D doesn't do so
// by itself when only a density changes.
void ResetMassData(b2Body* self) { LiveBody(self).ResetMassData(); }

/// The vector members: one Box2D transform of the body applied to the vector.
template <b2Vec2 (b2Body::*Transform)(const b2Vec2&) const>
void Transformed(b2Vec2* result, b2Body* self, const b2Vec2* vector) {
  *result = (LiveBody(self).*Transform)(*vector);
}

// Struct results are written through a leading result pointer, ahead of self; the vector getters
// follow the same order.
void GetTransform(b2Transform* result, b2Body* self) { *result = LiveBody(self).GetTransform(); }

// Box2D returns a reference into the body. The copy keeps the script's vector as it was read, even
// after the body moves or is destroyed.
template <const b2Vec2& (b2Body::*Getter)() const>
void VectorOf(b2Vec2* result, b2Body* self) {
  *result = (LiveBody(self).*Getter)();
}

// TValue must be the getter's exact return type and the getter must be const. Hence Type, which
// turns an enum into an int, and the list getters, which need Box2D's non-const overloads, have
// functions of their own.
template <typename TValue, TValue (b2Body::*Getter)() const>
TValue ValueOf(b2Body* self) {
  return (LiveBody(self).*Getter)();
}

// Fits setters whose parameter is exactly TValue. Those that also check the value or the world's
// state are written out below.
template <typename TValue, void (b2Body::*Setter)(TValue)>
void Store(b2Body* self, TValue value) {
  (LiveBody(self).*Setter)(value);
}

// A non-zero velocity wakes the body, and Box2D ignores the call on a static one.
void SetLinearVelocity(b2Body* self, const b2Vec2* velocity) {
  LiveBody(self).SetLinearVelocity(Finite(velocity, "b2Body.LinearVelocity"));
}
// Widens the enum to the script's int: 0 is static, 1 kinematic, 2 dynamic.
int32_t GetType(b2Body* self) { return LiveBody(self).GetType(); }
void SetType(b2Body* self, int32_t type) {
  // The script passes a plain int, so -1 or 3 has to fail before the cast to b2BodyType.
  if (type < b2_staticBody || type > b2_dynamicBody) ScriptFail("b2Body.Type: not a body type");
  // A change of type destroys the body's contacts, which a running step may be using.
  if (WorldChangesRefused(L"b2Body.Type")) return;
  LiveBody(self).SetType(static_cast<b2BodyType>(type));
}
// Disabling removes the body's proxies and contacts, and enabling creates proxies again, so it is
// refused during a step or query like SetTransform. The message uses the property's script name,
// Active.
void SetEnabled(b2Body* self, bool enabled) {
  if (WorldChangesRefused(L"b2Body.Active")) return;
  LiveBody(self).SetEnabled(enabled);
}
// Head of the body's linked fixture list, null when it has none.
b2Fixture* FixtureList(b2Body* self) { return LiveBody(self).GetFixtureList(); }
b2JointEdge* JointList(b2Body* self) { return LiveBody(self).GetJointList(); }
// Contacts come and go as the world steps, so an edge read here shouldn't be kept across steps.
b2ContactEdge* ContactList(b2Body* self) { return LiveBody(self).GetContactList(); }
// Next body in the world's list, null at its end.
b2Body* Next(b2Body* self) { return LiveBody(self).GetNext(); }
int32_t EntityID(b2Body* self) { return static_cast<int32_t>(GetBodyEntity(&LiveBody(self))); }
b2World* World(b2Body* self) { return LiveBody(self).GetWorld(); }

// Edges are stored inside their joint, so destroying the joint ends them; LiveJointEdge therefore
// looks the edge up again on each read.
b2Body* OtherBody(b2JointEdge* edge) { return LiveJointEdge(edge).other; }
b2Joint* EdgeJoint(b2JointEdge* edge) { return LiveJointEdge(edge).joint; }
// Null at the first edge of the body's list, as EdgeNext is at the last.
b2JointEdge* EdgePrev(b2JointEdge* edge) { return LiveJointEdge(edge).prev; }
b2JointEdge* EdgeNext(b2JointEdge* edge) { return LiveJointEdge(edge).next; }

}  // namespace

// Each row's parameters must match the C++ function in order and type, since it is reached by bare
// address. Where the result is a vector, the function's leading result pointer isn't listed:
// GetWorldPoint names only this and localPoint. The empty record ends the list.
const NativeMethodRecord kB2BodyMethods[] = {
    {"CreateFixture", 0, Address(&CreateFixture), kTcVoid, {{"this", kTcB2Body}, {"def", kTcB2FixtureDef}}, 0, 1},
    {"DestroyFixture", 0, Address(&DestroyFixture), kTcVoid, {{"this", kTcB2Body}, {"fixture", kTcB2Fixture}}, 0, 1},
    {"SetTransform", 0, Address(&SetTransform), kTcVoid, {{"this", kTcB2Body}, {"position", kTcVec2}, {"angle", kTcFloat}}, 0, 1},
    {"ApplyForce", 0, Address(&ApplyForce), kTcVoid, {{"this", kTcB2Body}, {"force", kTcVec2}, {"point", kTcVec2}, {"wake", kTcBool}}, 0, 1},
    {"ApplyForceToCenter", 0, Address(&ApplyForceToCenter), kTcVoid, {{"this", kTcB2Body}, {"force", kTcVec2}, {"wake", kTcBool}}, 0, 1},
    {"ApplyTorque", 0, Address(&ApplyTorque), kTcVoid, {{"this", kTcB2Body}, {"torque", kTcFloat}, {"wake", kTcBool}}, 0, 1},
    {"ApplyLinearImpulse", 0, Address(&ApplyLinearImpulse), kTcVoid, {{"this", kTcB2Body}, {"impulse", kTcVec2}, {"point", kTcVec2}, {"wake", kTcBool}}, 0, 1},
    {"ApplyLinearImpulseToCenter", 0, Address(&ApplyLinearImpulseToCenter), kTcVoid, {{"this", kTcB2Body}, {"impulse", kTcVec2}, {"wake", kTcBool}}, 0, 1},
    {"ApplyAngularImpulse", 0, Address(&ApplyAngularImpulse), kTcVoid, {{"this", kTcB2Body}, {"impulse", kTcFloat}, {"wake", kTcBool}}, 0, 1},
    {"ResetMassData", 0, Address(&ResetMassData), kTcVoid, {{"this", kTcB2Body}}, 0, 1},
    {"GetWorldPoint", 0, Address(&Transformed<&b2Body::GetWorldPoint>), kTcVec2, {{"this", kTcB2Body}, {"localPoint", kTcVec2}}, 0, 1},
    {"GetWorldVector", 0, Address(&Transformed<&b2Body::GetWorldVector>), kTcVec2, {{"this", kTcB2Body}, {"localVector", kTcVec2}}, 0, 1},
    {"GetLocalPoint", 0, Address(&Transformed<&b2Body::GetLocalPoint>), kTcVec2, {{"this", kTcB2Body}, {"worldPoint", kTcVec2}}, 0, 1},
    {"GetLocalVector", 0, Address(&Transformed<&b2Body::GetLocalVector>), kTcVec2, {{"this", kTcB2Body}, {"worldVector", kTcVec2}}, 0, 1},
    {"GetLinearVelocityFromWorldPoint", 0, Address(&Transformed<&b2Body::GetLinearVelocityFromWorldPoint>), kTcVec2, {{"this", kTcB2Body}, {"worldPoint", kTcVec2}}, 0, 1},
    {"GetLinearVelocityFromLocalPoint", 0, Address(&Transformed<&b2Body::GetLinearVelocityFromLocalPoint>), kTcVec2, {{"this", kTcB2Body}, {"localPoint", kTcVec2}}, 0, 1},
    {}};
// The getter's address comes first, then the setter's, with 0 for a property scripts can't write.
// A getter's C++ result must agree with the type code at the end of its row.
const NativePropertyRecord kB2BodyProperties[] = {
    {"Transform", 0, 1, Address(&GetTransform), 0, kTcB2Transform},
    {"Position", 0, 1, Address(&VectorOf<&b2Body::GetPosition>), 0, kTcVec2},
    {"Angle", 0, 1, Address(&ValueOf<float, &b2Body::GetAngle>), 0, kTcFloat},
    {"WorldCenter", 0, 1, Address(&VectorOf<&b2Body::GetWorldCenter>), 0, kTcVec2},
    {"LocalCenter", 0, 1, Address(&VectorOf<&b2Body::GetLocalCenter>), 0, kTcVec2},
    {"LinearVelocity", 0, 1, Address(&VectorOf<&b2Body::GetLinearVelocity>), Address(&SetLinearVelocity), kTcVec2},
    {"AngularVelocity", 0, 1, Address(&ValueOf<float, &b2Body::GetAngularVelocity>), Address(&Store<float, &b2Body::SetAngularVelocity>), kTcFloat},
    {"Mass", 0, 1, Address(&ValueOf<float, &b2Body::GetMass>), 0, kTcFloat},
    {"Inertia", 0, 1, Address(&ValueOf<float, &b2Body::GetInertia>), 0, kTcFloat},
    {"LinearDamping", 0, 1, Address(&ValueOf<float, &b2Body::GetLinearDamping>), Address(&Store<float, &b2Body::SetLinearDamping>), kTcFloat},
    {"AngularDamping", 0, 1, Address(&ValueOf<float, &b2Body::GetAngularDamping>), Address(&Store<float, &b2Body::SetAngularDamping>), kTcFloat},
    {"GravityScale", 0, 1, Address(&ValueOf<float, &b2Body::GetGravityScale>), Address(&Store<float, &b2Body::SetGravityScale>), kTcFloat},
    {"Type", 0, 1, Address(&GetType), Address(&SetType), kTcB2BodyType},
    {"Bullet", 0, 1, Address(&ValueOf<bool, &b2Body::IsBullet>), Address(&Store<bool, &b2Body::SetBullet>), kTcBool},
    {"SleepingAllowed", 0, 1, Address(&ValueOf<bool, &b2Body::IsSleepingAllowed>), Address(&Store<bool, &b2Body::SetSleepingAllowed>), kTcBool},
    {"Awake", 0, 1, Address(&ValueOf<bool, &b2Body::IsAwake>), Address(&Store<bool, &b2Body::SetAwake>), kTcBool},
    {"Active", 0, 1, Address(&ValueOf<bool, &b2Body::IsEnabled>), Address(&SetEnabled), kTcBool},
    {"FixedRotation", 0, 1, Address(&ValueOf<bool, &b2Body::IsFixedRotation>), Address(&Store<bool, &b2Body::SetFixedRotation>), kTcBool},
    {"FixtureList", 0, 1, Address(&FixtureList), 0, kTcB2Fixture},
    {"JointList", 0, 1, Address(&JointList), 0, kTcB2JointEdge},
    {"ContactList", 0, 1, Address(&ContactList), 0, kTcB2ContactEdge},
    {"Next", 0, 1, Address(&Next), 0, kTcB2Body},
    {"EntityID", 0, 1, Address(&EntityID), 0, kTcInt},
    {"World", 0, 1, Address(&World), 0, kTcB2World},
    {}};
// All four are read-only: Box2D links and unlinks the edges itself as joints are created and
// destroyed.
const NativePropertyRecord kB2JointEdgeProperties[] = {
    {"OtherBody", 0, 1, Address(&OtherBody), 0, kTcB2Body},
    {"Joint", 0, 1, Address(&EdgeJoint), 0, kTcB2Joint},
    {"Prev", 0, 1, Address(&EdgePrev), 0, kTcB2JointEdge},
    {"Next", 0, 1, Address(&EdgeNext), 0, kTcB2JointEdge},
    {}};
