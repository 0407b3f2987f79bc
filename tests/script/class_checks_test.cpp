// Classes from source text through the check run: member tables, resolution, layout, and a
// program checked twice in one process as the script editor does.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/variables_stack.h"
#include "tests/script/checked_program.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<std::string, int32_t> Offsets(ClassDef& definition) {
  std::map<std::string, int32_t> offsets;
  for (NodePtr& node : definition.fields) {
    auto& field = static_cast<VariableDef&>(*node);
    offsets[field.name] = field.offset;
  }
  return offsets;
}

TEST(ClassLayout, FieldsPackAfterTheHeaderBaseAndInterfacePointers) {
  auto program = Check(
      "interface Runner { void Run(); }\n"
      "interface Walker { void Walk(); }\n"
      "class C { bool b; int i; string s; }\n"
      "class WithInterface : Runner { bool b; int i; string s; void Run() { } }\n"
      "class D : C, Walker { byte tail; void Walk() { } }\n"
      "class E : WithInterface, Walker { int e; void Walk() { } }\n"
      "struct S { byte a; int b; }\n");
  EXPECT_TRUE(program->messages.empty());
  struct Case {
    const char* name;
    std::map<std::string, int32_t> offsets;
    std::vector<int32_t> interfaceOffsets;
    int32_t size;
  };
  const std::vector<Case> cases = {
      {"C", {{"b", 16}, {"i", 20}, {"s", 24}}, {}, 48},
      {"WithInterface", {{"b", 24}, {"i", 28}, {"s", 32}}, {16}, 56},
      {"D", {{"tail", 56}}, {48}, 57},
      {"E", {{"e", 64}}, {16, 56}, 68},
      {"S", {{"a", 0}, {"b", 1}}, {}, 5},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    ClassDef& definition = program->Class(entry.name);
    EXPECT_EQ(Offsets(definition), entry.offsets);
    EXPECT_EQ(definition.interfaceOffsets, entry.interfaceOffsets);
    EXPECT_EQ(definition.isStruct ? definition.structSize : definition.instanceSize, entry.size);
    EXPECT_EQ(definition.ComputeSize(true), entry.size);
  }
  EXPECT_EQ(program->Class("E").interfaces[0], &program->Class("Runner"));  // inherited keeps its place
}

TEST(ClassMembers, DerivedMethodsHideOrJoinTheBaseOnes) {
  auto program = Check(
      "class Base { void Same(int a) { } void Other(int a) { } }\n"
      "class Derived : Base { void Same(int b) { } void Other(string a) { } }\n"
      "extension Array { static int Count(int[] values) { return 0; } }\n"
      "class Holder { int[] values; }\n");
  EXPECT_TRUE(program->messages.empty());
  ClassDef& base = program->Class("Base");
  ClassDef& derived = program->Class("Derived");
  EXPECT_EQ(FindMember(&derived, "Same"), derived.methods[0].get());
  INode* other = FindMember(&derived, "Other");
  ASSERT_EQ(other->kind, kOverloadNode);
  const NodeList& overloads = static_cast<OverloadNode*>(other)->overloads;
  ASSERT_EQ(overloads.size(), 2u);
  EXPECT_EQ(overloads[0].get(), derived.methods[1].get());
  EXPECT_EQ(overloads[1].get(), base.methods[1].get());
  EXPECT_EQ(derived.overloadSets.size(), 2u);  // "Other", and the two ToString of "object"
  EXPECT_EQ(FindMember(&base, "Other"), base.methods[1].get());
  // Array classes fall back to the members every array gains; "Array" itself does not.
  ClassDef* numbers = LibraryClasses().Find("int[]")->value;
  EXPECT_NE(FindMember(numbers, "Count"), nullptr);
  EXPECT_NE(FindMember(numbers, "Len"), nullptr);
  EXPECT_EQ(FindMember(&ArrayExtensionClass(), "Len"), nullptr);
}

TEST(ClassResolution, ImplicitConstructorsAndStructMethods) {
  auto program = Check(
      "class Parent { Parent(int n) { } }\n"
      "class Child : Parent { outlet int extra; }\n"
      "struct Point { int x; int y; }\n");
  EXPECT_TRUE(program->messages.empty());
  auto constructorTypes = [](ClassDef& definition) {
    std::vector<std::string> types;
    for (NodePtr& node : static_cast<OverloadNode&>(*definition.constructors).overloads)
      types.push_back(static_cast<FunctionDef&>(*node).functionType.ToString());
    return types;
  };
  EXPECT_EQ(constructorTypes(program->Class("Child")), (std::vector<std::string>{"MemFuncPtr<Child,int,int,Child>"}));
  auto& forwarding = static_cast<FunctionDef&>(*static_cast<OverloadNode&>(*program->Class("Child").constructors).overloads[0]);
  ASSERT_EQ(forwarding.initializers.size(), 2u);
  EXPECT_EQ(forwarding.initializers[0].name, "Parent");
  EXPECT_EQ(forwarding.initializers[1].name, "extra");
  ClassDef& point = program->Class("Point");
  EXPECT_EQ(constructorTypes(point),
            (std::vector<std::string>{"MemFuncPtr<Point,void>", "MemFuncPtr<Point,int,int,void>"}));
  ASSERT_EQ(point.methods.size(), 2u);
  auto& assign = static_cast<FunctionDef&>(*point.methods[0]);
  auto& clone = static_cast<FunctionDef&>(*point.methods[1]);
  EXPECT_EQ(assign.name, "Assign");
  EXPECT_EQ(static_cast<BlockNode&>(*assign.body).statements.size(), 2u);
  EXPECT_EQ(static_cast<bpParam&>(*assign.parameters[0]).type.isRef, 1);
  EXPECT_EQ(clone.name, "Clone");
  EXPECT_EQ(clone.functionKind, kGeneratedFunction);
}

