// The type values of the 108 type codes.
#include "script/builtins/type_code_table.h"

#include "script/ast/type_names.h"

namespace {

struct SimpleType {
  uint8_t kind;
  const char* name;  ///< null for a basic kind
};

struct CodeRecord {
  uint8_t kind;
  const char* name;
  uint8_t isRef;
  std::vector<SimpleType> arguments;  ///< an array's element; a function's parameters, then its result
};

const CodeRecord kCodes[kTypeCodeCount] = {
    {kStringKind, nullptr, 0, {}},  // string
    {kArrayKind, nullptr, 0, {{kCharKind, nullptr}}},  // char[]
    {kVoidKind, nullptr, 0, {}},  // void
    {kStringKind, nullptr, 1, {}},  // ref string
    {kCharKind, nullptr, 0, {}},  // char
    {kBoolKind, nullptr, 0, {}},  // bool
    {kIntKind, nullptr, 0, {}},  // int
    {kRangeKind, nullptr, 0, {}},  // range
    {kArrayKind, nullptr, 0, {{kStringKind, nullptr}}},  // string[]
    {kNativePtrKind, nullptr, 0, {}},  // IntPtr
    {kStructKind, "wstring", 0, {}},  // wstring
    {kStructKind, "wstring", 1, {}},  // ref wstring
    {kArrayKind, nullptr, 0, {{kStructKind, "wstring"}}},  // wstring[]
    {kFloatKind, nullptr, 0, {}},  // float
    {kDoubleKind, nullptr, 0, {}},  // double
    {kLongKind, nullptr, 0, {}},  // long
    {kIntKind, nullptr, 1, {}},  // ref int
    {kByteKind, nullptr, 0, {}},  // byte
    {kFloatKind, nullptr, 1, {}},  // ref float
    {kStructKind, "mat3", 0, {}},  // mat3
    {kStructKind, "vec3", 0, {}},  // vec3
    {kStructKind, "mat4", 0, {}},  // mat4
    {kStructKind, "vec4", 0, {}},  // vec4
    {kStructKind, "mat4", 1, {}},  // ref mat4
    {kStructKind, "vec2", 0, {}},  // vec2
    {kStructKind, "vec2", 1, {}},  // ref vec2
    {kStructKind, "point", 0, {}},  // point
    {kStructKind, "vec3", 1, {}},  // ref vec3
    {kStructKind, "vec4", 1, {}},  // ref vec4
    {kStructKind, "path", 0, {}},  // path
    {kStructKind, "path", 1, {}},  // ref path
    {kStructKind, "point", 1, {}},  // ref point
    {kStructKind, "Color", 0, {}},  // Color
    {kStructKind, "Color", 1, {}},  // ref Color
    {kArrayKind, nullptr, 0, {{kIntKind, nullptr}}},  // int[]
    {kStructKind, "sprite", 0, {}},  // sprite
    {kStructKind, "sprite", 1, {}},  // ref sprite
    {kStructKind, "rect", 0, {}},  // rect
    {kStructKind, "rect", 1, {}},  // ref rect
    {kStructKind, "text", 0, {}},  // text
    {kStructKind, "text", 1, {}},  // ref text
    {kClassKind, "Regex", 0, {}},  // Regex
    {kClosureKind, nullptr, 0, {{kClassKind, "Regex"}, {kVoidKind, nullptr}}},  // Func<Regex, void>
    {kClosureKind, nullptr, 0, {{kClassKind, "Regex"}, {kStringKind, nullptr}}},  // Func<Regex, string>
    {kClassKind, "DateTime", 0, {}},  // DateTime
    {kClassKind, "DateTime", 1, {}},  // ref DateTime
    {kClassKind, "File", 0, {}},  // File
    {kClassKind, "Shader", 0, {}},  // Shader
    {kClassKind, "Framebuffer", 0, {}},  // Framebuffer
    {kArrayKind, nullptr, 0, {{kByteKind, nullptr}}},  // byte[]
    {kClassKind, "Buffer", 0, {}},  // Buffer
    {kArrayKind, nullptr, 0, {{kFloatKind, nullptr}}},  // float[]
    {kEnumKind, "Ease", 0, {}},  // Ease
    {kClassKind, "Action", 0, {}},  // Action
    {kClassKind, "ActiveAction", 0, {}},  // ActiveAction
    {kClassKind, "Animation", 0, {}},  // Animation
    {kClassKind, "ActiveAnimation", 0, {}},  // ActiveAnimation
    {kClassKind, "Font", 0, {}},  // Font
    {kClassKind, "Object", 0, {}},  // Object
    {kNativePtrKind, "b2Body", 0, {}},  // b2Body
    {kClassKind, "Movie", 0, {}},  // Movie
    {kClosureKind, nullptr, 0, {{kVoidKind, nullptr}}},  // Func<void>
    {kEnumKind, "ActionCommand", 0, {}},  // ActionCommand
    {kClosureKind, nullptr, 0, {{kClassKind, "ActionPart"}, {kBoolKind, nullptr}}},  // Func<ActionPart, bool>
    {kClassKind, "Picture", 0, {}},  // Picture
    {kClassKind, "JsonDocument", 0, {}},  // JsonDocument
    {kClassKind, "JsonObject", 0, {}},  // JsonObject
    {kClassKind, "object", 0, {}},  // object
    {kClosureKind, nullptr, 0, {{kStringKind, nullptr}}},  // Func<string>
    {kClassKind, "DynLib", 0, {}},  // DynLib
    {kStructKind, "b2Transform", 0, {}},  // b2Transform
    {kStructKind, "b2FixtureDef", 0, {}},  // b2FixtureDef
    {kNativePtrKind, "b2Fixture", 0, {}},  // b2Fixture
    {kEnumKind, "b2BodyType", 0, {}},  // b2BodyType
    {kNativePtrKind, "b2JointEdge", 0, {}},  // b2JointEdge
    {kNativePtrKind, "b2ContactEdge", 0, {}},  // b2ContactEdge
    {kNativePtrKind, "b2World", 0, {}},  // b2World
    {kNativePtrKind, "b2Joint", 0, {}},  // b2Joint
    {kStructKind, "b2BodyDef", 0, {}},  // b2BodyDef
    {kStructKind, "b2Filter", 0, {}},  // b2Filter
    {kStructKind, "userdata", 0, {}},  // userdata
    {kStructKind, "b2AABB", 0, {}},  // b2AABB
    {kEnumKind, "b2JointType", 0, {}},  // b2JointType
    {kStructKind, "b2JointDef", 0, {}},  // b2JointDef
    {kStructKind, "b2MouseJointDef", 0, {}},  // b2MouseJointDef
    {kClassKind, "b2ContactFilter", 0, {}},  // b2ContactFilter
    {kClassKind, "b2QueryCallback", 0, {}},  // b2QueryCallback
    {kClassKind, "b2RayCastCallback", 0, {}},  // b2RayCastCallback
    {kNativePtrKind, "b2Contact", 0, {}},  // b2Contact
    {kEnumKind, "b2ShapeType", 0, {}},  // b2ShapeType
    {kClassKind, "TextRenderHook", 0, {}},  // TextRenderHook
    {kClassKind, "ActiveText", 0, {}},  // ActiveText
    {kEnumKind, "TextAlignment", 0, {}},  // TextAlignment
    {kClassKind, "TextTextHook", 0, {}},  // TextTextHook
    {kEnumKind, "EventType", 0, {}},  // EventType
    {kStructKind, "MouseEvent", 0, {}},  // MouseEvent
    {kClassKind, "QuenvalineListener", 0, {}},  // QuenvalineListener
    {kEnumKind, "QelField", 0, {}},  // QelField
    {kStructKind, "QelObjPtr", 0, {}},  // QelObjPtr
    {kClassKind, "GameBehaviour", 0, {}},  // GameBehaviour
    {kStructKind, "KeyEvent", 0, {}},  // KeyEvent
    {kStructKind, "ControllerEvent", 0, {}},  // ControllerEvent
    {kClassKind, "ObjectBehaviour", 0, {}},  // ObjectBehaviour
    {kClassKind, "CharacterBehaviour", 0, {}},  // CharacterBehaviour
    {kClassKind, "SceneBehaviour", 0, {}},  // SceneBehaviour
    {kClassKind, "ButtonBehaviour", 0, {}},  // ButtonBehaviour
    {kClassKind, "InterfaceBehaviour", 0, {}},  // InterfaceBehaviour
    {kClassKind, "AudioSource", 0, {}},  // AudioSource
};

bpType Make(uint8_t kind, const char* name) {
  bpType type(kind);
  if (name) type.nameId = static_cast<uint16_t>(InternTypeName(name));
  return type;
}

std::vector<bpType>& Table() {
  static std::vector<bpType> table;
  return table;
}

}  // namespace

void BuildTypeCodeTable() {
  std::vector<bpType>& table = Table();
  table.clear();
  for (const CodeRecord& code : kCodes) {
    bpType type = Make(code.kind, code.name);
    type.isRef = code.isRef;
    for (const SimpleType& argument : code.arguments) type.templateArgs.push_back(Make(argument.kind, argument.name));
    table.push_back(std::move(type));
  }
}

const std::vector<bpType>& TypeCodeTable() {
  if (Table().empty()) BuildTypeCodeTable();
  return Table();
}

const bpType& TypeOfCode(TypeCode code) { return TypeCodeTable().at(static_cast<size_t>(code)); }

std::string TypeCodeText(TypeCode code) { return TypeOfCode(code).ToString(); }
