// Each object is looked up in the world's own lists: Box2D keeps no record of what it freed,
// and a script may hold a body past DestroyBody or the end of its scene.
#include "script/builtins/physics_objects.h"

#include "base/log.h"
#include "ecs/physics_system.h"
#include "script/frontend/script_failures.h"

#include <string>

namespace {

// Doesn't return, which lets the lookups below end in it without a return statement.
[[noreturn]] void Refuse(const char* type, bool null) {
  const std::string message =
      std::string(type) + (null ? ": the reference is null" : ": the object is no longer in the physics world");
  ScriptFail(message.c_str());
}

// A count rather than a flag: when a query inside another's callback ends, the depth drops from 2
// to 1 and changes stay refused.
int& QueryDepth() {
  static int depth = 0;
  return depth;
}

// Compares addresses and never reads through wanted, which may point to freed memory.
bool HasBody(b2World& world, const b2Body* wanted) {
  for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
    if (body == wanted) return true;
  return false;
}

}  // namespace

b2World& PhysicsWorld() { return GetPhysicsSystem().GetWorld(); }

// To be held for the length of a query, because Box2D locks the world while stepping but not while
// querying.
TWorldQuery::TWorldQuery() { ++QueryDepth(); }
TWorldQuery::~TWorldQuery() { --QueryDepth(); }

// True tells the caller to return without touching the world; the script itself carries on.
bool WorldChangesRefused(const wchar_t* member) {
  if (!PhysicsWorld().IsLocked() && QueryDepth() == 0) return false;
  if (gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"%ls: the physics world is stepping or being queried; nothing was done", member);
  return true;
}

// The vector must not be null; infinity and NaN in either coordinate fail.
const b2Vec2& Finite(const b2Vec2* vector, const char* member) {
  if (!vector->IsValid()) ScriptFail((std::string(member) + ": the vector is not finite").c_str());
  return *vector;
}

float Finite(float value, const char* member) {
  if (!b2IsValid(value)) ScriptFail((std::string(member) + ": the number is not finite").c_str());
  return value;
}

// There is one world, so comparing addresses is enough.
b2World& ScriptWorld(b2World* world) {
  if (!world) Refuse("b2World", true);
  if (world != &PhysicsWorld()) Refuse("b2World", false);
  return *world;
}

// Walks the body list on each call, so its cost grows with the number of bodies.
b2Body& LiveBody(b2Body* body) {
  if (!body) Refuse("b2Body", true);
  if (!HasBody(PhysicsWorld(), body)) Refuse("b2Body", false);
  return *body;
}

// Fixtures have no list of their own in the world, hence the walk through each body's.
b2Fixture& LiveFixture(b2Fixture* fixture) {
  if (!fixture) Refuse("b2Fixture", true);
  for (b2Body* body = PhysicsWorld().GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* each = body->GetFixtureList(); each; each = each->GetNext())
      if (each == fixture) return *fixture;
  Refuse("b2Fixture", false);
}

b2Joint& LiveJoint(b2Joint* joint) {
  if (!joint) Refuse("b2Joint", true);
  for (b2Joint* each = PhysicsWorld().GetJointList(); each; each = each->GetNext())
    if (each == joint) return *joint;
  Refuse("b2Joint", false);
}

// A joint has one edge in each of its two bodies' lists, and either is found here.
b2JointEdge& LiveJointEdge(b2JointEdge* edge) {
  if (!edge) Refuse("b2JointEdge", true);
  for (b2Body* body = PhysicsWorld().GetBodyList(); body; body = body->GetNext())
    for (b2JointEdge* each = body->GetJointList(); each; each = each->next)
      if (each == edge) return *edge;
  Refuse("b2JointEdge", false);
}

// The world's list also holds contacts whose bounding boxes overlap without the shapes touching.
b2Contact& LiveContact(b2Contact* contact) {
  if (!contact) Refuse("b2Contact", true);
  for (b2Contact* each = PhysicsWorld().GetContactList(); each; each = each->GetNext())
    if (each == contact) return *contact;
  Refuse("b2Contact", false);
}
