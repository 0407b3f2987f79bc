// The descriptor table's physics types, events, hooks and behaviours: the type records, and the
// member lists whose natives live elsewhere or which scripts override.
#include "script/builtins/engine_natives.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/physics_lists.h"

namespace {

const NativeFieldRecord kB2TransformFields[] = {
    {"pos", kTcVec2, 0},
    {"rotation", kTcFloat, 8},
    {}};

const NativeFieldRecord kB2AABBFields[] = {
    {"lowerBound", kTcVec2, 0},
    {"upperBound", kTcVec2, 8},
    {}};
const NativeFieldRecord kB2JointDefFields[] = {
    {"type", kTcB2JointType, 0},
    {"userData", kTcIntPtr, 8},
    {"bodyA", kTcB2Body, 16},
    {"bodyB", kTcB2Body, 24},
    {"collideConnected", kTcBool, 32},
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
    {"Body", 0, 1, Address(&ObjectBehaviourBody), 0, kTcB2Body},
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
