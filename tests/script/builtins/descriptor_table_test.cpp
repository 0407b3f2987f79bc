// The kind names, enums and type codes of the descriptor table, and the routine words of the
// primitive types' operators and of Math's C library forms.
#include "platform/mir/mir.h"
#include "script/ast/routine_words.h"
#include "script/ast/type_names.h"
#include "script/builtins/native_descriptors.h"
#include "script/builtins/type_code_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(DescriptorTable, KindNamesMapTheBasicNamesToTheirKinds) {
  const std::pair<const char*, int> expected[] = {{"void", 0},      {"any", 3},     {"int", 5},      {"string", 11},
                                                  {"char", 6},      {"bool", 4},    {"float", 7},    {"double", 8},
                                                  {"long", 9},      {"Array", 14},  {"Func", 18},    {"MemFuncPtr", 17},
                                                  {"FuncPtr", 16},  {"range", 19},  {"byte", 22},    {"IntPtr", 21}};
  ASSERT_EQ(NativeKindNames().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_STREQ(NativeKindNames()[i].name, expected[i].first);
    EXPECT_EQ(NativeKindNames()[i].kind & 0xFF, static_cast<uint64_t>(expected[i].second));
  }
}

TEST(DescriptorTable, EnumsHoldTheirItemsInOrder) {
  const std::tuple<const char*, int, const char*, int64_t> expected[] = {
      {"b2BodyType", 3, "DynamicBody", 2}, {"b2JointType", 12, "Motor", 11},   {"b2ShapeType", 4, "Chain", 3},
      {"TextAlignment", 3, "Right", 2},    {"EventType", 19, "DollarGesture", 18}, {"KeyMod", 3, "Shift", 4},
      {"ActionCommand", 122, "MaxActionpartCommand", 173}};
  ASSERT_EQ(NativeEnums().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& [name, count, lastName, lastValue] = expected[i];
    const NativeEnumRecord& record = NativeEnums()[i];
    EXPECT_STREQ(record.name, name);
    int items = 0;
    while (record.items[items].name) ++items;
    EXPECT_EQ(items, count) << name;
    EXPECT_STREQ(record.items[items - 1].name, lastName);
    EXPECT_EQ(record.items[items - 1].value, lastValue);
  }
  const NativeEnumItem* commands = NativeEnums()[6].items;
  EXPECT_STREQ(commands[119].name, "IfOrvex");
  EXPECT_EQ(commands[119].value, 171);
  EXPECT_STREQ(commands[120].name, "ExecOrvex");
  EXPECT_EQ(commands[120].value, 172);
}

TEST(DescriptorTable, TypeCodesBuildTheirTypes) {
  ResetTypeNames();
  BuildTypeCodeTable();
  ASSERT_EQ(TypeCodeTable().size(), 108u);
  struct Case {
    TypeCode code;
    uint8_t kind;
    uint8_t isRef;
    const char* name;
    size_t arguments;
  };
  const Case cases[] = {
      {kTcString, kStringKind, 0, "", 0},        {kTcRefString, kStringKind, 1, "", 0},
      {kTcCharArray, kArrayKind, 0, "", 1},      {kTcRefInt, kIntKind, 1, "", 0},
      {kTcIntPtr, kNativePtrKind, 0, "", 0},     {kTcWstring, kStructKind, 0, "wstring", 0},
      {kTcRefMat4, kStructKind, 1, "mat4", 0},   {kTcFuncRegexVoid, kClosureKind, 0, "", 2},
      {kTcFuncVoid, kClosureKind, 0, "", 1},     {kTcObjectBase, kClassKind, 0, "object", 0},
      {kTcB2Body, kNativePtrKind, 0, "b2Body", 0}, {kTcActionCommand, kEnumKind, 0, "ActionCommand", 0},
      {kTcQelField, kEnumKind, 0, "QelField", 0}, {kTcQelObjPtr, kStructKind, 0, "QelObjPtr", 0},
      {kTcAudioSource, kClassKind, 0, "AudioSource", 0}};
  for (const Case& test : cases) {
    const bpType& type = TypeOfCode(test.code);
    SCOPED_TRACE(test.code);
    EXPECT_EQ(type.kind, test.kind);
    EXPECT_EQ(type.isRef, test.isRef);
    EXPECT_EQ(TypeNameById(type.nameId), test.name);
    EXPECT_EQ(type.templateArgs.size(), test.arguments);
  }
  EXPECT_EQ(TypeOfCode(kTcFuncRegexString).templateArgs.back().kind, kStringKind);
  // The engine's names come after the built-in ones, in code order.
  EXPECT_EQ(InternTypeName("File"), 24);
  EXPECT_EQ(InternTypeName("AudioSource"), 79);
}

const NativeMethodRecord* FindMethod(const char* type, const char* name, TypeCode first) {
  for (const NativeTypeRecord& record : NativeTypeTable()) {
    if (std::string(record.name) != type) continue;
    for (const NativeMethodRecord* method = record.methods; method && method->name; ++method)
      if (std::string(method->name) == name && method->params[0].type == first) return method;
  }
  return nullptr;
}

