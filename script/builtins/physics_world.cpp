// The natives of b2World: the physics system's one world, its lists and switches, the bodies
// and joints scripts create and destroy, and the queries that call script callbacks.
#include "script/builtins/physics_callbacks.h"
#include "script/builtins/physics_lists.h"
#include "script/builtins/physics_objects.h"
#include "script/builtins/physics_records.h"
#include "script/builtins/native_type_lists.h"

#include "ecs/logic_components.h"
#include "ecs/physics_system.h"
#include "script/frontend/script_failures.h"

namespace {

// Lets scripts read and change the physics world. Each native that takes a world first has
// ScriptWorld confirm it is the physics system's, then checks its other arguments. Those that
// create, destroy or shift things next ask WorldChangesRefused and do nothing during a step or
// query. Definitions are converted from the script layout just before Box2D reads them. Queries
// hold a TWorldQuery while Box2D calls the script back, which is what makes those changes refused.
void SetContactFilter(b2World* self, void* filter) { ScriptContactFilter().Set(ScriptWorld(self), filter); }

b2Body* CreateBody(b2World* self, const ScriptBodyDef* definition) {
  b2World& world = ScriptWorld(self);
  // Static, kinematic and dynamic are 0, 1 and 2, so -1 and 3 both fail. ToBox2D casts the number
  // unchecked and relies on this.
  if (definition->type < b2_staticBody || definition->type > b2_dynamicBody)
    ScriptFail("b2World.CreateBody: not a body type");
  // Arguments are checked before the refusal below, so a bad definition fails the call whether or
  // not the world is busy.
  Finite(&definition->position, "b2World.CreateBody");
  Finite(definition->angle, "b2World.CreateBody");
  // A refused creation gives the script null instead of failing, so callers must be ready for a
  // null body.
  if (WorldChangesRefused(L"b2World.CreateBody")) return nullptr;
  const b2BodyDef made = ToBox2D(*definition);
  return world.CreateBody(&made);
}

void DestroyBody(b2World* self, b2Body* body) {
  // Called for its check alone: the body is destroyed through the physics system below, not
  // through this world reference.
  ScriptWorld(self);
  b2Body& destroyed = LiveBody(body);
  if (WorldChangesRefused(L"b2World.DestroyBody")) return;
  // A scene object's body: its component must not destroy it a second time.
  EPhysicsSystem& physics = GetPhysicsSystem();
  // The lookup needs the body while it still exists, so it has to precede the destruction. A body
  // that a script created may have no component, and then nothing is cleared.
  if (EPhysicsBody* component = physics.GetBodyComponent(&destroyed)) component->body = nullptr;
  physics.DestroyBody(&destroyed);
}

b2Joint* CreateJoint(b2World* self, const ScriptJointDef* definition) {
  b2World& world = ScriptWorld(self);
  // Only the mouse joint has a definition scripts can fill; Box2D reads any other as its own.
  if (definition->type != e_mouseJoint) ScriptFail("b2World.CreateJoint: only mouse joints can be created");
  // Valid only after the type check: the mouse record starts with the same fields as
  // ScriptJointDef and carries its target and tuning behind them. On a plain joint record those
  // reads would run past its data.
  const auto& mouse = *reinterpret_cast<const ScriptMouseJointDef*>(definition);
  // Both bodies must be known to be live before ToBox2D, which reads their masses for the
  // stiffness.
  b2Body& bodyA = LiveBody(mouse.bodyA);
  b2Body& bodyB = LiveBody(mouse.bodyB);
  // Box2D asserts that a joint's bodies differ.
  if (&bodyA == &bodyB) ScriptFail("b2World.CreateJoint: a joint needs two bodies");
  if (WorldChangesRefused(L"b2World.CreateJoint")) return nullptr;
  const b2MouseJointDef made = ToBox2D(mouse);
  return world.CreateJoint(&made);
}

void DestroyJoint(b2World* self, b2Joint* joint) {
  b2World& world = ScriptWorld(self);
  // Checked even when the change is then refused, so a stale joint fails the call at any time.
  b2Joint& destroyed = LiveJoint(joint);
  if (WorldChangesRefused(L"b2World.DestroyJoint")) return;
  // Box2D wakes both bodies, and the script's pointer is dead from here on; a later use is caught
  // by LiveJoint.
  world.DestroyJoint(&destroyed);
}

// Needed by scripts that turn AutoClearForces off; otherwise Box2D clears the forces after each
// step.
void ClearForces(b2World* self) { ScriptWorld(self).ClearForces(); }
// Draws nothing unless a debug drawer has been set on the world.
void DrawDebugData(b2World* self) { ScriptWorld(self).DebugDraw(); }

void QueryAABB(b2World* self, void* callback, const b2AABB* box) {
  b2World& world = ScriptWorld(self);
  if (!callback) ScriptFail("b2World.QueryAABB: the callback is null");
  TScriptQuery query(callback);
  // Must outlive the query below: while it exists, a callback that tries to create or destroy a
  // body or joint is refused, and the tree being walked stays intact.
  const TWorldQuery walking;
  world.QueryAABB(&query, *box);
}

// A ray from (1, 1) to (1, 1) has squared length 0 and returns without calling the script. So does
// one so short that its square underflows to 0, such as a length of 1e-30.
void RayCast(b2World* self, void* callback, const b2Vec2* from, const b2Vec2* to) {
  b2World& world = ScriptWorld(self);
  if (!callback) ScriptFail("b2World.RayCast: the callback is null");
  // Box2D asserts on a ray of no length.
  if (!((Finite(to, "b2World.RayCast") - Finite(from, "b2World.RayCast")).LengthSquared() > 0.0f)) return;
  TScriptRayCast cast(callback);
  // Same guard as in QueryAABB, held until the cast has returned.
  const TWorldQuery walking;
  world.RayCast(&cast, *from, *to);
}

// Subtracts the new origin from all positions: with (10, 0), a body at (10, 5) ends at (0, 5).
// Positions that scripts saved earlier are not adjusted.
void ShiftOrigin(b2World* self, const b2Vec2* origin) {
  b2World& world = ScriptWorld(self);
  const b2Vec2& shift = Finite(origin, "b2World.ShiftOrigin");
  if (WorldChangesRefused(L"b2World.ShiftOrigin")) return;
  world.ShiftOrigin(shift);
}

// Takes no world, unlike the other getters: this is where scripts get the pointer that ScriptWorld
// later accepts.
b2World* Instance() { return &PhysicsWorld(); }
// The head of the list, null in an empty world; scripts go on through each body's own next link.
b2Body* BodyList(b2World* self) { return ScriptWorld(self).GetBodyList(); }
b2Joint* JointList(b2World* self) { return ScriptWorld(self).GetJointList(); }
// Holds pairs whose bounding boxes overlap, so a contact in it may not be touching; scripts ask
// IsTouching.
b2Contact* ContactList(b2World* self) { return ScriptWorld(self).GetContactList(); }

// The value type is a separate argument, so one template serves the bool, int and float getters in
// the table.
template <typename TValue, TValue (b2World::*Getter)() const>
TValue ValueOf(b2World* self) {
  return (ScriptWorld(self).*Getter)();
}

// Used for the switches. Turning AllowSleeping off also wakes every body.
template <typename TValue, void (b2World::*Setter)(TValue)>
void Store(b2World* self, TValue value) {
  (ScriptWorld(self).*Setter)(value);
}

void GetGravity(b2Vec2* result, b2World* self) { *result = ScriptWorld(self).GetGravity(); }
// Bodies already asleep are not woken by new gravity and stay put until something else wakes them.
void SetGravity(b2World* self, const b2Vec2* gravity) {
  ScriptWorld(self).SetGravity(Finite(gravity, "b2World.Gravity"));
}

}  // namespace

