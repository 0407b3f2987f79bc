// The descriptor table's physics wrappers, events, hooks and behaviours: member lists and type records.
#include "script/builtins/engine_natives.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/value_natives.h"

namespace {

const NativeMethodRecord kB2TransformMethods[] = {
    {"Init", 1, Stub<446>(), kTcVoid, {{"t", kTcB2Transform}}, 0, 1},
    {}};
const NativeFieldRecord kB2TransformFields[] = {
    {"pos", kTcVec2, 0},
    {"rotation", kTcFloat, 8},
    {}};
const NativeMethodRecord kB2FixtureDefMethods[] = {
    {"Init", 1, Stub<447>(), kTcVoid, {{"d", kTcB2FixtureDef}}, 0, 1},
    {}};
const NativeMethodRecord kB2BodyMethods[] = {
    {"CreateFixture", 0, Stub<448>(), kTcVoid, {{"this", kTcB2Body}, {"def", kTcB2FixtureDef}}, 0, 1},
    {"DestroyFixture", 0, Stub<449>(), kTcVoid, {{"this", kTcB2Body}, {"fixture", kTcB2Fixture}}, 0, 1},
    {"SetTransform", 0, Stub<450>(), kTcVoid, {{"this", kTcB2Body}, {"position", kTcVec2}, {"angle", kTcFloat}}, 0, 1},
    {"ApplyForce", 0, Stub<451>(), kTcVoid, {{"this", kTcB2Body}, {"force", kTcVec2}, {"point", kTcVec2}, {"wake", kTcBool}}, 0, 1},
    {"ApplyForceToCenter", 0, Stub<452>(), kTcVoid, {{"this", kTcB2Body}, {"force", kTcVec2}, {"wake", kTcBool}}, 0, 1},
    {"ApplyTorque", 0, Stub<453>(), kTcVoid, {{"this", kTcB2Body}, {"torque", kTcFloat}, {"wake", kTcBool}}, 0, 1},
    {"ApplyLinearImpulse", 0, Stub<454>(), kTcVoid, {{"this", kTcB2Body}, {"impulse", kTcVec2}, {"point", kTcVec2}, {"wake", kTcBool}}, 0, 1},
    {"ApplyLinearImpulseToCenter", 0, Stub<455>(), kTcVoid, {{"this", kTcB2Body}, {"impulse", kTcVec2}, {"wake", kTcBool}}, 0, 1},
    {"ApplyAngularImpulse", 0, Stub<456>(), kTcVoid, {{"this", kTcB2Body}, {"impulse", kTcFloat}, {"wake", kTcBool}}, 0, 1},
    {"ResetMassData", 0, Stub<457>(), kTcVoid, {{"this", kTcB2Body}}, 0, 1},
    {"GetWorldPoint", 0, Stub<458>(), kTcVec2, {{"this", kTcB2Body}, {"localPoint", kTcVec2}}, 0, 1},
    {"GetWorldVector", 0, Stub<459>(), kTcVec2, {{"this", kTcB2Body}, {"localVector", kTcVec2}}, 0, 1},
    {"GetLocalPoint", 0, Stub<460>(), kTcVec2, {{"this", kTcB2Body}, {"worldPoint", kTcVec2}}, 0, 1},
    {"GetLocalVector", 0, Stub<461>(), kTcVec2, {{"this", kTcB2Body}, {"worldVector", kTcVec2}}, 0, 1},
    {"GetLinearVelocityFromWorldPoint", 0, Stub<462>(), kTcVec2, {{"this", kTcB2Body}, {"worldPoint", kTcVec2}}, 0, 1},
    {"GetLinearVelocityFromLocalPoint", 0, Stub<463>(), kTcVec2, {{"this", kTcB2Body}, {"localPoint", kTcVec2}}, 0, 1},
    {}};
const NativePropertyRecord kB2BodyProperties[] = {
    {"Transform", 0, 1, Stub<464>(), 0, kTcB2Transform},
    {"Position", 0, 1, Stub<465>(), 0, kTcVec2},
    {"Angle", 0, 1, Stub<466>(), 0, kTcFloat},
    {"WorldCenter", 0, 1, Stub<467>(), 0, kTcVec2},
    {"LocalCenter", 0, 1, Stub<468>(), 0, kTcVec2},
    {"LinearVelocity", 0, 1, Stub<469>(), Stub<470>(), kTcVec2},
    {"AngularVelocity", 0, 1, Stub<471>(), Stub<472>(), kTcFloat},
    {"Mass", 0, 1, Stub<473>(), 0, kTcFloat},
    {"Inertia", 0, 1, Stub<474>(), 0, kTcFloat},
    {"LinearDamping", 0, 1, Stub<475>(), Stub<476>(), kTcFloat},
    {"AngularDamping", 0, 1, Stub<477>(), Stub<478>(), kTcFloat},
    {"GravityScale", 0, 1, Stub<479>(), Stub<480>(), kTcFloat},
    {"Type", 0, 1, Stub<481>(), Stub<482>(), kTcB2BodyType},
    {"Bullet", 0, 1, Stub<483>(), Stub<484>(), kTcBool},
    {"SleepingAllowed", 0, 1, Stub<485>(), Stub<486>(), kTcBool},
    {"Awake", 0, 1, Stub<487>(), Stub<488>(), kTcBool},
    {"Active", 0, 1, Stub<489>(), Stub<490>(), kTcBool},
    {"FixedRotation", 0, 1, Stub<491>(), Stub<492>(), kTcBool},
    {"FixtureList", 0, 1, Stub<493>(), 0, kTcB2Fixture},
    {"JointList", 0, 1, Stub<494>(), 0, kTcB2JointEdge},
    {"ContactList", 0, 1, Stub<495>(), 0, kTcB2ContactEdge},
    {"Next", 0, 1, Stub<496>(), 0, kTcB2Body},
    {"EntityID", 0, 1, Stub<497>(), 0, kTcInt},
    {"World", 0, 1, Stub<498>(), 0, kTcB2World},
    {}};
const NativePropertyRecord kB2JointEdgeProperties[] = {
    {"OtherBody", 0, 1, Stub<499>(), 0, kTcB2Body},
    {"Joint", 0, 1, Stub<500>(), 0, kTcB2Joint},
    {"Prev", 0, 1, Stub<501>(), 0, kTcB2JointEdge},
    {"Next", 0, 1, Stub<502>(), 0, kTcB2JointEdge},
    {}};
const NativeMethodRecord kB2BodyDefMethods[] = {
    {"Init", 1, Stub<503>(), kTcVoid, {{"d", kTcB2BodyDef}}, 0, 1},
    {}};
const NativeMethodRecord kB2FilterMethods[] = {
    {"Init", 1, Stub<504>(), kTcVoid, {{"f", kTcB2Filter}}, 0, 1},
    {}};
const NativeMethodRecord kUserdataMethods[] = {
    {"Init", 1, Address(&UserdataInit), kTcVoid, {{"u", kTcUserdata}}, 0, 1},
    {}};
const NativeMethodRecord kB2AABBMethods[] = {
    {"Init", 1, Stub<506>(), kTcVoid, {{"t", kTcB2AABB}}, 0, 1},
    {"Init", 1, Stub<507>(), kTcVoid, {{"t", kTcB2AABB}, {"lower", kTcVec2}, {"upper", kTcVec2}}, 0, 1},
    {"IsValid", 0, Stub<508>(), kTcBool, {{"this", kTcB2AABB}}, 0, 1},
    {"GetCenter", 0, Stub<509>(), kTcVec2, {{"this", kTcB2AABB}}, 0, 1},
    {"GetExtents", 0, Stub<510>(), kTcVec2, {{"this", kTcB2AABB}}, 0, 1},
    {"GetPerimeter", 0, Stub<511>(), kTcFloat, {{"this", kTcB2AABB}}, 0, 1},
    {"Combine", 0, Stub<512>(), kTcVoid, {{"this", kTcB2AABB}, {"aabb", kTcB2AABB}}, 0, 1},
    {"Combine", 0, Stub<513>(), kTcVoid, {{"this", kTcB2AABB}, {"aabb1", kTcB2AABB}, {"aabb2", kTcB2AABB}}, 0, 1},
    {"Contains", 0, Stub<514>(), kTcBool, {{"this", kTcB2AABB}, {"aabb", kTcB2AABB}}, 0, 1},
    {}};
const NativeFieldRecord kB2AABBFields[] = {
    {"lowerBound", kTcVec2, 0},
    {"upperBound", kTcVec2, 8},
    {}};
const NativeMethodRecord kB2JointMethods[] = {
    {"GetReactionForce", 0, Stub<515>(), kTcVec2, {{"this", kTcB2Joint}, {"inv_dt", kTcFloat}}, 0, 1},
    {"GetReactionTorque", 0, Stub<516>(), kTcFloat, {{"this", kTcB2Joint}, {"inv_dt", kTcFloat}}, 0, 1},
    {"IsActive", 0, Stub<517>(), kTcBool, {{"this", kTcB2Joint}}, 0, 1},
    {"GetCollideConnected", 0, Stub<518>(), kTcBool, {{"this", kTcB2Joint}}, 0, 1},
    {}};
const NativePropertyRecord kB2JointProperties[] = {
    {"Type", 0, 1, Stub<519>(), 0, kTcB2JointType},
    {"BodyA", 0, 1, Stub<520>(), 0, kTcB2Body},
    {"BodyB", 0, 1, Stub<521>(), 0, kTcB2Body},
    {"AnchorA", 0, 1, Stub<522>(), 0, kTcVec2},
    {"AnchorB", 0, 1, Stub<523>(), 0, kTcVec2},
    {"Next", 0, 1, Stub<524>(), 0, kTcB2Joint},
    {}};
const NativeMethodRecord kB2JointDefMethods[] = {
    {"Init", 1, Stub<525>(), kTcVoid, {{"this", kTcB2JointDef}}, 0, 1},
    {}};
const NativeFieldRecord kB2JointDefFields[] = {
    {"type", kTcB2JointType, 0},
    {"userData", kTcIntPtr, 8},
    {"bodyA", kTcB2Body, 16},
    {"bodyB", kTcB2Body, 24},
    {"collideConnected", kTcBool, 32},
    {}};
const NativeMethodRecord kB2MouseJointDefMethods[] = {
    {"Init", 1, Stub<526>(), kTcVoid, {{"d", kTcB2MouseJointDef}}, 0, 1},
    {}};
const NativeFieldRecord kB2MouseJointDefFields[] = {
    {"type", kTcB2JointType, 0},
    {"userData", kTcIntPtr, 8},
    {"bodyA", kTcB2Body, 16},
    {"bodyB", kTcB2Body, 24},
    {"collideConnected", kTcBool, 32},
    {"target", kTcVec2, 36},
    {"maxForce", kTcFloat, 44},
    {"frequencyHz", kTcFloat, 48},
    {"dampingRatio", kTcFloat, 52},
    {}};
const NativePropertyRecord kB2MouseJointProperties[] = {
    {"Target", 0, 1, Stub<527>(), Stub<528>(), kTcVec2},
    {}};
const NativeMethodRecord kB2WorldMethods[] = {
    {"SetContactFilter", 0, Stub<529>(), kTcVoid, {{"this", kTcB2World}, {"filter", kTcB2ContactFilter}}, 0, 1},
    {"CreateBody", 0, Stub<530>(), kTcB2Body, {{"this", kTcB2World}, {"def", kTcB2BodyDef}}, 0, 1},
    {"DestroyBody", 0, Stub<531>(), kTcVoid, {{"this", kTcB2World}, {"body", kTcB2Body}}, 0, 1},
    {"CreateJoint", 0, Stub<532>(), kTcB2Joint, {{"this", kTcB2World}, {"def", kTcB2JointDef}}, 0, 1},
    {"DestroyJoint", 0, Stub<533>(), kTcVoid, {{"this", kTcB2World}, {"joint", kTcB2Joint}}, 0, 1},
    {"ClearForces", 0, Stub<534>(), kTcVoid, {{"this", kTcB2World}}, 0, 1},
    {"DrawDebugData", 0, Stub<535>(), kTcVoid, {{"this", kTcB2World}}, 0, 1},
    {"QueryAABB", 0, Stub<536>(), kTcVoid, {{"this", kTcB2World}, {"callback", kTcB2QueryCallback}, {"aabb", kTcB2AABB}}, 0, 1},
    {"RayCast", 0, Stub<537>(), kTcVoid, {{"this", kTcB2World}, {"callback", kTcB2RayCastCallback}, {"point1", kTcVec2}, {"point2", kTcVec2}}, 0, 1},
    {"ShiftOrigin", 0, Stub<538>(), kTcVoid, {{"this", kTcB2World}, {"newOrigin", kTcVec2}}, 0, 1},
    {}};
const NativePropertyRecord kB2WorldProperties[] = {
    {"Instance", 1, 0, Stub<539>(), 0, kTcB2World},
    {"BodyList", 0, 1, Stub<540>(), 0, kTcB2Body},
    {"JointList", 0, 1, Stub<541>(), 0, kTcB2Joint},
    {"ContactList", 0, 1, Stub<542>(), 0, kTcB2Contact},
    {"AllowSleeping", 0, 1, Stub<543>(), Stub<544>(), kTcBool},
    {"WarmStarting", 0, 1, Stub<545>(), Stub<546>(), kTcBool},
    {"ContinuousPhysics", 0, 1, Stub<547>(), Stub<548>(), kTcBool},
    {"SubStepping", 0, 1, Stub<549>(), Stub<550>(), kTcBool},
    {"ProxyCount", 0, 1, Stub<551>(), 0, kTcInt},
    {"BodyCount", 0, 1, Stub<552>(), 0, kTcInt},
    {"JointCount", 0, 1, Stub<553>(), 0, kTcInt},
    {"ContactCount", 0, 1, Stub<554>(), 0, kTcInt},
    {"TreeHeight", 0, 1, Stub<555>(), 0, kTcInt},
    {"TreeBalance", 0, 1, Stub<556>(), 0, kTcInt},
    {"TreeQuality", 0, 1, Stub<557>(), 0, kTcFloat},
    {"Gravity", 0, 1, Stub<558>(), Stub<559>(), kTcVec2},
    {"Locked", 0, 1, Stub<560>(), 0, kTcBool},
    {"AutoClearForces", 0, 1, Stub<561>(), Stub<562>(), kTcBool},
    {}};
const NativeMethodRecord kB2FixtureMethods[] = {
    {"GetType", 0, Stub<563>(), kTcB2ShapeType, {{"this", kTcB2Fixture}}, 0, 1},
    {"Refilter", 0, Stub<564>(), kTcVoid, {{"this", kTcB2Fixture}}, 0, 1},
    {"TestPoint", 0, Stub<565>(), kTcBool, {{"this", kTcB2Fixture}, {"p", kTcVec2}}, 0, 1},
    {"GetAABB", 0, Stub<566>(), kTcB2AABB, {{"this", kTcB2Fixture}, {"childIndex", kTcInt}}, 0, 1},
    {}};
const NativePropertyRecord kB2FixtureProperties[] = {
    {"IsSensor", 0, 1, Stub<567>(), Stub<568>(), kTcBool},
    {"FilterData", 0, 1, Stub<569>(), Stub<570>(), kTcB2Filter},
    {"Body", 0, 1, Stub<571>(), 0, kTcB2Body},
    {"Next", 0, 1, Stub<572>(), 0, kTcB2Fixture},
    {"Density", 0, 1, Stub<573>(), Stub<574>(), kTcFloat},
    {"Friction", 0, 1, Stub<575>(), Stub<576>(), kTcFloat},
    {"Restitution", 0, 1, Stub<577>(), Stub<578>(), kTcFloat},
    {}};
const NativeMethodRecord kB2ContactMethods[] = {
    {"ResetFriction", 0, Stub<579>(), kTcVoid, {{"this", kTcB2Contact}}, 0, 1},
    {"ResetRestitution", 0, Stub<580>(), kTcVoid, {{"this", kTcB2Contact}}, 0, 1},
    {}};
const NativePropertyRecord kB2ContactProperties[] = {
    {"IsTouching", 0, 1, Stub<581>(), 0, kTcBool},
    {"Enabled", 0, 1, Stub<582>(), Stub<583>(), kTcBool},
    {"Next", 0, 1, Stub<584>(), 0, kTcB2Contact},
    {"FixtureA", 0, 1, Stub<585>(), 0, kTcB2Fixture},
    {"ChildIndexA", 0, 1, Stub<586>(), 0, kTcInt},
    {"FixtureB", 0, 1, Stub<587>(), 0, kTcB2Fixture},
    {"ChildIndexB", 0, 1, Stub<588>(), 0, kTcInt},
    {"Friction", 0, 1, Stub<589>(), Stub<590>(), kTcFloat},
    {"Restitution", 0, 1, Stub<591>(), Stub<592>(), kTcFloat},
    {"TangentSpeed", 0, 1, Stub<593>(), Stub<594>(), kTcFloat},
    {}};
const NativeMethodRecord kB2ContactFilterMethods[] = {
    {"ShouldCollide", 0, 16, kTcBool, {{"this", kTcB2ContactFilter}, {"fixtureA", kTcB2Fixture}, {"fixtureB", kTcB2Fixture}}, 1, 1},
    {}};
const NativeMethodRecord kB2QueryCallbackMethods[] = {
    {"ReportFixture", 0, 16, kTcBool, {{"this", kTcB2QueryCallback}, {"fixture", kTcB2Fixture}}, 1, 1},
    {}};
const NativeMethodRecord kB2RayCastCallbackMethods[] = {
    {"ReportFixture", 0, 16, kTcFloat, {{"this", kTcB2RayCastCallback}, {"fixture", kTcB2Fixture}, {"point", kTcVec2}, {"normal", kTcVec2}, {"fraction", kTcFloat}}, 1, 1},
    {}};
const NativeMethodRecord kTextRenderHookMethods[] = {
    {"TextRender", 0, 0, kTcBool, {{"this", kTcTextRenderHook}, {"text", kTcActiveText}, {"strs", kTcStringArray}, {"widths", kTcIntArray}, {"point", kTcPoint}, {"alignment", kTcTextAlignment}, {"alpha", kTcFloat}}, 1, 1},
    {}};
const NativeMethodRecord kTextTextHookMethods[] = {
    {"TextText", 0, 0, kTcVoid, {{"this", kTcTextTextHook}, {"text", kTcActiveText}}, 1, 1},
    {}};
const NativeMethodRecord kMouseEventMethods[] = {
    {"Capture", 0, Address(&MouseEventIgnored), kTcVoid, {{"this", kTcMouseEvent}}, 0, 1},
    {"Skip", 0, Address(&MouseEventIgnored), kTcVoid, {{"this", kTcMouseEvent}}, 0, 1},
    {}};
const NativeFieldRecord kMouseEventFields[] = {
    {"Type", kTcEventType, 0},
    {"Position", kTcPoint, 4},
    {"Button", kTcInt, 12},
    {}};
const NativeFieldRecord kControllerEventFields[] = {
    {"Type", kTcEventType, 0},
    {"X", kTcFloat, 4},
    {"Axis", kTcInt, 8},
    {}};
const NativeFieldRecord kKeyEventFields[] = {
    {"Type", kTcEventType, 0},
    {"KeyCode", kTcInt, 4},
    {"Char", kTcInt, 8},
    {"Mod", kTcInt, 12},
    {}};
const NativeMethodRecord kQuenvalineListenerMethods[] = {
    {"OnEvent", 0, 0, kTcVoid, {{"this", kTcQuenvalineListener}, {"field", kTcQelField}, {"ptr", kTcQelObjPtr}}, 1, 1},
    {}};
const NativeMethodRecord kGameBehaviourMethods[] = {
    {"Awake", 0, 16, kTcVoid, {{"this", kTcGameBehaviour}}, 1, 1},
    {"OnDestroy", 0, 24, kTcVoid, {{"this", kTcGameBehaviour}}, 1, 1},
    {"FixedUpdate", 0, 32, kTcVoid, {{"this", kTcGameBehaviour}}, 1, 1},
    {"Update", 0, 40, kTcVoid, {{"this", kTcGameBehaviour}, {"delta", kTcInt}}, 1, 1},
    {"Render", 0, 48, kTcVoid, {{"this", kTcGameBehaviour}}, 1, 1},
    {"MouseEvent", 0, 56, kTcVoid, {{"this", kTcGameBehaviour}, {"evt", kTcMouseEvent}}, 1, 1},
    {"KeyboardEvent", 0, 64, kTcVoid, {{"this", kTcGameBehaviour}, {"evt", kTcKeyEvent}}, 1, 1},
    {"ControllerEvent", 0, 72, kTcVoid, {{"this", kTcGameBehaviour}, {"evt", kTcControllerEvent}}, 1, 1},
    {"SceneChanged", 0, 80, kTcVoid, {{"this", kTcGameBehaviour}}, 1, 1},
    {}};
const NativeMethodRecord kObjectBehaviourMethods[] = {
    {"Awake", 0, 16, kTcVoid, {{"this", kTcObjectBehaviour}}, 1, 1},
    {"OnDestroy", 0, 24, kTcVoid, {{"this", kTcObjectBehaviour}}, 1, 1},
    {"FixedUpdate", 0, 32, kTcVoid, {{"this", kTcObjectBehaviour}}, 1, 1},
    {"Update", 0, 40, kTcVoid, {{"this", kTcObjectBehaviour}, {"delta", kTcInt}}, 1, 1},
    {"Render", 0, 48, kTcVoid, {{"this", kTcObjectBehaviour}}, 1, 1},
    {"MouseEvent", 0, 56, kTcVoid, {{"this", kTcObjectBehaviour}, {"evt", kTcMouseEvent}}, 1, 1},
    {"OnContact", 0, 64, kTcVoid, {{"this", kTcObjectBehaviour}, {"contact", kTcB2Contact}}, 1, 1},
    {"OnContactEnd", 0, 72, kTcVoid, {{"this", kTcObjectBehaviour}, {"contact", kTcB2Contact}}, 1, 1},
    {}};
const NativePropertyRecord kObjectBehaviourProperties[] = {
    {"Body", 0, 1, Stub<597>(), 0, kTcB2Body},
    {}};
const NativeMethodRecord kCharacterBehaviourMethods[] = {
    {"Awake", 0, 16, kTcVoid, {{"this", kTcCharacterBehaviour}}, 1, 1},
    {"OnDestroy", 0, 24, kTcVoid, {{"this", kTcCharacterBehaviour}}, 1, 1},
    {"OnStateChange", 0, 32, kTcVoid, {{"this", kTcCharacterBehaviour}}, 1, 1},
    {"MouseEvent", 0, 40, kTcVoid, {{"this", kTcCharacterBehaviour}, {"evt", kTcMouseEvent}}, 1, 1},
    {"Render", 0, 48, kTcVoid, {{"this", kTcCharacterBehaviour}}, 1, 1},
    {"Update", 0, 56, kTcVoid, {{"this", kTcCharacterBehaviour}, {"delta", kTcInt}}, 1, 1},
    {"FixedUpdate", 0, 64, kTcVoid, {{"this", kTcCharacterBehaviour}}, 1, 1},
    {}};
const NativeMethodRecord kSceneBehaviourMethods[] = {
    {"BeginScene", 0, 16, kTcVoid, {{"this", kTcSceneBehaviour}}, 1, 1},
    {"EndScene", 0, 24, kTcVoid, {{"this", kTcSceneBehaviour}}, 1, 1},
    {"MouseEvent", 0, 32, kTcVoid, {{"this", kTcSceneBehaviour}, {"evt", kTcMouseEvent}}, 1, 1},
    {"Render", 0, 40, kTcVoid, {{"this", kTcSceneBehaviour}}, 1, 1},
    {"Update", 0, 48, kTcVoid, {{"this", kTcSceneBehaviour}, {"delta", kTcInt}}, 1, 1},
    {"FixedUpdate", 0, 56, kTcVoid, {{"this", kTcSceneBehaviour}}, 1, 1},
    {}};
const NativeMethodRecord kButtonBehaviourMethods[] = {
    {"Awake", 0, 16, kTcVoid, {{"this", kTcButtonBehaviour}}, 1, 1},
    {"OnDestroy", 0, 24, kTcVoid, {{"this", kTcButtonBehaviour}}, 1, 1},
    {"MouseEvent", 0, 32, kTcVoid, {{"this", kTcButtonBehaviour}, {"evt", kTcMouseEvent}}, 1, 1},
    {"Render", 0, 40, kTcVoid, {{"this", kTcButtonBehaviour}}, 1, 1},
    {"Update", 0, 48, kTcVoid, {{"this", kTcButtonBehaviour}, {"delta", kTcInt}}, 1, 1},
    {"FixedUpdate", 0, 56, kTcVoid, {{"this", kTcButtonBehaviour}}, 1, 1},
    {}};
const NativeMethodRecord kInterfaceBehaviourMethods[] = {
    {"Awake", 0, 16, kTcVoid, {{"this", kTcInterfaceBehaviour}}, 1, 1},
    {"OnDestroy", 0, 24, kTcVoid, {{"this", kTcInterfaceBehaviour}}, 1, 1},
    {"MouseEvent", 0, 32, kTcVoid, {{"this", kTcInterfaceBehaviour}, {"evt", kTcMouseEvent}}, 1, 1},
    {"Render", 0, 40, kTcVoid, {{"this", kTcInterfaceBehaviour}}, 1, 1},
    {"Update", 0, 48, kTcVoid, {{"this", kTcInterfaceBehaviour}, {"delta", kTcInt}}, 1, 1},
    {"FixedUpdate", 0, 56, kTcVoid, {{"this", kTcInterfaceBehaviour}}, 1, 1},
    {}};
const NativeMethodRecord kAudioSourceMethods[] = {
    {"FillBuffer", 0, 16, kTcVoid, {{"this", kTcAudioSource}, {"buffer", kTcFloatArray}, {"count", kTcInt}}, 1, 1},
    {}};

}  // namespace

