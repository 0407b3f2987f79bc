// Properties, creations, virtual tables and type tests checked from source text, with the
// engine's interfaces and native tables made by hand where source text cannot make them.
#include "script/ast/box_info.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "tests/script/checked_program.h"

#include <gtest/gtest.h>

namespace {

// Checks how classes are completed: properties gain fields and accessors, creations gain types,
// and interfaces and native tables gain slots. Script classes come from Check, while LibraryClass
// enters a hand-made engine class into the process-wide library table for the length of a test.
// Such a class must be filled in before Resolve numbers its methods, and resolved before a script
// that derives from it is checked. Method and Property then find the resulting definitions by
// name.
FunctionDef& Method(ClassDef& owner, const std::string& name) {
  for (NodePtr& node : owner.methods)
    if (node && node->kind == kFunctionDefNode && static_cast<FunctionDef&>(*node).name == name)
      return static_cast<FunctionDef&>(*node);
  ADD_FAILURE() << name;
  return static_cast<FunctionDef&>(*owner.methods.front());
}

// Entries are cast without looking at their kind, so this relies on the list holding field
// definitions only.
FieldDef& Property(ClassDef& owner, const std::string& name) {
  for (NodePtr& node : owner.properties)
    if (node && static_cast<FieldDef&>(*node).name == name) return static_cast<FieldDef&>(*node);
  ADD_FAILURE() << name;
  return static_cast<FieldDef&>(*owner.properties.front());
}

/// An engine class held in the library table while the test runs.
class LibraryClass {
public:
  // The table gets a plain pointer and this object keeps the ownership, so the class can be found
  // by name exactly as long as the object lives.
  explicit LibraryClass(const std::string& name) : name_(name), definition_(ClassDefNative()) {
    definition_->nameId = InternTypeName(name);
    LibraryClasses()[name] = definition_.get();
  }
  // The destructor's body runs before the members are destroyed, so the table entry is gone before
  // the class is freed.
  ~LibraryClass() { LibraryClasses().Erase(name_); }
  ClassDef* operator->() { return definition_.get(); }
  ClassDef& operator*() { return *definition_; }

private:
  std::string name_;
  Owned<ClassDef> definition_;
};

// Gives the method an explicit first parameter, this, typed by the owner's name id; the owner must
// therefore have its name before methods are added.
void AddInterfaceMethod(ClassDef& owner, const std::string& name) {
  auto method = MakeNode<IFunctionDef>();
  method->name = name;
  method->returnType = VoidType;
  auto self = MakeNode<bpParam>();
  self->name = "this";
  self->type = bpType::Named(kClassKind, static_cast<uint16_t>(owner.nameId));
  method->parameters.push_back(std::move(self));
  owner.interfaceMethods.push_back(std::move(method));
}

// One counter serves the whole run, so Speed gets 1 and Name, the second property, gets 2. The
// second run starts while the first is still open and yet begins at 1 again.
TEST(ObjectModel, AutoPropertiesGetBackingFieldsAndAccessorsNamedPerRun) {
  auto first = Check("class Car { int Speed { get; set; } string Name { get; } = \"car\"; }\n");
  auto second = Check("class Car { int Speed { get; set; } string Name { get; } = \"car\"; }\n");
  EXPECT_TRUE(first->messages.empty());
  ClassDef& car = first->Class("Car");
  ASSERT_EQ(car.fields.size(), 2u);
  const auto& backing = static_cast<const VariableDef&>(*car.fields[0]);
  EXPECT_EQ(backing.name, "_backing_Speed_1");
  EXPECT_EQ(backing.isGenerated, 1);
  EXPECT_FALSE(backing.IsStored());
  EXPECT_EQ(static_cast<const VariableDef&>(*car.fields[1]).name, "_backing_Name_2");
  ASSERT_TRUE(static_cast<const VariableDef&>(*car.fields[1]).initializer);  // the value moved
  FieldDef& speed = Property(car, "Speed");
  ASSERT_TRUE(speed.Getter() && speed.Setter());
  EXPECT_EQ(speed.Getter()->name, "Speed_get");
  EXPECT_EQ(speed.Setter()->name, "Speed_set");
  // The new value is the last parameter of a setter, so it is taken from the back of the list.
  EXPECT_EQ(static_cast<const bpParam&>(*speed.Setter()->parameters.back()).name, "newValue");
  EXPECT_EQ(speed.hasThis, 1);
  EXPECT_EQ(Property(car, "Name").Setter(), nullptr);
  // A run of its own numbers its names from the start again.
  EXPECT_EQ(static_cast<const VariableDef&>(*second->Class("Car").fields[0]).name, "_backing_Speed_1");
}

/// Checks a node that source text cannot make in a run of its own: its answer is false and
/// its one report is returned.
std::string RefusalOf(INode& node) {
  auto program = Check("class Any { }\n");  // the engine's types
  VariablesStack context;
  EXPECT_FALSE(node.TypeCheck(context));
  // ASSERT macros return without a value and cannot be used in a function that returns one, so an
  // empty list is handled on the next line.
  EXPECT_EQ(context.errors.size(), 1u);
  return context.errors.empty() ? std::string() : context.errors[0].message;
}

TEST(ObjectModel, APropertyWithoutGetterAndANewWithoutClassAreRefused) {
  FieldDef level;
  level.name = "Level";
  level.type = IntType;
  EXPECT_EQ(RefusalOf(level), "property Level has no getter");
  NewNode creation;
  // Void stands for a creation that names no class, which is what the expected message calls nil.
  creation.type = VoidType;
  EXPECT_EQ(RefusalOf(creation), "Type can't be nil on new");
}

// An anonymous creation owns the class made from its braces. Its copy needs a class of its own
// under another name, with the field and the argument carried over, and must pass a check in a new
// context.
TEST(ObjectModel, ACopyOfAnAnonymousCreationKeepsItsClassAndArguments) {
  auto program = Check("class Base { Base(int a) { } }\nclass Use { void Make() { var b = new Base(1) { int extra; }; } }\n");
  ClassDef& use = program->Class("Use");
  auto& declaration = static_cast<VarDefNode&>(*static_cast<BlockNode&>(*Method(use, "Make").body).statements[0]);
  ASSERT_EQ(declaration.initializer->kind, kNewClassNode);
  NodePtr copy = declaration.initializer->Clone({}, {});
  auto& copied = static_cast<NewClassNode&>(*copy);
  ASSERT_TRUE(copied.classDef);
  const auto& original = static_cast<const ClassDef&>(*static_cast<NewClassNode&>(*declaration.initializer).classDef);
  const auto& copiedClass = static_cast<const ClassDef&>(*copied.classDef);
  EXPECT_NE(copiedClass.Name(), original.Name());
  EXPECT_EQ(copiedClass.fields.size(), 1u);
  EXPECT_EQ(copied.arguments.size(), 1u);
  VariablesStack context;
  EXPECT_TRUE(copied.TypeCheck(context));
  // The type has to lead to the copy's own class; a pointer to the original's would tie the copy
  // to a node it does not own.
  EXPECT_EQ(copied.GetType()->definition, copied.classDef.get());
}

// The destructor takes slots 0 and 1, so f gets 2 and g gets 3, and a class implementing both has
// a table of four entries. The engine class is declared first and so outlives the program that
// derives from it.
TEST(ObjectModel, EngineInterfacesWithDestructorSlotsNumberFromTwo) {
  LibraryClass engine("EngineListener");
  engine->isInterface = 1;
  engine->hasDestructorSlots = 1;
  AddInterfaceMethod(*engine, "f");
  AddInterfaceMethod(*engine, "g");
  RegisterEngineTypesDouble();
  VariablesStack registration;
  // Numbers the slots, so the flags and both methods have to be in place by now.
  engine->Resolve(registration);
  auto program = Check("class Listener : EngineListener { void f() { } void g() { } }\n");
  EXPECT_TRUE(program->messages.empty()) << program->messages[0];
  EXPECT_EQ(static_cast<const IFunctionDef&>(*engine->interfaceMethods[1]).slot, 3);
  ClassDef& listener = program->Class("Listener");
  ASSERT_EQ(listener.interfaceTables.size(), 1u);
  const std::vector<FunctionDef*>& table = listener.interfaceTables[0];
  ASSERT_EQ(table.size(), 4u);
  auto* destructor = static_cast<FunctionDef*>(listener.destructor.get());
  EXPECT_EQ(table[0], destructor);
  EXPECT_EQ(table[1], destructor);
  EXPECT_EQ(table[2], &Method(listener, "f"));
  EXPECT_EQ(table[3], &Method(listener, "g"));
}

// The two bodies differ, so a linker that folds identical functions cannot give them the same
// address.
int NativeOne() { return 1; }
int NativeTwo() { return 2; }

TEST(ObjectModel, ANativeTableBindsMethodsFromSlotOne) {
  LibraryClass engine("EngineTabled");
  ClassHeader header;
  ClassInfo info;
  header.info = &info;
  // The header, slot 0, then the methods' entries from slot 1.
  static void* entries[4];
  entries[0] = &header;
  entries[1] = nullptr;
  entries[2] = reinterpret_cast<void*>(&NativeOne);
  entries[3] = reinterpret_cast<void*>(&NativeTwo);
  // Returns a block laid out like a C++ object, whose first word points to its table. That pointer
  // is entries + 1, so slot 0 is entries[1], the header lies just before it, and First in slot 1
  // finds entries[2].
  engine->nativeTableProvider = [](ClassDef&, VariablesStack&) -> void* {
    auto** block = new void*[1];
    block[0] = entries + 1;
    return block;
  };
  for (const char* name : {"First", "Second"}) {
    auto method = MakeNode<FunctionDef>();
    method->name = name;
    // The methods are bound to table slots in their order of declaration even though they are not
    // marked virtual.
    method->isVirtual = 0;
    engine->methods.push_back(std::move(method));
  }
  VariablesStack context;
  engine->Resolve(context);
  EXPECT_EQ(Method(*engine, "First").nativeEntry, entries[2]);
  EXPECT_EQ(Method(*engine, "Second").vtableSlot, 2);
  // Slot 0 counts as well: it and the two methods make three.
  EXPECT_EQ(engine->slotCount, 3);
  ASSERT_EQ(engine->classHeaders.size(), 1u);
  EXPECT_EQ(engine->classHeaders[0], &header);
  EXPECT_EQ(engine->classInfo, &info);
}

// The three statements are a type test, a boxing and an unboxing, read below by their index.
TEST(ObjectModel, TypeTestsBoxAndUnboxThroughOneRecordPerType) {
  auto program = Check(
      "class Use { void T(object o) { bool b = o is int; object boxed = 5 as object; int back = o as int; } }\n");
  EXPECT_TRUE(program->messages.empty());
  auto& statements = static_cast<BlockNode&>(*Method(program->Class("Use"), "T").body).statements;
  auto test = [&](size_t i) -> INode& { return *static_cast<VarDefNode&>(*statements[i]).initializer; };
  auto& is = static_cast<IsNode&>(test(0));
  EXPECT_EQ(is.boxed, 1);
  // Compares addresses: asking again for the same type must return the same record, not an equal
  // one.
  EXPECT_EQ(is.boxInfo, GetBoxInfo(IntType));
  EXPECT_EQ(is.GetType()->kind, kBoolKind);
  auto& boxing = static_cast<AsNode&>(test(1));
  EXPECT_EQ(boxing.boxing, 1);
  EXPECT_EQ(boxing.boxInfo->size, 4);
  auto& unboxing = static_cast<AsNode&>(test(2));
  EXPECT_EQ(unboxing.unboxing, 1);
  // A copy drops what the check worked out, so it has to be checked itself before its unboxing
  // flag or box record can be used.
  NodePtr copy = unboxing.Clone({}, {});
  EXPECT_EQ(static_cast<AsNode&>(*copy).unboxing, 0);
  EXPECT_EQ(static_cast<AsNode&>(*copy).boxInfo, nullptr);
  EXPECT_EQ(GetBoxInfo(bpType(kClosureKind, IntType))->byPointer, 1);
  EXPECT_EQ(GetBoxInfo(LongType)->size, 8);
}

}  // namespace