// CreateJoint is declared with the base definition, so a script may pass any joint definition; the
// native itself accepts the mouse joint's alone.
const NativeMethodRecord kB2WorldMethods[] = {
    {"SetContactFilter", 0, Address(&SetContactFilter), kTcVoid, {{"this", kTcB2World}, {"filter", kTcB2ContactFilter}}, 0, 1},
    {"CreateBody", 0, Address(&CreateBody), kTcB2Body, {{"this", kTcB2World}, {"def", kTcB2BodyDef}}, 0, 1},
    {"DestroyBody", 0, Address(&DestroyBody), kTcVoid, {{"this", kTcB2World}, {"body", kTcB2Body}}, 0, 1},
    {"CreateJoint", 0, Address(&CreateJoint), kTcB2Joint, {{"this", kTcB2World}, {"def", kTcB2JointDef}}, 0, 1},
    {"DestroyJoint", 0, Address(&DestroyJoint), kTcVoid, {{"this", kTcB2World}, {"joint", kTcB2Joint}}, 0, 1},
    {"ClearForces", 0, Address(&ClearForces), kTcVoid, {{"this", kTcB2World}}, 0, 1},
    {"DrawDebugData", 0, Address(&DrawDebugData), kTcVoid, {{"this", kTcB2World}}, 0, 1},
    {"QueryAABB", 0, Address(&QueryAABB), kTcVoid, {{"this", kTcB2World}, {"callback", kTcB2QueryCallback}, {"aabb", kTcB2AABB}}, 0, 1},
    {"RayCast", 0, Address(&RayCast), kTcVoid, {{"this", kTcB2World}, {"callback", kTcB2RayCastCallback}, {"point1", kTcVec2}, {"point2", kTcVec2}}, 0, 1},
    {"ShiftOrigin", 0, Address(&ShiftOrigin), kTcVoid, {{"this", kTcB2World}, {"newOrigin", kTcVec2}}, 0, 1},
    {}};
