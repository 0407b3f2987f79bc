// Type values: interning, printing, equality and conversions with resolved classes.
#include "base/stringarray.h"
#include "script/ast/class_def.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Checks type values from their interned names up to conversions between classes, arrays and
// pointers. Names live in one table shared by the whole process, so tests that expect exact ids
// use this fixture, which resets the table before and after each of them. The other tests intern
// names as they need them and compare printed text or results, so the actual ids do not matter
// there. Conversion checks also need class definitions attached to the types, because the
// inheritance links are read from those.
class TypeNames : public ::testing::Test {
protected:
  void SetUp() override { ResetTypeNames(); }
  void TearDown() override { ResetTypeNames(); }
};

TEST_F(TypeNames, SeededIdsThenNewOnesInOrder) {
  EXPECT_EQ(InternTypeName(""), 0);
  EXPECT_EQ(TypeNameCount(), 0);  // the empty name does not seed the table
  // The first name that is not empty fills in the built-in names. They end with "Ease" at 23, so
  // the first new name gets 24.
  EXPECT_EQ(InternTypeName("object"), 1);
  EXPECT_EQ(InternTypeName("Ease"), 23);
  EXPECT_EQ(InternTypeName("Foo"), 24);
  EXPECT_EQ(InternTypeName("Bar"), 25);
  EXPECT_EQ(InternTypeName("Foo"), 24);
  EXPECT_EQ(TypeNameById(25), "Bar");
  EXPECT_EQ(TypeNameById(26), "");  // never handed out
  // Texts differing after a zero byte share a bucket but not an id.
  EXPECT_NE(InternTypeName(std::string("a\0b", 3)), InternTypeName(std::string("a\0c", 3)));
}

TEST_F(TypeNames, TheTableRefusesNamesPastItsIdsInsteadOfWrapping) {
  // Starts at the first id after the built-in names, so each new name must get exactly the loop's
  // number. The assertion ends the test at the first mismatch instead of reporting thousands.
  for (int32_t i = kBuiltinTypeNameCount; i < kMaxTypeNames; ++i)
    ASSERT_EQ(InternTypeName("T" + std::to_string(i)), i);
  EXPECT_EQ(TypeNameCount(), kMaxTypeNames);
  // Types keep the name id in 16 bits. An id of 65536 would wrap to 0, which belongs to the empty
  // name, so a full table has to answer with a separate value.
  EXPECT_EQ(InternTypeName("one too many"), kTypeNameTableFull);
  EXPECT_EQ(InternTypeName("T65535"), 65535);  // known names still answer
  EXPECT_EQ(TypeNameCount(), kMaxTypeNames);
}

TEST(TypeNameHash, BucketsMatchTheOneAtATimeHash) {
  // Jenkins' one-at-a-time hash on a 64-bit accumulator, each byte taken signed, modulo 128.
  const char* model =
      "import sys\n"
      "for line in sys.stdin.buffer.read().split(b'\\n')[:-1]:\n"
      "    h = 0\n"
      "    for b in line:\n"
      "        b = b - 256 if b > 127 else b\n"
      "        h = (h + b) % 2**64; h = (h + (h << 10)) % 2**64; h ^= h >> 6\n"
      "    h = (h + (h << 3)) % 2**64; h ^= h >> 11; h = (h + (h << 15)) % 2**64\n"
      "    print(h % 128)\n";
  // The names with bytes above 127 matter most: the model takes 0xff as -1, and a hash reading
  // unsigned bytes would land elsewhere.
  std::vector<std::string> names = {"object", "Foo", "Map", "\xc3\xa9t\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                                    "__ActionPartsOX", "a", "StateMachine7f3a", "\xff\x80"};
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("hash.py"), model);
  std::string input;
  // The model reads one name per line and drops the empty piece after the last newline, so each
  // name must end in a newline and hold none itself.
  for (const std::string& name : names) input += name + "\n";
  testsupport::WriteFileBytes(dir.File("names"), input);
  auto result = testsupport::RunCommand("python3 " + dir.File("hash.py") + " < " + dir.File("names"));
  ASSERT_EQ(result.exitCode, 0);
  std::istringstream expected(result.output);
  for (const std::string& name : names) {
    uint32_t bucket = 0;
    expected >> bucket;
    // For "a" the accumulator starts at 97, is 98928 after the byte loop and 890352 after the
    // shift by 3. The xor with its value shifted right by 11 gives 889922, and the last shift
    // leaves the low seven bits alone: bucket 66.
    EXPECT_EQ(HashString(name) % 128, bucket) << name;
  }
}

