// The definition records as scripts store them, in Box2D 2.3's layout, and their mapping onto
// Box2D 2.4's: user data as a plain word, "active" for enabled, and the mouse joint's
// frequency and damping ratio for its stiffness and damping.
#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_mouse_joint.h>

#include <cstdint>

struct ScriptFixtureDef {
  const b2Shape* shape;
  uint64_t userData;
  float friction;
  float restitution;
  float density;
  bool isSensor;
  b2Filter filter;
};
static_assert(sizeof(ScriptFixtureDef) == 40);

struct ScriptBodyDef {
  int32_t type;
  b2Vec2 position;
  float angle;
  b2Vec2 linearVelocity;
  float angularVelocity;
  float linearDamping;
  float angularDamping;
  bool allowSleep;
  bool awake;
  bool fixedRotation;
  bool bullet;
  bool active;
  uint64_t userData;
  float gravityScale;
};
static_assert(sizeof(ScriptBodyDef) == 64 && offsetof(ScriptBodyDef, userData) == 48);

/// A b2JointDef, and the start of a b2MouseJointDef.
struct ScriptJointDef {
  int32_t type;
  uint64_t userData;
  b2Body* bodyA;
  b2Body* bodyB;
  bool collideConnected;
};
static_assert(sizeof(ScriptJointDef) == 40 && offsetof(ScriptJointDef, collideConnected) == 32);

struct ScriptMouseJointDef {
  int32_t type;
  uint64_t userData;
  b2Body* bodyA;
  b2Body* bodyB;
  bool collideConnected;
  b2Vec2 target;
  float maxForce;
  float frequencyHz;
  float dampingRatio;
};
static_assert(sizeof(ScriptMouseJointDef) == 56 && offsetof(ScriptMouseJointDef, target) == 36);

b2FixtureDef ToBox2D(const ScriptFixtureDef& definition);
b2BodyDef ToBox2D(const ScriptBodyDef& definition);
/// bodyA and bodyB must be checked by the caller: the stiffness reads their masses.
b2MouseJointDef ToBox2D(const ScriptMouseJointDef& definition);
