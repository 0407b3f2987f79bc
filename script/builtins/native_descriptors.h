// The constant table of the language's built-in types: basic kind names, enums, and per type
// its size, life-cycle routines and lists of methods, properties and fields. The engine-type
// registration walks it once; code generation calls or inlines the routine words.
#pragma once

#include <cstdint>
#include <span>

/// An index into TypeCodeTable(): the parameter, result and member types of the records.
enum TypeCode : int32_t {
  kTcString = 0,  ///< string
  kTcCharArray = 1,  ///< char[]
  kTcVoid = 2,  ///< void
  kTcRefString = 3,  ///< ref string
  kTcChar = 4,  ///< char
  kTcBool = 5,  ///< bool
  kTcInt = 6,  ///< int
  kTcRange = 7,  ///< range
  kTcStringArray = 8,  ///< string[]
  kTcIntPtr = 9,  ///< IntPtr
  kTcWstring = 10,  ///< wstring
  kTcRefWstring = 11,  ///< ref wstring
  kTcWstringArray = 12,  ///< wstring[]
  kTcFloat = 13,  ///< float
  kTcDouble = 14,  ///< double
  kTcLong = 15,  ///< long
  kTcRefInt = 16,  ///< ref int
  kTcByte = 17,  ///< byte
  kTcRefFloat = 18,  ///< ref float
  kTcMat3 = 19,  ///< mat3
  kTcVec3 = 20,  ///< vec3
  kTcMat4 = 21,  ///< mat4
  kTcVec4 = 22,  ///< vec4
  kTcRefMat4 = 23,  ///< ref mat4
  kTcVec2 = 24,  ///< vec2
  kTcRefVec2 = 25,  ///< ref vec2
  kTcPoint = 26,  ///< point
  kTcRefVec3 = 27,  ///< ref vec3
  kTcRefVec4 = 28,  ///< ref vec4
  kTcPath = 29,  ///< path
  kTcRefPath = 30,  ///< ref path
  kTcRefPoint = 31,  ///< ref point
  kTcColor = 32,  ///< Color
  kTcRefColor = 33,  ///< ref Color
  kTcIntArray = 34,  ///< int[]
  kTcSprite = 35,  ///< sprite
  kTcRefSprite = 36,  ///< ref sprite
  kTcRect = 37,  ///< rect
  kTcRefRect = 38,  ///< ref rect
  kTcText = 39,  ///< text
  kTcRefText = 40,  ///< ref text
  kTcRegex = 41,  ///< Regex
  kTcFuncRegexVoid = 42,  ///< Func<Regex, void>
  kTcFuncRegexString = 43,  ///< Func<Regex, string>
  kTcDateTime = 44,  ///< DateTime
  kTcRefDateTime = 45,  ///< ref DateTime
  kTcFile = 46,  ///< File
  kTcShader = 47,  ///< Shader
  kTcFramebuffer = 48,  ///< Framebuffer
  kTcByteArray = 49,  ///< byte[]
  kTcBuffer = 50,  ///< Buffer
  kTcFloatArray = 51,  ///< float[]
  kTcEase = 52,  ///< Ease
  kTcAction = 53,  ///< Action
  kTcActiveAction = 54,  ///< ActiveAction
  kTcAnimation = 55,  ///< Animation
  kTcActiveAnimation = 56,  ///< ActiveAnimation
  kTcFont = 57,  ///< Font
  kTcObject = 58,  ///< Object
  kTcB2Body = 59,  ///< b2Body
  kTcMovie = 60,  ///< Movie
  kTcFuncVoid = 61,  ///< Func<void>
  kTcActionCommand = 62,  ///< ActionCommand
  kTcFuncActionPartBool = 63,  ///< Func<ActionPart, bool>
  kTcPicture = 64,  ///< Picture
  kTcJsonDocument = 65,  ///< JsonDocument
  kTcJsonObject = 66,  ///< JsonObject
  kTcObjectBase = 67,  ///< object
  kTcFuncString = 68,  ///< Func<string>
  kTcDynLib = 69,  ///< DynLib
  kTcB2Transform = 70,  ///< b2Transform
  kTcB2FixtureDef = 71,  ///< b2FixtureDef
  kTcB2Fixture = 72,  ///< b2Fixture
  kTcB2BodyType = 73,  ///< b2BodyType
  kTcB2JointEdge = 74,  ///< b2JointEdge
  kTcB2ContactEdge = 75,  ///< b2ContactEdge
  kTcB2World = 76,  ///< b2World
  kTcB2Joint = 77,  ///< b2Joint
  kTcB2BodyDef = 78,  ///< b2BodyDef
  kTcB2Filter = 79,  ///< b2Filter
  kTcUserdata = 80,  ///< userdata
  kTcB2AABB = 81,  ///< b2AABB
  kTcB2JointType = 82,  ///< b2JointType
  kTcB2JointDef = 83,  ///< b2JointDef
  kTcB2MouseJointDef = 84,  ///< b2MouseJointDef
  kTcB2ContactFilter = 85,  ///< b2ContactFilter
  kTcB2QueryCallback = 86,  ///< b2QueryCallback
  kTcB2RayCastCallback = 87,  ///< b2RayCastCallback
  kTcB2Contact = 88,  ///< b2Contact
  kTcB2ShapeType = 89,  ///< b2ShapeType
  kTcTextRenderHook = 90,  ///< TextRenderHook
  kTcActiveText = 91,  ///< ActiveText
  kTcTextAlignment = 92,  ///< TextAlignment
  kTcTextTextHook = 93,  ///< TextTextHook
  kTcEventType = 94,  ///< EventType
  kTcMouseEvent = 95,  ///< MouseEvent
  kTcQuenvalineListener = 96,  ///< QuenvalineListener
  kTcQelField = 97,  ///< QelField
  kTcQelObjPtr = 98,  ///< QelObjPtr
  kTcGameBehaviour = 99,  ///< GameBehaviour
  kTcKeyEvent = 100,  ///< KeyEvent
  kTcControllerEvent = 101,  ///< ControllerEvent
  kTcObjectBehaviour = 102,  ///< ObjectBehaviour
  kTcCharacterBehaviour = 103,  ///< CharacterBehaviour
  kTcSceneBehaviour = 104,  ///< SceneBehaviour
  kTcButtonBehaviour = 105,  ///< ButtonBehaviour
  kTcInterfaceBehaviour = 106,  ///< InterfaceBehaviour
  kTcAudioSource = 107,  ///< AudioSource
  kTypeCodeCount = 108
};
struct NativeKindName {
  const char* name;
  uint64_t kind;  ///< the low byte is the TypeKind
};

