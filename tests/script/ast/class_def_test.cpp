// Class definitions by hand: built functions, template substitution, texts, and the struct
// methods a struct gets unless it writes its own "Assign".
#include "script/ast/class_def.h"
#include "script/ast/native_functions.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/type_names.h"
#include "script/ast/type_resolve.h"
#include "tests/script/ast/tree_builders.h"

#include <gtest/gtest.h>

namespace {

using namespace testtrees;

// A class type known by name alone; no definition is attached to it.
bpType Class(const std::string& name) { return bpType::Named(kClassKind, static_cast<uint16_t>(InternTypeName(name))); }

// The field owns its own copy of the type, so the caller's may be changed or go away.
Owned<VariableDef> Field(const bpType& type, const std::string& name) {
  auto field = MakeNode<VariableDef>();
  field->type = std::make_unique<bpType>(type);
  field->name = name;
  return field;
}

TEST(BuiltFunctions, NativeTypesEndWithTheResultAndStubsAreVirtual) {
  // The result stands last in the type's arguments: Array, int, int, then void. The types go into
  // the function type only, so the parameter list stays empty.
  auto native = MakeNative("Clear", kArrayIntrinsicEntry, VoidType, {Class("Array"), IntType, IntType});
  EXPECT_EQ(native->functionType.ToString(), "FuncPtr<Array,int,int,void>");
  EXPECT_TRUE(native->parameters.empty());
  EXPECT_EQ(native->isVirtual, 0);
  EXPECT_EQ(native->vtableSlot, -1);
  EXPECT_EQ(native->range.firstToken, -1);
  // Here the given int lands in the function type while the declared return type remains void, so
  // the two need not agree in a stub.
  auto stub = MakeMethod("Assign", IntType);
  EXPECT_EQ(stub->functionType.ToString(), "MemFuncPtr<int>");
  EXPECT_EQ(stub->isVirtual, 1);
  EXPECT_EQ(stub->nativeEntry, nullptr);
  EXPECT_EQ(stub->returnType, VoidType);
}

TEST(TemplateSubstitution, ParametersBecomeArgumentsAndCopiesLoseTheirDefinitions) {
  const std::vector<std::string> names = {"T"};
  // Names and arguments are matched by position: T at index 0 becomes int.
  const std::vector<bpType> arguments = {IntType};
  bpType reference = Class("T").MakeRef();
  // The substitution keeps the reference around the replaced type.
  EXPECT_EQ(SubstituteType(reference, names, arguments).ToString(), "ref int");
  ClassDef list;
  bpType generic = Class("List");
  generic.templateArgs.push_back(Class("T"));
  // This definition belongs to List<T>. The copy is List<int>, another class, so it must not go on
  // pointing here.
  generic.definition = &list;
  const bpType copy = SubstituteType(generic, names, arguments);
  EXPECT_EQ(copy.ToString(), "List<int>");
  EXPECT_EQ(copy.definition, nullptr);
}

TEST(ClassTexts, HeadersJoinBasesAndNameTheirKind) {
  ClassDef plain(SourceRange{3, 9});
  EXPECT_EQ(plain.isNative, 0);
  plain.nameId = InternTypeName("A");
  plain.baseNames = {"B", "C"};
  plain.fields.push_back(Field(IntType, "x"));
  EXPECT_EQ(plain.ToString(0), "class A : B, C\n{\n  int x;\n\n}\n");
  // Definitions of classes, like those of enums below, are not copied with a tree; Clone gives
  // null, which a caller has to expect.
  EXPECT_EQ(plain.Clone({}, {}), nullptr);
  plain.isStruct = 1;
  plain.baseNames.clear();
  // The nine characters include the line break right after the name, which shows that without
  // bases no colon is printed.
  EXPECT_EQ(plain.ToString(0).substr(0, 9), "struct A\n");
  EXPECT_EQ(ClassDefNative()->isNative, 1);
  EnumDef colours;
  EXPECT_EQ(colours.ToString(0), "");
  EXPECT_EQ(colours.Clone({}, {}), nullptr);
}

// Without an Assign of its own the struct goes from no methods to two. Writing Assign suppresses
// both additions, not just the one of that name, so the count stays at 1.
TEST(StructMethods, AStructThatWritesAssignGetsNeither) {
  RegisterEngineTypesDouble();
  for (bool own : {false, true}) {
    SCOPED_TRACE(own);
    // Context and struct are new in each pass, since Resolve adds methods to the struct it works
    // on.
    VariablesStack context;
    ClassDef structure(SourceRange{1, 2});
    structure.nameId = InternTypeName("Spot");
    structure.isStruct = 1;
    structure.fields.push_back(Field(IntType, "x"));
    // Makes the name "Spot" lead to this definition, as the parameter type of Assign needs.
    context.localClasses["Spot"] = &structure;
    if (own) {
      auto assign = Function(VoidType, "Assign", Block());
      assign->parameters.push_back(Param(Class("Spot").MakeRef(), "a"));
      structure.methods.push_back(std::move(assign));
    }
    structure.Resolve(context);
    EXPECT_TRUE(context.errors.empty());
    EXPECT_EQ(structure.methods.size(), own ? 1u : 2u);
    EXPECT_EQ(structure.baseClass, nullptr);
  }
}

}  // namespace
