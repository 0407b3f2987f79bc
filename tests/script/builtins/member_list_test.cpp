// The descriptor table against the member list it was written from: every type in order, its
// value size, its members' names with their form counts, property flags and field types.
#include "script/builtins/native_descriptors.h"
#include "script/builtins/type_code_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ListedType {
  const char* name;
  int32_t size;
  const char* methods;     ///< names in order, "Name*N" for N forms
  const char* properties;  ///< "Name", "/static" and "/settable" as the list marks them
  const char* fields;      ///< "name:type"
};

// Transcribed from the list of types with their members.
const ListedType kListed[] = {
    {"string", 0,
     "Init*2 ToCharArray CleanUp Clone Assign AddAssign*2 Add*2 Eq Neq Index*2 Newindex*2 Reverse "
     "Substring Contains IndexOf*2 LastIndexOf*2 StartsWith EndsWith Insert Remove Replace "
     "FromHexString Trim Split Join*2 FromBase64 Le Leq Ge Geq Resize",
     "Len Range Sha1 MD5 Base64 Uppercased Lowercased HexString Trimmed IntPtr",
     ""},
    {"wstring", 24,
     "Init*3 ToCharArray CleanUp Clone Assign AddAssign*3 Add*2 Eq Neq Index*2 Newindex*2 Reverse "
     "Substring Contains IndexOf*2 LastIndexOf*2 StartsWith EndsWith Insert Remove Replace Trim Split "
     "Join*2 Le Leq Ge Geq ToString",
     "Len Range Uppercased Lowercased Trimmed",
     ""},
    {"char", 0,
     "Init*2 Add Sub Eq Neq ToString",
     "Int",
     ""},
    {"int", 0,
     "Init*3 AddAssign SubAssign MulAssign DivAssign BorAssign BandAssign ShlAssign ShrAssign "
     "XorAssign ModAssign Add Sub Mul Div Mod Ge Le Geq Leq Eq Neq Bor Band Bnot Neg Shl Shr Xor Inc "
     "Dec ToString*2 Parse",
     "MaxValue/static MinValue/static",
     ""},
    {"long", 0,
     "Init*3 AddAssign SubAssign MulAssign DivAssign BorAssign BandAssign ShlAssign ShrAssign "
     "XorAssign ModAssign Add Sub Mul Div Mod Ge Le Geq Leq Eq Neq Bor Band Bnot Neg Shl Shr Xor Inc "
     "Dec ToString*2 Parse",
     "MaxValue/static MinValue/static",
     ""},
    {"float", 0,
     "Init*3 Init2 AddAssign SubAssign MulAssign DivAssign ModAssign Add Sub Mul Div Mod Ge Le Geq Leq "
     "Eq Neq Neg ToString*2 Parse",
     "Bits",
     ""},
    {"double", 0,
     "Init*2 Init2 AddAssign SubAssign MulAssign DivAssign ModAssign Add Sub Mul Div Mod Ge Le Geq Leq "
     "Eq Neq Neg ToString",
     "",
     ""},
    {"bool", 0,
     "And Or Not Xor Eq Neq ToString",
     "",
     ""},
    {"Math", 0,
     "Abs*2 Max Min Round*2 Floor*2 Ceil*2 Sqrt*2 Sin*2 Cos*2 Pow",
     "Pi/static",
     ""},
    {"mat3", 36,
     "Init Scale Mul",
     "",
     ""},
    {"mat4", 64,
     "Init Scale Translate Index Newindex Mul*2 Add Sub Div MulAssign AddAssign SubAssign DivAssign "
     "Ortho",
     "",
     ""},
    {"vec2", 8,
     "Init*2 Clone Assign Index Newindex Normalize Dot Reflect Distance Mul*3 Add*3 Sub*3 FromAngle "
     "Point Div*2 MulAssign*2 AddAssign*2 SubAssign*2 DivAssign*2 ToString",
     "Len Normalized",
     "x:float y:float"},
    {"vec3", 12,
     "Init*2 Clone Assign Index Newindex Normalize Dot Cross Reflect Distance Mul*2 Add*2 Sub*2 Div*2 "
     "MulAssign*2 AddAssign*2 SubAssign*2 DivAssign*2 ToString",
     "Len Normalized",
     "x:float y:float z:float"},
    {"vec4", 16,
     "Init*2 Clone Assign Index Newindex Normalize Dot Reflect Distance Mul*2 Add*2 Sub*2 Div*2 "
     "MulAssign*2 AddAssign*2 SubAssign*2 DivAssign*2 ToString",
     "Len Normalized",
     "x:float y:float z:float w:float"},
    {"path", 24,
     "CleanUp Init*2 Clone Assign ToString",
     "",
     ""},
    {"point", 8,
     "Init*2 Clone Assign Add Sub AddAssign SubAssign Mul*2 Div*2 MulAssign*2 DivAssign*2 ToString",
     "",
     "x:int y:int"},
    {"Color", 16,
     "Init*3 Assign Clone Interpolate FromHSV ToHSV",
     "White/static Black/static Int",
     "R:float G:float B:float A:float"},
    {"range", 0,
     "Init Clone ToString ToArray Shuffled Random Contains Map",
     "Upper",
     "start:int end:int stride:int"},
    {"sprite", 80,
     "CleanUp Init Assign Clone ToString GetPath SetPath",
     "",
     ""},
    {"rect", 16,
     "Init*2 Assign Clone ToString",
     "",
     "x:int y:int w:int h:int"},
    {"text", 40,
     "CleanUp Init Assign Clone ToString",
     "",
     ""},
    {"Regex", 0,
     "Init Match BeforeMatch AfterMatch Group BeforeMatchText AfterMatchText GroupText MatchAll "
     "Replace Map Split",
     "",
     ""},
    {"DateTime", 64,
     "Init*3 IsLeapYear DaysInMonth AddYears AddMonths AddDays AddHours AddMinutes AddSeconds "
     "ToString*2 Parse*2 TryParse Diff",
     "Now/static Seconds Minutes Hours Day WeekDay YearDay Month Year CurrentMilliseconds/static",
     ""},
    {"Directory", 0,
     "Create GetFiles GetDirectories Exists Delete Rename",
     "",
     ""},
    {"File", 0,
     "OpenRead OpenWrite OpenAppend ReadAllText WriteAllText AppendAllText Exists Delete Rename "
     "GetCreationTime GetLastAccessTime GetLastWriteTime Close Write Read Seek*2",
     "Length Position IsOpened",
     ""},
    {"Shader", 0,
     "Compile*2",
     "",
     ""},
    {"Framebuffer", 0,
     "Bind Read",
     "",
     ""},
    {"Buffer", 0,
     "Bind Update*2",
     "",
     ""},
    {"Tween", 0,
     "Eval",
     "",
     ""},
    {"Action", 0,
     "Start Stop GetActiveAction",
     "IsRunning",
     ""},
    {"Animation", 0,
     "Start*2 Stop",
     "",
     ""},
    {"ActiveAnimation", 0,
     "GetSize GetInnerSize GetCurrentSprite",
     "",
     ""},
    {"Character", 0,
     "",
     "TextPosition CurrentAnimation",
     ""},
    {"Font", 0,
     "Dimension Draw",
     "Current/static LineHeight",
     ""},
    {"Object", 0,
     "GetBody StartMovie",
     "Movie",
     ""},
    {"Movie", 0,
     "Open Draw*2 Pause Resume Finish",
     "Time/settable Duration Loop/settable Blend/settable Color/settable Callback/settable",
     ""},
    {"System", 0,
     "RegisterActionPartHook",
     "",
     ""},
    {"Picture", 0,
     "Draw",
     "Size Position/settable",
     ""},
    {"Graphics", 0,
     "LoadFromFile AddDrawFunc RemoveDrawFunc*2 CreateFramebuffer CreateBuffer CreateIndexBuffer "
     "ShaderUniform*9 ShaderAttrib SetupOffsets ShaderUse DrawIndexed DrawLine SetBlendMode Noise*2",
     "FontShader/static/settable FontIndizes/static/settable",
     ""},
    {"JsonDocument", 0,
     "Len IndexInt GetString GetInt",
     "",
     ""},
    {"Json", 0,
     "Parse Serialize Deserialize",
     "",
     ""},
    {"Network", 0,
     "DownloadMemory DownloadFile",
     "",
     ""},
    {"DynLib", 0,
     "Load GetSymbol",
     "",
     ""},
    {"b2Transform", 16,
     "Init",
     "",
     "pos:vec2 rotation:float"},
    {"b2FixtureDef", 40,
     "Init",
     "",
     ""},
    {"b2Body", 0,
     "CreateFixture DestroyFixture SetTransform ApplyForce ApplyForceToCenter ApplyTorque "
     "ApplyLinearImpulse ApplyLinearImpulseToCenter ApplyAngularImpulse ResetMassData GetWorldPoint "
     "GetWorldVector GetLocalPoint GetLocalVector GetLinearVelocityFromWorldPoint "
     "GetLinearVelocityFromLocalPoint",
     "Transform Position Angle WorldCenter LocalCenter LinearVelocity/settable "
     "AngularVelocity/settable Mass Inertia LinearDamping/settable AngularDamping/settable "
     "GravityScale/settable Type/settable Bullet/settable SleepingAllowed/settable Awake/settable "
     "Active/settable FixedRotation/settable FixtureList JointList ContactList Next EntityID World",
     ""},
    {"b2JointEdge", 0,
     "",
     "OtherBody Joint Prev Next",
     ""},
    {"b2BodyDef", 64,
     "Init",
     "",
     ""},
    {"b2Filter", 6,
     "Init",
     "",
     ""},
    {"userdata", 8,
     "Init",
     "",
     ""},
    {"b2AABB", 16,
     "Init*2 IsValid GetCenter GetExtents GetPerimeter Combine*2 Contains",
     "",
     "lowerBound:vec2 upperBound:vec2"},
    {"b2Joint", 0,
     "GetReactionForce GetReactionTorque IsActive GetCollideConnected",
     "Type BodyA BodyB AnchorA AnchorB Next",
     ""},
    {"b2JointDef", 40,
     "Init",
     "",
     "type:b2JointType userData:IntPtr bodyA:b2Body bodyB:b2Body collideConnected:bool"},
    {"b2MouseJointDef", 56,
     "Init",
     "",
     "type:b2JointType userData:IntPtr bodyA:b2Body bodyB:b2Body collideConnected:bool target:vec2 "
     "maxForce:float frequencyHz:float dampingRatio:float"},
    {"b2MouseJoint", 0,
     "",
     "Target/settable",
     ""},
    {"b2World", 0,
     "SetContactFilter CreateBody DestroyBody CreateJoint DestroyJoint ClearForces DrawDebugData "
     "QueryAABB RayCast ShiftOrigin",
     "Instance/static BodyList JointList ContactList AllowSleeping/settable WarmStarting/settable "
     "ContinuousPhysics/settable SubStepping/settable ProxyCount BodyCount JointCount ContactCount "
     "TreeHeight TreeBalance TreeQuality Gravity/settable Locked AutoClearForces/settable",
     ""},
    {"b2Fixture", 0,
     "GetType Refilter TestPoint GetAABB",
     "IsSensor/settable FilterData/settable Body Next Density/settable Friction/settable "
     "Restitution/settable",
     ""},
    {"b2Contact", 0,
     "ResetFriction ResetRestitution",
     "IsTouching Enabled/settable Next FixtureA ChildIndexA FixtureB ChildIndexB Friction/settable "
     "Restitution/settable TangentSpeed/settable",
     ""},
    {"b2ContactFilter", 0,
     "ShouldCollide",
     "",
     ""},
    {"b2QueryCallback", 0,
     "ReportFixture",
     "",
     ""},
    {"b2RayCastCallback", 0,
     "ReportFixture",
     "",
     ""},
    {"TextRenderHook", 0,
     "TextRender",
     "",
     ""},
    {"TextTextHook", 0,
     "TextText",
     "",
     ""},
    {"MouseEvent", 16,
     "Capture Skip",
     "",
     "Type:EventType Position:point Button:int"},
    {"ControllerEvent", 16,
     "",
     "",
     "Type:EventType X:float Axis:int"},
    {"KeyEvent", 16,
     "",
     "",
     "Type:EventType KeyCode:int Char:int Mod:int"},
    {"QuenvalineListener", 0,
     "OnEvent",
     "",
     ""},
    {"GameBehaviour", 0,
     "Awake OnDestroy FixedUpdate Update Render MouseEvent KeyboardEvent ControllerEvent SceneChanged",
     "",
     ""},
    {"ObjectBehaviour", 0,
     "Awake OnDestroy FixedUpdate Update Render MouseEvent OnContact OnContactEnd",
     "Body",
     ""},
    {"CharacterBehaviour", 0,
     "Awake OnDestroy OnStateChange MouseEvent Render Update FixedUpdate",
     "",
     ""},
    {"SceneBehaviour", 0,
     "BeginScene EndScene MouseEvent Render Update FixedUpdate",
     "",
     ""},
    {"ButtonBehaviour", 0,
     "Awake OnDestroy MouseEvent Render Update FixedUpdate",
     "",
     ""},
    {"InterfaceBehaviour", 0,
     "Awake OnDestroy MouseEvent Render Update FixedUpdate",
     "",
     ""},
    {"AudioSource", 0,
     "FillBuffer",
     "",
     ""},};

