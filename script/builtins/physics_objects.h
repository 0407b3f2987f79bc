// The Box2D objects that scripts hold: the world of the player's physics system and the bodies,
// fixtures, joints and contacts in it. Every native checks its objects here before it hands them
// to Box2D, so that a null one or one no longer in the world fails the script call instead of
// reaching freed memory.
#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

/// The physics system's world.
b2World& PhysicsWorld();
/// The world when it is the physics system's; fails the call otherwise.
b2World& ScriptWorld(b2World* world);
b2Body& LiveBody(b2Body* body);
b2Fixture& LiveFixture(b2Fixture* fixture);
b2Joint& LiveJoint(b2Joint* joint);
b2JointEdge& LiveJointEdge(b2JointEdge* edge);
b2Contact& LiveContact(b2Contact* contact);

/// The vector when both parts are finite; fails the call otherwise (Debian's Box2D keeps its
/// asserts, and a NaN reaches one in the broad phase).
const b2Vec2& Finite(const b2Vec2* vector, const char* member);
float Finite(float value, const char* member);

/// Marks a query of the world for as long as it lives: Box2D walks its tree while it calls the
/// script, so the script must not change the world meanwhile.
class TWorldQuery {
public:
  TWorldQuery();
  ~TWorldQuery();
  TWorldQuery(const TWorldQuery&) = delete;
  TWorldQuery& operator=(const TWorldQuery&) = delete;
};
/// Bodies, fixtures and joints can be neither made nor destroyed: the world steps or a query
/// calls a script. Logs that member did nothing when so.
bool WorldChangesRefused(const wchar_t* member);

/// A script's b2Vec2 is two floats, as Box2D's.
static_assert(sizeof(b2Vec2) == 8 && sizeof(b2AABB) == 16 && sizeof(b2Transform) == 16 && sizeof(b2Filter) == 6);