TEST(ClassResolution, GenericInstancesAreMadeOnceInTheTableOfTheirGeneric) {
  auto program = Check(
      "class List<T> { T[] items; }\n"
      "class Uses { List<int> first; List<int> second; List<string> third; }\n");
  EXPECT_TRUE(program->messages.empty());
  ClassDef& uses = program->Class("Uses");
  const bpType& first = *static_cast<VariableDef&>(*uses.fields[0]).type;
  const bpType& second = *static_cast<VariableDef&>(*uses.fields[1]).type;
  ASSERT_NE(first.definition, nullptr);
  EXPECT_EQ(first.definition, second.definition);
  EXPECT_EQ(&program->Class("List<int>"), first.definition);
  EXPECT_EQ(LibraryClasses().Find("List<int>"), nullptr);
  EXPECT_EQ(program->context->runClasses.size(), 2u);  // List<int> and List<string>
}

// An instance made while the run still resolves (a field's or a signature's type) was left
// unchecked, and its methods were compiled from unchecked bodies.
TEST(ClassResolution, InstancesMadeBeforeBodiesAreCheckedGetCheckedToo) {
  const std::string generics =
      "class Box<T> { T value; Reader<T> Read() { return new Reader<T>(this); } }\n"
      "class Reader<T> { Box<T> box; Reader(Box<T> b) { box = b; } T Value() { return box.value; }"
      " bool Broken() { return box.missing; } }\n";
  const struct {
    const char* label;
    const char* uses;
  } cases[] = {
      {"field", "class Uses { Reader<int> held; }\n"},
      {"signature of an instance made in a body", "class Uses { void Make() { Box<int> b = new Box<int>(); } }\n"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.label);
    auto program = Check(generics + each.uses);
    EXPECT_EQ(program->messages, (std::vector<std::string>{"Box<int> has no field missing"}));
    EXPECT_TRUE(program->Class("Reader<int>").typeChecked);
    EXPECT_TRUE(program->context->madeUnchecked.empty());
  }
}

TEST(ClassResolution, ABaseCycleIsReportedOnceAndCut) {
  auto program = Check("class A : B { }\nclass B : C { }\nclass C : A { }\n");
  EXPECT_EQ(program->messages, (std::vector<std::string>{"class can't be derived from itself"}));
  for (const char* name : {"A", "B", "C"}) {
    int32_t steps = 0;
    const ClassDef* each = &program->Class(name);
    while (each->baseClass && steps < 10) each = each->baseClass, ++steps;
    EXPECT_EQ(each->Name(), "object") << name;
  }
}

TEST(CheckRuns, AProgramCheckedTwiceReportsTheSameAndLeavesTheGlobalTablesAsTheyWere) {
  const std::string text =
      "extension int { static int Twice(int a) { return 1; } }\n"
      "extension Array { static int Sum(int[] values) { return 0; } }\n"
      "extension Foo { static int Make() { return 1; } }\n"
      "class Foo { Foo[] others; Func<Foo, void> callback; List<Foo> list; int[] numbers; }\n"
      "class List<T> { T[] items; }\n"
      "class Broken : Missing { void Twice(int a) { } void Twice(int b) { } }\n";
  RegisterEngineTypesDouble();
  ClassDef* intMembers = BasicTypeClasses().Find(kIntKind)->value;
  std::vector<std::string> first;
  int32_t libraryAfterFirst = 0;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    auto program = Check(text);
    EXPECT_EQ(program->messages,
              (std::vector<std::string>{"can't resolve Missing", "Twice already exists with these parameters"}));
    EXPECT_NE(LibraryClasses().Find("Foo[]"), nullptr);
    EXPECT_NE(FindMember(intMembers, "Twice"), nullptr);
    if (run == 0) first = program->messages;
    else EXPECT_EQ(program->messages, first);
    // The run ends: what it made over its own classes, and its extensions, leave with it.
    program->context.reset();
    EXPECT_EQ(LibraryClasses().Find("Foo[]"), nullptr);
    EXPECT_EQ(LibraryClasses().Find("Func<Foo,void>"), nullptr);
    EXPECT_EQ(FindMember(intMembers, "Twice"), nullptr);
    EXPECT_EQ(ArrayExtensionClass().members.Find("Sum"), nullptr);
    EXPECT_EQ(ArrayExtensionClass().overloadSets.size(), 0u);
    if (run == 0) libraryAfterFirst = LibraryClasses().Count();
    else EXPECT_EQ(LibraryClasses().Count(), libraryAfterFirst);
  }
  // "int[]" is shared by every run and stays.
  EXPECT_NE(LibraryClasses().Find("int[]"), nullptr);
}

}  // namespace
