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

/// A script's b2Vec2 is two floats, as Box2D's.
static_assert(sizeof(b2Vec2) == 8 && sizeof(b2AABB) == 16 && sizeof(b2Transform) == 16 && sizeof(b2Filter) == 6);