bpType Array(const bpType& element) { return bpType(kArrayKind, element); }

// An array prints as its element plus brackets only with exactly one argument; with none or two it
// prints "Array". A reference on an innermost element moves to the front of the whole text, as in
// "ref int[][]", while a wstring reference prints no "ref" at all.
TEST(TypePrinting, TheTableOfKinds) {
  bpType list = bpType::Named(kClassKind, static_cast<uint16_t>(InternTypeName("List")));
  list.templateArgs = {StringType};
  bpType pointer = bpType::Named(kNativePtrKind, static_cast<uint16_t>(InternTypeName("Handle")));
  bpType typeValue = bpType::Named(kTypeValueKind, static_cast<uint16_t>(InternTypeName("Foo")));
  struct Case {
    bpType type;
    std::string text;
  } cases[] = {
      {Array(IntType), "int[]"},
      {list.MakeRef(), "ref List<string>"},
      {bpType(kClosureKind, IntType, VoidType), "Func<int,void>"},
      {bpType(kFuncPtrKind, IntType), "FuncPtr<int>"},
      {bpType(kMemFuncPtrKind).MakeRef(), "ref MemFuncPtr<>"},
      {NullType, "object"},
      {WStringType.MakeRef(), "wstring"},
      {bpType(kArrayKind), "Array"},
      {bpType(kArrayKind, IntType, IntType), "Array"},
      {Array(Array(IntType.MakeRef())), "ref int[][]"},
      {typeValue, "Class<Foo>"},
      {pointer, "Handle"},
      {IntPtrType.MakeRef(), "ref IntPtr"},
      {bpType(kRangeKind), "range"},
      {bpType(kInferKind), "<>"},
      {bpType(kUnknownKind), "<>"},
      {bpType(kNoTextKind), ""},
      {bpType(kByteKind), "byte"},
      {bpType(kAnyKind), "any"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.type.ToString(), c.text);
  EXPECT_EQ(list.MakeRef().ToString(true), "List<string>");
  // Passing true drops the reference of the outermost type. The "ref" still printed here comes
  // from the element.
  EXPECT_EQ(Array(IntType.MakeRef()).MakeRef().ToString(true), "ref int[]");  // the outer ref only
  EXPECT_EQ(typeValue.ToTypeText(), "Foo");
}

TEST(TypeEquality, StructureNamesAndFunctionSignatures) {
  bpType object = bpType::Named(kClassKind, kObjectName);
  EXPECT_TRUE(TypesEqual(object, NullType));
  // The comparison is not symmetric: a class named object equals the null type only when it is the
  // first argument.
  EXPECT_FALSE(TypesEqual(NullType, object));
  EXPECT_TRUE(TypesEqual(IntType, IntType.MakeRef()));  // reference flags are not compared
  EXPECT_FALSE(TypesEqual(Array(IntType), Array(CharType)));
  bpType a(kClosureKind, IntType, VoidType), b(kClosureKind, IntType, StringType), c(kClosureKind, CharType, VoidType);
  // The last argument of a closure type is its result. Func<int,void> and Func<int,string>
  // therefore have the same parameters, while a first argument of char makes them differ.
  EXPECT_TRUE(SameParameters(a, b));
  EXPECT_FALSE(SameParameters(a, c));
  bpType foo = bpType::Named(kClassKind, static_cast<uint16_t>(InternTypeName("Foo")));
  bpType bar = bpType::Named(kClassKind, static_cast<uint16_t>(InternTypeName("Bar")));
  EXPECT_TRUE(SameSignatureIgnoringThis(bpType(kMemFuncPtrKind, foo, IntType, VoidType),
                                        bpType(kMemFuncPtrKind, bar, IntType, VoidType)));
  // The first argument is the receiver. Foo and Bar may stand in for each other there, but an int
  // in place of a class is refused.
  EXPECT_FALSE(SameSignatureIgnoringThis(bpType(kMemFuncPtrKind, foo, IntType, VoidType),
                                         bpType(kMemFuncPtrKind, IntType, IntType, VoidType)));
  EXPECT_FALSE(SameSignatureIgnoringThis(foo, bar));
}

TEST(TypeConversion, ResolvedClassesArraysAndPointers) {
  ClassDef base, derived, other, interface;
  base.baseClass = nullptr;
  derived.baseClass = &base;
  other.interfaces = {&interface};
  // Ties a name to a definition. The types hold plain pointers to the local ClassDef objects
  // above, which therefore have to live until the last check.
  auto named = [](const char* name, ClassDef* definition) {
    bpType type = bpType::Named(kClassKind, static_cast<uint16_t>(InternTypeName(name)));
    type.definition = definition;
    return type;
  };
  bpType baseType = named("Base", &base), derivedType = named("Derived", &derived), otherType = named("Other", &other),
         interfaceType = named("IFace", &interface), object = named("object", nullptr),
         pobject = named("pobject", nullptr), arrayClass = named("Array", &ArrayExtensionClass()),
         pointer = bpType::Named(kNativePtrKind, static_cast<uint16_t>(InternTypeName("Handle")));
  // The expected type comes first. Base into Derived fails, while the reverse passes through
  // baseClass, and arrays follow their elements. A ref int is refused where int is expected,
  // although TypesEqual ignores that flag.
  struct Case {
    bpType expected, actual;
    bool result;
    std::string message;
  } cases[] = {
      {baseType, derivedType, true, ""},
      {derivedType, baseType, false, "can't convert object Base to expected Derived"},
      {interfaceType, otherType, true, ""},
      {Array(baseType), Array(derivedType), true, ""},
      {Array(otherType), Array(baseType), false, "unexpected array type Base[], expected Other[]"},
      {Array(IntType), Array(CharType), false, "unexpected array type char[], expected int[]"},
      {pobject, pointer, true, ""},
      {object, pointer, false, "unexpected type Handle, expected object"},
      {object, Array(IntType), true, ""},
      {arrayClass, Array(IntType), true, ""},
      {baseType, Array(IntType), false, "unexpected type int[], expected Base"},
      {Array(IntType), NullType, true, ""},
      {IntType, IntType.MakeRef(), false, "unexpected type ref int, expected int"},
  };
  for (const Case& c : cases) {
    // Fresh contexts for each case keep the error counts apart. The last argument silences
    // messages: the result has to stay the same, but the quiet context must record nothing.
    VariablesStack loud, quiet;
    EXPECT_EQ(CheckConversion(loud, &c.expected, &c.actual, nullptr, false), c.result) << c.message;
    EXPECT_EQ(CheckConversion(quiet, &c.expected, &c.actual, nullptr, true), c.result);
    EXPECT_TRUE(quiet.errors.empty());
    if (c.result) {
      // The streamed message is evaluated only when the expectation fails, so errors[0] is not
      // read from an empty list.
      EXPECT_TRUE(loud.errors.empty()) << loud.errors[0].message;
    } else {
      ASSERT_EQ(loud.errors.size(), 1u);
      EXPECT_EQ(loud.errors[0].message, c.message);
    }
  }
  IntNode literal(1);
  // An int literal is accepted where a float is expected.
  EXPECT_TRUE(AcceptsNode(FloatType, literal));
  LocalNode derivedValue;
  derivedValue.type = derivedType;
  EXPECT_TRUE(AcceptsDerivedNode(baseType, &derivedValue));
  EXPECT_FALSE(AcceptsDerivedNode(otherType, &derivedValue));
  // A null node is answered with false, not dereferenced.
  EXPECT_FALSE(AcceptsDerivedNode(baseType, nullptr));
  // The second part of the result is the class that lists the interface, here other itself.
  EXPECT_EQ(FindBaseClass(interface, other).second, &other);
}

}  // namespace