std::string Join(std::string text, const std::string& word) { return text.empty() ? word : text + ' ' + word; }

std::string MethodNames(const NativeMethodRecord* methods) {
  std::string text, last;
  int forms = 0;
  auto flush = [&] {
    if (!last.empty()) text = Join(text, forms > 1 ? last + '*' + std::to_string(forms) : last);
  };
  for (const NativeMethodRecord* method = methods; method && method->name; ++method) {
    if (last == method->name) {
      ++forms;
      continue;
    }
    flush();
    last = method->name;
    forms = 1;
  }
  flush();
  return text;
}

std::string PropertyNames(const NativePropertyRecord* properties) {
  std::string text;
  for (const NativePropertyRecord* property = properties; property && property->name; ++property)
    text = Join(text, std::string(property->name) + (property->isStatic ? "/static" : "") +
                          (property->setter ? "/settable" : ""));
  return text;
}

std::string FieldNames(const NativeFieldRecord* fields) {
  std::string text;
  for (const NativeFieldRecord* field = fields; field && field->name; ++field)
    text = Join(text, std::string(field->name) + ':' + TypeCodeText(field->type));
  return text;
}

TEST(NativeTypeTable, EveryTypeHasTheListedMembersInListOrder) {
  const auto table = NativeTypeTable();
  ASSERT_EQ(table.size(), std::size(kListed));
  for (size_t i = 0; i < table.size(); ++i) {
    const NativeTypeRecord& type = table[i];
    const ListedType& listed = kListed[i];
    SCOPED_TRACE(listed.name);
    EXPECT_STREQ(type.name, listed.name);
    EXPECT_EQ(type.size, listed.size);
    EXPECT_EQ(MethodNames(type.methods), listed.methods);
    EXPECT_EQ(PropertyNames(type.properties), listed.properties);
    EXPECT_EQ(FieldNames(type.fields), listed.fields);
  }
}

TEST(NativeTypeTable, MemberListsFitTheRecordFormat) {
  for (const NativeTypeRecord& type : NativeTypeTable()) {
    SCOPED_TRACE(type.name);
    for (const NativeMethodRecord* method = type.methods; method && method->name; ++method) {
      EXPECT_FALSE(method->params[kMaxNativeParams].name) << method->name;
      EXPECT_GE(method->result, 0);
      EXPECT_LT(method->result, kTypeCodeCount);
      // An instance method takes its object first.
      if (!method->isStatic) {
        EXPECT_TRUE(method->params[0].name) << method->name;
      }
    }
    for (const NativePropertyRecord* property = type.properties; property && property->name; ++property)
      EXPECT_NE(property->getter, 0u) << property->name;
  }
}

}  // namespace