// Instance is the one entry whose getter takes no object. The counts, tree figures, lists and
// Locked have no setter and are read-only.
const NativePropertyRecord kB2WorldProperties[] = {
    {"Instance", 1, 0, Address(&Instance), 0, kTcB2World},
    {"BodyList", 0, 1, Address(&BodyList), 0, kTcB2Body},
    {"JointList", 0, 1, Address(&JointList), 0, kTcB2Joint},
    {"ContactList", 0, 1, Address(&ContactList), 0, kTcB2Contact},
    {"AllowSleeping", 0, 1, Address(&ValueOf<bool, &b2World::GetAllowSleeping>), Address(&Store<bool, &b2World::SetAllowSleeping>), kTcBool},
    {"WarmStarting", 0, 1, Address(&ValueOf<bool, &b2World::GetWarmStarting>), Address(&Store<bool, &b2World::SetWarmStarting>), kTcBool},
    {"ContinuousPhysics", 0, 1, Address(&ValueOf<bool, &b2World::GetContinuousPhysics>), Address(&Store<bool, &b2World::SetContinuousPhysics>), kTcBool},
    {"SubStepping", 0, 1, Address(&ValueOf<bool, &b2World::GetSubStepping>), Address(&Store<bool, &b2World::SetSubStepping>), kTcBool},
    {"ProxyCount", 0, 1, Address(&ValueOf<int32_t, &b2World::GetProxyCount>), 0, kTcInt},
    {"BodyCount", 0, 1, Address(&ValueOf<int32_t, &b2World::GetBodyCount>), 0, kTcInt},
    {"JointCount", 0, 1, Address(&ValueOf<int32_t, &b2World::GetJointCount>), 0, kTcInt},
    {"ContactCount", 0, 1, Address(&ValueOf<int32_t, &b2World::GetContactCount>), 0, kTcInt},
    {"TreeHeight", 0, 1, Address(&ValueOf<int32_t, &b2World::GetTreeHeight>), 0, kTcInt},
    {"TreeBalance", 0, 1, Address(&ValueOf<int32_t, &b2World::GetTreeBalance>), 0, kTcInt},
    {"TreeQuality", 0, 1, Address(&ValueOf<float, &b2World::GetTreeQuality>), 0, kTcFloat},
    {"Gravity", 0, 1, Address(&GetGravity), Address(&SetGravity), kTcVec2},
    {"Locked", 0, 1, Address(&ValueOf<bool, &b2World::IsLocked>), 0, kTcBool},
    {"AutoClearForces", 0, 1, Address(&ValueOf<bool, &b2World::GetAutoClearForces>), Address(&Store<bool, &b2World::SetAutoClearForces>), kTcBool},
    {}};
