// The physics value types: the definitions, filters, transforms and boxes, with their member
// lists in the type table.
#include "script/builtins/physics_lists.h"
#include "script/builtins/physics_records.h"
#include "script/builtins/native_type_lists.h"

#include <box2d/b2_collision.h>


namespace {

// Every word zero: Box2D's own constructor leaves the value as the storage held it.
void InitTransform(b2Transform* t) {
  t->p.SetZero();
  // All zero is not the identity rotation, whose cosine is 1: a transform left like this maps
  // every point to the origin.
  t->q.s = t->q.c = 0.0f;
}

// The defaults are read from a freshly made Box2D definition, so they cannot drift from the
// library's. The initialiser goes by position and must keep the field order of ScriptFixtureDef.
void InitFixtureDef(ScriptFixtureDef* d) {
  const b2FixtureDef made;
  *d = {made.shape, made.userData.pointer, made.friction, made.restitution, made.density, made.isSensor, made.filter};
}

// Also filled by position. The flags are all bool, so swapping two of them would still compile;
// Box2D's enabled lands in active.
void InitBodyDef(ScriptBodyDef* d) {
  const b2BodyDef made;
  *d = {made.type,          made.position,       made.angle,          made.linearVelocity, made.angularVelocity,
        made.linearDamping, made.angularDamping, made.allowSleep,     made.awake,          made.fixedRotation,
        made.bullet,        made.enabled,        made.userData.pointer, made.gravityScale};
}

// The default filter is category 1, a full mask and group 0, which collides with everything that
// accepts category 1.
void InitFilter(b2Filter* f) { *f = b2Filter(); }
void InitUserdata(uint64_t* u) { *u = 0; }

// An empty box at the origin still counts as valid, since its upper corner is not below its lower
// one.
void InitBox(b2AABB* t) { *t = b2AABB{b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f)}; }
// The corners are stored as given and not sorted; BoxIsValid tells whether lower is at most upper
// on both axes and all four numbers are finite.
void InitBoxWith(b2AABB* t, const b2Vec2* lower, const b2Vec2* upper) { *t = b2AABB{*lower, *upper}; }
bool BoxIsValid(const b2AABB* box) { return box->IsValid(); }
void BoxCenter(b2Vec2* result, const b2AABB* box) { *result = box->GetCenter(); }
// Extents are half the width and height: a box from (0, 0) to (4, 2) gives (2, 1).
void BoxExtents(b2Vec2* result, const b2AABB* box) { *result = box->GetExtents(); }
// For that same box the perimeter is 2 * (4 + 2) = 12.
float BoxPerimeter(const b2AABB* box) { return box->GetPerimeter(); }
// Grows the box in place until it covers the other as well.
void BoxCombine(b2AABB* box, const b2AABB* other) { box->Combine(*other); }
// The box's former corners do not count: it becomes the union of the two arguments.
void BoxCombineTwo(b2AABB* box, const b2AABB* first, const b2AABB* second) { box->Combine(*first, *second); }
// Shared edges count as inside, so a box contains itself.
bool BoxContains(const b2AABB* box, const b2AABB* other) { return box->Contains(*other); }

// The unknown type and null bodies make this a blank that CreateJoint refuses as it stands.
void InitJointDef(ScriptJointDef* d) { *d = {b2JointType::e_unknownJoint, 0, nullptr, nullptr, false}; }

// A script still has to set both bodies, and a maximum force above 0 if the joint is to pull at
// all.
void InitMouseJointDef(ScriptMouseJointDef* d) {
  // Box2D 2.3's defaults, before stiffness and damping replaced frequency and damping ratio.
  *d = {b2JointType::e_mouseJoint, 0, nullptr, nullptr, false, b2Vec2(0.0f, 0.0f), 0.0f, 5.0f, 0.7f};
}

}  // namespace

// Starts from Box2D's own defaults, so a field the script record lacks, such as the restitution
// threshold, keeps its default. The shape is passed by pointer and must live until the fixture is
// made.
b2FixtureDef ToBox2D(const ScriptFixtureDef& definition) {
  b2FixtureDef made;
  made.shape = definition.shape;
  made.userData.pointer = definition.userData;
  made.friction = definition.friction;
  made.restitution = definition.restitution;
  made.density = definition.density;
  made.isSensor = definition.isSensor;
  made.filter = definition.filter;
  return made;
}