/// Lists end with a record whose name is null.
struct NativeEnumItem {
  const char* name;
  int64_t value;
};

struct NativeEnumRecord {
  const char* name;
  const NativeEnumItem* items;
};

struct NativeParam {
  const char* name;  ///< null ends the list
  TypeCode type;
};

inline constexpr int kMaxNativeParams = 7;

/// The routine word is a native address, a MIR instruction code below 1000, a pseudo-operation
/// 1001-1012 (script/ast/routine_words.h) or, for a virtual hook, the byte offset of its slot.
struct NativeMethodRecord {
  const char* name;  ///< null ends the list
  uint8_t isStatic;  ///< 0: the first parameter is the object or value
  uintptr_t routine;
  TypeCode result;
  NativeParam params[kMaxNativeParams + 1];
  uint8_t isVirtual;    ///< a hook that script classes override
  uint8_t namedParams;  ///< the parameter names are part of the signature
};

struct NativePropertyRecord {
  const char* name;  ///< null ends the list
  uint8_t isStatic;
  uint8_t classMember;  ///< a property of a type held by reference
  uintptr_t getter;
  uintptr_t setter;  ///< 0: read-only
  TypeCode type;
};

struct NativeFieldRecord {
  const char* name;  ///< null ends the list
  TypeCode type;
  int32_t offset;  ///< bytes into the value
};

struct NativeTypeRecord {
  const char* name;
  int32_t size;  ///< above 0: a value type with the three routines below
  const NativeMethodRecord* methods;
  const NativePropertyRecord* properties;
  const NativeFieldRecord* fields;
  const char* base;  ///< the base class's name, or null
  void* const* nativeClass;  ///< the global holding the native base class's virtual table
  uint8_t pointerClass;  ///< values are engine-owned native pointers
  uint8_t interfaceFlag;  ///< a callback interface that script classes implement
  /// Destroys a value in place (for a class held by reference: the object's payload, as its
  /// destructor); 0: nothing to free.
  uintptr_t cleanUp;
  uintptr_t clone;
  uintptr_t assign;
};

std::span<const NativeKindName> NativeKindNames();
std::span<const NativeEnumRecord> NativeEnums();
/// The 74 type records in list order.
std::span<const NativeTypeRecord> NativeTypeTable();