TEST(DescriptorTable, PrimitiveOperatorsCarryTheirInstructionOrPseudoOperation) {
  struct Case {
    const char* type;
    const char* name;
    TypeCode first;
    uintptr_t word;
  };
  const Case cases[] = {
      {"int", "Add", kTcInt, MIR_ADDS},          {"int", "AddAssign", kTcRefInt, MIR_ADDS},
      {"int", "Mod", kTcInt, MIR_MODS},          {"int", "Shr", kTcInt, MIR_RSHS},
      {"int", "Le", kTcInt, MIR_LTS},            {"int", "Geq", kTcInt, MIR_GES},
      {"int", "Bnot", kTcInt, kBitNotRoutine},   {"int", "Inc", kTcRefInt, kIncIntRoutine},
      {"int", "Dec", kTcRefInt, kDecIntRoutine}, {"int", "Init", kTcFloat, MIR_F2I},
      {"int", "Init", kTcDouble, MIR_D2I},       {"int", "Init", kTcLong, kNarrowLongRoutine},
      {"long", "Mul", kTcLong, MIR_MUL},         {"long", "Ge", kTcLong, MIR_GT},
      {"long", "Inc", kTcLong, kIncLongRoutine}, {"long", "Dec", kTcLong, kDecLongRoutine},
      {"long", "Init", kTcInt, kIdentityRoutine}, {"long", "Init", kTcFloat, MIR_F2I},
      {"long", "Init", kTcDouble, MIR_D2I},      {"float", "Div", kTcFloat, MIR_FDIV},
      {"float", "Mod", kTcFloat, kFloatModRoutine}, {"float", "ModAssign", kTcRefFloat, kFloatModRoutine},
      {"float", "Init", kTcByte, MIR_I2F},       {"float", "Init2", kTcLong, MIR_I2F},
      {"float", "Init", kTcDouble, MIR_D2F},     {"double", "Mod", kTcDouble, kDoubleModRoutine},
      {"double", "Leq", kTcDouble, MIR_DLE},     {"double", "Init", kTcFloat, MIR_F2D},
      {"double", "Init2", kTcLong, MIR_I2D},     {"bool", "And", kTcBool, kAndRoutine},
      {"bool", "Or", kTcBool, kOrRoutine},       {"bool", "Not", kTcBool, kNotRoutine},
      {"bool", "Xor", kTcBool, MIR_XOR},         {"bool", "Neq", kTcBool, MIR_NE}};
  for (const Case& test : cases) {
    const NativeMethodRecord* method = FindMethod(test.type, test.name, test.first);
    ASSERT_TRUE(method) << test.type << '.' << test.name;
    EXPECT_EQ(method->routine, test.word) << test.type << '.' << test.name;
  }
}

TEST(DescriptorTable, LongComplementIsANativeOverAllSixtyFourBits) {
  const NativeMethodRecord* complement = FindMethod("long", "Bnot", kTcLong);
  ASSERT_TRUE(complement);
  ASSERT_TRUE(IsAddressWord(complement->routine));
  auto routine = reinterpret_cast<int64_t (*)(int64_t)>(complement->routine);
  EXPECT_EQ(routine(0x0000'0001'0000'0000), static_cast<int64_t>(0xFFFF'FFFE'FFFF'FFFF));
}

TEST(DescriptorTable, MathFormsAreBoundToTheCLibraryByParameterType) {
  using D = double (*)(double);
  using F = float (*)(float);
  const std::tuple<const char*, D, F> forms[] = {{"Round", &round, &roundf}, {"Floor", &floor, &floorf},
                                                 {"Ceil", &ceil, &ceilf},    {"Sqrt", &sqrt, &sqrtf},
                                                 {"Sin", &sin, &sinf},       {"Cos", &cos, &cosf}};
  for (const auto& [name, forDouble, forFloat] : forms) {
    const NativeMethodRecord* onDouble = FindMethod("Math", name, kTcDouble);
    const NativeMethodRecord* onFloat = FindMethod("Math", name, kTcFloat);
    ASSERT_TRUE(onDouble && onFloat) << name;
    EXPECT_EQ(onDouble->routine, reinterpret_cast<uintptr_t>(forDouble)) << name;
    EXPECT_EQ(onFloat->routine, reinterpret_cast<uintptr_t>(forFloat)) << name;
    EXPECT_EQ(onDouble->result, kTcDouble);
    EXPECT_EQ(onFloat->result, kTcFloat);
  }
  // Round half away from zero, as C's round does; 2.5f stays a float.
  EXPECT_EQ(reinterpret_cast<D>(FindMethod("Math", "Round", kTcDouble)->routine)(2.5), 3.0);
  EXPECT_EQ(reinterpret_cast<F>(FindMethod("Math", "Round", kTcFloat)->routine)(2.5f), 3.0f);
  EXPECT_EQ(FindMethod("Math", "Pow", kTcDouble)->routine,
            reinterpret_cast<uintptr_t>(static_cast<double (*)(double, double)>(&pow)));
}

}  // namespace