b2BodyDef ToBox2D(const ScriptBodyDef& definition) {
  b2BodyDef made;
  // The cast checks nothing; CreateBody tests the range before it converts.
  made.type = static_cast<b2BodyType>(definition.type);
  made.position = definition.position;
  made.angle = definition.angle;
  made.linearVelocity = definition.linearVelocity;
  made.angularVelocity = definition.angularVelocity;
  made.linearDamping = definition.linearDamping;
  made.angularDamping = definition.angularDamping;
  made.allowSleep = definition.allowSleep;
  made.awake = definition.awake;
  made.fixedRotation = definition.fixedRotation;
  made.bullet = definition.bullet;
  made.enabled = definition.active;
  made.userData.pointer = definition.userData;
  made.gravityScale = definition.gravityScale;
  return made;
}

b2MouseJointDef ToBox2D(const ScriptMouseJointDef& definition) {
  // The constructor already sets the mouse joint type, so the record's type is not copied.
  b2MouseJointDef made;
  made.userData.pointer = definition.userData;
  made.bodyA = definition.bodyA;
  made.bodyB = definition.bodyB;
  made.collideConnected = definition.collideConnected;
  made.target = definition.target;
  made.maxForce = definition.maxForce;
  // Turns frequency and damping ratio into stiffness and damping for the bodies' masses at this
  // moment. With a static body A, a body B of mass 2, 5 Hz and ratio 0.7, the angular frequency is
  // about 31.4, stiffness 2 * 31.4² or about 1974, and damping 2 * 2 * 0.7 * 31.4 or about 88. A
  // later change of mass does not alter them.
  b2LinearStiffness(made.stiffness, made.damping, definition.frequencyHz, definition.dampingRatio, definition.bodyA,
                    definition.bodyB);
  return made;
}

const NativeMethodRecord kB2TransformMethods[] = {
    {"Init", 1, Address(&InitTransform), kTcVoid, {{"t", kTcB2Transform}}, 0, 1},
    {}};
const NativeMethodRecord kB2FixtureDefMethods[] = {
    {"Init", 1, Address(&InitFixtureDef), kTcVoid, {{"d", kTcB2FixtureDef}}, 0, 1},
    {}};
const NativeMethodRecord kB2BodyDefMethods[] = {
    {"Init", 1, Address(&InitBodyDef), kTcVoid, {{"d", kTcB2BodyDef}}, 0, 1},
    {}};
const NativeMethodRecord kB2FilterMethods[] = {
    {"Init", 1, Address(&InitFilter), kTcVoid, {{"f", kTcB2Filter}}, 0, 1},
    {}};
const NativeMethodRecord kUserdataMethods[] = {
    {"Init", 1, Address(&InitUserdata), kTcVoid, {{"u", kTcUserdata}}, 0, 1},
    {}};
// Init and Combine are each listed twice; the parameter lists tell the overloads apart.
const NativeMethodRecord kB2AABBMethods[] = {
    {"Init", 1, Address(&InitBox), kTcVoid, {{"t", kTcB2AABB}}, 0, 1},
    {"Init", 1, Address(&InitBoxWith), kTcVoid, {{"t", kTcB2AABB}, {"lower", kTcVec2}, {"upper", kTcVec2}}, 0, 1},
    {"IsValid", 0, Address(&BoxIsValid), kTcBool, {{"this", kTcB2AABB}}, 0, 1},
    {"GetCenter", 0, Address(&BoxCenter), kTcVec2, {{"this", kTcB2AABB}}, 0, 1},
    {"GetExtents", 0, Address(&BoxExtents), kTcVec2, {{"this", kTcB2AABB}}, 0, 1},
    {"GetPerimeter", 0, Address(&BoxPerimeter), kTcFloat, {{"this", kTcB2AABB}}, 0, 1},
    {"Combine", 0, Address(&BoxCombine), kTcVoid, {{"this", kTcB2AABB}, {"aabb", kTcB2AABB}}, 0, 1},
    {"Combine", 0, Address(&BoxCombineTwo), kTcVoid, {{"this", kTcB2AABB}, {"aabb1", kTcB2AABB}, {"aabb2", kTcB2AABB}}, 0, 1},
    {"Contains", 0, Address(&BoxContains), kTcBool, {{"this", kTcB2AABB}, {"aabb", kTcB2AABB}}, 0, 1},
    {}};
const NativeMethodRecord kB2JointDefMethods[] = {
    {"Init", 1, Address(&InitJointDef), kTcVoid, {{"this", kTcB2JointDef}}, 0, 1},
    {}};
const NativeMethodRecord kB2MouseJointDefMethods[] = {
    {"Init", 1, Address(&InitMouseJointDef), kTcVoid, {{"d", kTcB2MouseJointDef}}, 0, 1},
    {}};