const NativeTypeRecord kPhysicsTypeRecords[31] = {
    {"b2Transform", 16, kB2TransformMethods, nullptr, kB2TransformFields, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"b2FixtureDef", 40, kB2FixtureDefMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"b2Body", 0, kB2BodyMethods, kB2BodyProperties, nullptr, nullptr, nullptr, 1, 0, 0, 0, 0},
    {"b2JointEdge", 0, nullptr, kB2JointEdgeProperties, nullptr, nullptr, nullptr, 1, 0, 0, 0, 0},
    {"b2BodyDef", 64, kB2BodyDefMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"b2Filter", 6, kB2FilterMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"userdata", 8, kUserdataMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"b2AABB", 16, kB2AABBMethods, nullptr, kB2AABBFields, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"b2Joint", 0, kB2JointMethods, kB2JointProperties, nullptr, nullptr, nullptr, 1, 0, 0, 0, 0},
    {"b2JointDef", 40, kB2JointDefMethods, nullptr, kB2JointDefFields, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"b2MouseJointDef", 56, kB2MouseJointDefMethods, nullptr, kB2MouseJointDefFields, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"b2MouseJoint", 0, nullptr, kB2MouseJointProperties, nullptr, nullptr, nullptr, 1, 0, 0, 0, 0},
    {"b2World", 0, kB2WorldMethods, kB2WorldProperties, nullptr, nullptr, nullptr, 1, 0, 0, 0, 0},
    {"b2Fixture", 0, kB2FixtureMethods, kB2FixtureProperties, nullptr, nullptr, nullptr, 1, 0, 0, 0, 0},
    {"b2Contact", 0, kB2ContactMethods, kB2ContactProperties, nullptr, nullptr, nullptr, 1, 0, 0, 0, 0},
    {"b2ContactFilter", 0, kB2ContactFilterMethods, nullptr, nullptr, nullptr, nullptr, 0, 1, 0, 0, 0},
    {"b2QueryCallback", 0, kB2QueryCallbackMethods, nullptr, nullptr, nullptr, nullptr, 0, 1, 0, 0, 0},
    {"b2RayCastCallback", 0, kB2RayCastCallbackMethods, nullptr, nullptr, nullptr, nullptr, 0, 1, 0, 0, 0},
    {"TextRenderHook", 0, kTextRenderHookMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"TextTextHook", 0, kTextTextHookMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"MouseEvent", 16, kMouseEventMethods, nullptr, kMouseEventFields, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"ControllerEvent", 16, nullptr, nullptr, kControllerEventFields, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"KeyEvent", 16, nullptr, nullptr, kKeyEventFields, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"QuenvalineListener", 0, kQuenvalineListenerMethods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"GameBehaviour", 0, kGameBehaviourMethods, nullptr, nullptr, "Game", &gGameBehaviourNativeClass, 0, 0, 0, 0, 0},
    {"ObjectBehaviour", 0, kObjectBehaviourMethods, kObjectBehaviourProperties, nullptr, "Object", &gObjectBehaviourNativeClass, 0, 0, 0, 0, 0},
    {"CharacterBehaviour", 0, kCharacterBehaviourMethods, nullptr, nullptr, "Character", &gCharacterBehaviourNativeClass, 0, 0, 0, 0, 0},
    {"SceneBehaviour", 0, kSceneBehaviourMethods, nullptr, nullptr, "Scene", &gSceneBehaviourNativeClass, 0, 0, 0, 0, 0},
    {"ButtonBehaviour", 0, kButtonBehaviourMethods, nullptr, nullptr, "Button", &gButtonBehaviourNativeClass, 0, 0, 0, 0, 0},
    {"InterfaceBehaviour", 0, kInterfaceBehaviourMethods, nullptr, nullptr, "Interface", &gInterfaceBehaviourNativeClass, 0, 0, 0, 0, 0},
    {"AudioSource", 0, kAudioSourceMethods, nullptr, nullptr, "AudioSource", &gAudioSourceNativeClass, 0, 0, 0, 0, 0},
};
