// The registration of the descriptor table: the definitions it makes, the records it refuses,
// the stubs behind members not built yet, and a program that the checks bind to its members.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "platform/mir/mir.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/routine_words.h"
#include "script/ast/type_names.h"
#include "script/builtins/native_registration.h"
#include "script/frontend/script_calls.h"
#include "tests/script/checked_program.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fixture over the global definition tables. Registration fills these tables, so they are emptied
// on both sides of each test, and each test registers what it needs: the whole table or a few
// records of its own. The log is captured because refusals and failed calls are checked by their
// messages.
class NativeRegistration : public ::testing::Test {
protected:
  void SetUp() override {
    ResetGlobalDefinitions();
    ResetTypeNames();
  }
  // Leaves no definitions behind for tests of other suites in the same process.
  void TearDown() override { ResetGlobalDefinitions(); }

  static ClassDef& Library(const std::string& name) {
    auto* found = LibraryClasses().Find(name);
    EXPECT_TRUE(found) << name;
    return *found->value;
  }
  static ClassDef& KindClass(int32_t kind) {
    auto* found = BasicTypeClasses().Find(kind);
    EXPECT_TRUE(found) << kind;
    return *found->value;
  }
  // Gives the overloads of a name in the order the class holds them, so front() is the first form
  // and index 1 the second. An unknown name gives an empty list.
  static std::vector<FunctionDef*> Methods(const ClassDef& owner, const std::string& name) {
    std::vector<FunctionDef*> found;
    for (const NodePtr& method : owner.methods)
      if (static_cast<FunctionDef&>(*method).name == name) found.push_back(static_cast<FunctionDef*>(method.get()));
    return found;
  }
  static const FieldDef& Property(const ClassDef& owner, const std::string& name) {
    for (const NodePtr& property : owner.properties)
      if (static_cast<FieldDef&>(*property).name == name) return static_cast<FieldDef&>(*property);
    ADD_FAILURE() << name;
    // A reference has to be returned even after a failure, so the first property stands in; the
    // class must have at least one.
    return static_cast<FieldDef&>(*owner.properties.front());
  }

  testsupport::TLogCapture log_;
};

TEST_F(NativeRegistration, TheWholeTableRegistersWithoutRefusals) {
  EXPECT_TRUE(RegisterNativeTypes().empty());
  // The basic kinds hold their members under their kind, never by name.
  for (const char* name : {"string", "char", "int", "long", "float", "double", "bool", "range"}) {
    // Both tables are checked, since a kind found under its name as well would have two
    // definitions.
    EXPECT_FALSE(LibraryClasses().Find(name)) << name;
    EXPECT_TRUE(BasicTypeClasses().Find(BasicTypeKind(name))) << name;
  }
  EXPECT_EQ(BasicTypeKind("IntPtr"), kNativePtrKind);
  ASSERT_TRUE(GlobalEnums().Find("ActionCommand"));
  // The count is exact, so a change to the enum's entries has to be made here too.
  EXPECT_EQ(GlobalEnums().Find("ActionCommand")->value->entries.size(), 122u);
  // nativeEntry does not always hold an address: for int's Add it holds the number of a MIR
  // instruction, which must not be called as a function.
  EXPECT_EQ(Methods(KindClass(kIntKind), "Add").front()->nativeEntry, reinterpret_cast<void*>(MIR_ADDS));
  // The shared IntType has to point at the very definition that was registered, not at a copy of
  // it.
  EXPECT_EQ(IntType.definition, &KindClass(kIntKind));
}

// Sizes and offsets are fixed numbers here because scripts and native code read the same storage.
// A field moved or resized on one side alone would make the other read the wrong bytes.
TEST_F(NativeRegistration, ValueTypesKeepTheirSizeFieldsAndStorageConstructors) {
  RegisterNativeTypes();
  ClassDef& joint = Library("b2MouseJointDef");
  EXPECT_EQ(joint.isStruct, 1);
  EXPECT_EQ(joint.structSize, 56);
  ASSERT_EQ(joint.fields.size(), 9u);
  // The field is found by position, so this checks the order of the fields as well as the offset.
  const auto& target = static_cast<VariableDef&>(*joint.fields[5]);
  EXPECT_EQ(target.name, "target");
  EXPECT_EQ(target.offset, 36);
  EXPECT_EQ(target.type->nameId, kVec2Name);
  // rect's Init fills the storage it is given: the checker sees (x, y, w, h) -> rect.
  auto& constructors = static_cast<OverloadNode&>(*Library("rect").constructors).overloads;
  ASSERT_EQ(constructors.size(), 2u);
  const bpType& filled = static_cast<FunctionDef&>(*constructors[1]).functionType;
  // A function type lists its parameters and then its result: four numbers and the rect make five
  // entries. The result's isRef of 0 means that the rect is given by value.
  ASSERT_EQ(filled.templateArgs.size(), 5u);
  EXPECT_EQ(filled.templateArgs[0].kind, kIntKind);
  EXPECT_EQ(filled.templateArgs.back().nameId, kRectName);
  EXPECT_EQ(filled.templateArgs.back().isRef, 0);
  // A type with fields alone registers.
  EXPECT_EQ(Library("KeyEvent").fields.size(), 4u);
}

// Checks the flags that the definitions carry over from the records: read-only, static, taking an
// object, and the kind of function. Each is compared on members that differ in it where the table
// offers both.
TEST_F(NativeRegistration, MembersKeepTheirFlags) {
  RegisterNativeTypes();
  const ClassDef& movie = Library("Movie");
  EXPECT_EQ(Property(movie, "Time").isReadOnly, 0);
  EXPECT_EQ(Property(movie, "Duration").isReadOnly, 1);
  EXPECT_EQ(Property(movie, "Duration").hasThis, 1);
  EXPECT_EQ(Property(Library("Color"), "White").isStatic, 1);
  EXPECT_EQ(Property(Library("vec2"), "Len").hasThis, 0);
  EXPECT_EQ(Library("b2Body").pobjectBase, 1);
  EXPECT_EQ(movie.baseNames, std::vector<std::string>{"object"});
  // Instance methods take their object first; functions of a type take what they list.
  FunctionDef& match = *Methods(Library("Regex"), "Match").front();
  // An instance method and a function of the type differ in the kind of their function type: Match
  // is a member function pointer, while int's Parse is a plain one and is marked static.
  EXPECT_EQ(match.functionKind, kNativeMethodFunction);
  EXPECT_EQ(match.functionType.kind, kMemFuncPtrKind);
  FunctionDef& parse = *Methods(KindClass(kIntKind), "Parse").front();
  EXPECT_EQ(parse.functionType.kind, kFuncPtrKind);
  EXPECT_EQ(parse.isStatic, 1);
  // Operators have typed parameters but no names; named methods have both.
  EXPECT_TRUE(Methods(KindClass(kIntKind), "Add").front()->parameters.empty());
  // Two operands and the result make three entries, although the parameter list checked above is
  // empty. Code that needs an operator's arity must therefore read the type.
  EXPECT_EQ(Methods(KindClass(kIntKind), "Add").front()->functionType.templateArgs.size(), 3u);
  EXPECT_EQ(Methods(KindClass(kStringKind), "Substring").front()->parameters.size(), 3u);
}

// Both groups declare exactly one interface method, but only the callbacks are marked as
// interfaces. The presence of interface methods alone thus does not make a type an interface.
TEST_F(NativeRegistration, CallbackInterfacesAndHooksHaveNoNativeRoutine) {
  RegisterNativeTypes();
  for (const char* name : {"b2ContactFilter", "b2QueryCallback", "b2RayCastCallback"}) {
    EXPECT_EQ(Library(name).isInterface, 1) << name;
    EXPECT_EQ(Library(name).interfaceMethods.size(), 1u) << name;
  }
  for (const char* name : {"TextRenderHook", "TextTextHook", "QuenvalineListener"}) {
    EXPECT_EQ(Library(name).isInterface, 0) << name;
    EXPECT_EQ(Library(name).interfaceMethods.size(), 1u) << name;
  }
  // Without the native class installed the behaviour hooks dispatch through the object.
  const std::vector<FunctionDef*> update = Methods(Library("CharacterBehaviour"), "Update");
  ASSERT_EQ(update.size(), 1u);
  // The two go together: with no native entry to call, the method has to be marked virtual so that
  // the call is looked up in the object.
  EXPECT_EQ(update[0]->isVirtual, 1);
  EXPECT_EQ(update[0]->nativeEntry, nullptr);
}

// Two records share one name, and the order of the table decides the order here: the double form
// first, the float form second.
TEST_F(NativeRegistration, MathRoundIsBoundByParameterType) {
  RegisterNativeTypes();
  const std::vector<FunctionDef*> round = Methods(Library("Math"), "Round");
  ASSERT_EQ(round.size(), 2u);
  EXPECT_EQ(round[0]->functionType.templateArgs[0].kind, kDoubleKind);
  // The cast picks the double form by its exact type, since the C++ math header may declare
  // several overloads of round and a bare address would be ambiguous.
  EXPECT_EQ(round[0]->nativeEntry, reinterpret_cast<void*>(static_cast<double (*)(double)>(&::round)));
  EXPECT_EQ(round[1]->functionType.templateArgs[0].kind, kFloatKind);
  EXPECT_EQ(round[1]->nativeEntry, reinterpret_cast<void*>(&::roundf));
}

/// The overload a program's "return Math.Round(...)" in method name was bound to.
FunctionDef* BoundRound(Checked& program, const std::string& name) {
  // Works only on the shape of program used below: a class P whose method has a return of a member
  // call as its first statement. The casts check no node kinds on the way down.
  for (const NodePtr& method : program.Class("P").methods) {
    auto& function = static_cast<FunctionDef&>(*method);
    if (function.name != name) continue;
    auto& ret = static_cast<ReturnNode&>(*static_cast<BlockNode&>(*function.body).statements[0]);
    auto& call = static_cast<FunctionCallNode&>(*ret.value);
    auto& callee = static_cast<IndexNode&>(*call.callee);
    // The callee may resolve to a function directly or to a set of overloads. In a set, the form
    // picked for the call is in chosen; a result that is not a function definition gives null.
    INode* bound = callee.resolved;
    if (bound && bound->kind == kOverloadNode) bound = static_cast<OverloadNode&>(*bound).chosen;
    return bound && bound->kind == kFunctionDefNode ? static_cast<FunctionDef*>(bound) : nullptr;
  }
  return nullptr;
}

// A literal is single precision unless a 'd' follows.
TEST_F(NativeRegistration, TheChecksBindMathRoundToTheFormOfItsArgument) {
  RegisterEngineTypesDouble();
  RegisterNativeTypes();
  // The two calls differ only in the suffix of the literal: 2.5d is a double and must bind to
  // round, 2.5 is a float and must bind to roundf.
  auto program = Check(
      "class P {\n  static double D() { return Math.Round(2.5d); }\n"
      "  static float F() { return Math.Round(2.5); }\n}\n");
  // Stops here on a message, because the nodes read next are filled in by the checks.
  ASSERT_TRUE(program->messages.empty()) << program->messages[0];
  FunctionDef* onDouble = BoundRound(*program, "D");
  FunctionDef* onFloat = BoundRound(*program, "F");
  ASSERT_TRUE(onDouble && onFloat);
  EXPECT_EQ(onDouble->nativeEntry, reinterpret_cast<void*>(static_cast<double (*)(double)>(&::round)));
  EXPECT_EQ(onFloat->nativeEntry, reinterpret_cast<void*>(&::roundf));
}

TEST_F(NativeRegistration, ARecordWithABadRoutineWordIsRefusedAndNamed) {
  // A routine word is either a small code or an address. Zero and the numbers 1000, 1013 and 5000
  // are neither and are refused; an instruction's code, the identity routine's word and a real
  // function's address are accepted.
  const std::pair<uintptr_t, bool> words[] = {{0, false},     {1000, false},   {1013, false}, {5000, false},
                                              {MIR_ADDS, true}, {kIdentityRoutine, true},
                                              {reinterpret_cast<uintptr_t>(&::round), true}};
  for (const auto& [word, accepted] : words) {
    SCOPED_TRACE(word);
    // Each round registers a type of the same name, so the one before has to go first.
    ResetGlobalDefinitions();
    // The good method stands after the bad one to show that a refusal drops a single member: the
    // type and its later methods still register. The empty record ends the list.
    const NativeMethodRecord methods[] = {{"Bad", 1, word, kTcInt, {{"a", kTcInt}}, 0, 1},
                                          {"Good", 1, MIR_ADDS, kTcInt, {{"a", kTcInt}}, 0, 1},
                                          {}};
    const NativeTypeRecord broken[] = {{"Broken", 0, methods, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0}};
    // The capture lives as long as the test, so new lines are counted from here rather than from
    // zero.
    const size_t before = log_.Lines().size();
    const std::vector<std::string> refusals = RegisterNativeTypeRecords(broken);
    ClassDef& registered = Library("Broken");
    EXPECT_EQ(Methods(registered, "Good").size(), 1u);
    EXPECT_EQ(Methods(registered, "Bad").size(), accepted ? 1u : 0u);
    // Has to stop the test on a mismatch, because the text of the first refusal is read below.
    ASSERT_EQ(refusals.size(), accepted ? 0u : 1u);
    if (accepted) continue;
    EXPECT_NE(refusals[0].find("Broken.Bad"), std::string::npos) << refusals[0];
    ASSERT_EQ(log_.Lines().size(), before + 1);
    EXPECT_NE(log_.Lines().back().find("Broken.Bad"), std::string::npos);
  }
}

TEST_F(NativeRegistration, AMemberNotBuiltFailsTheCallWithItsName) {
  RegisterNativeTypes();
  FunctionDef& stop = *Methods(Library("Animation"), "Stop").front();
  // The member has a real routine behind it, not null or an instruction's code, so calling it is
  // valid and the failure comes from inside the stub.
  ASSERT_TRUE(IsAddressWord(RoutineWord(stop.nativeEntry)));
  // A failed call gives 0, which a successful one could give as well; the message in the log is
  // what tells them apart.
  EXPECT_EQ(RunScriptNative(stop.nativeEntry), 0u);
  EXPECT_NE(log_.Bytes().find("not built: Animation.Stop"), std::string::npos) << log_.Bytes();
  // A property's getter is covered in the same way, and its message names the type and the
  // property. The log still holds the first message, so the searched texts have to differ.
  const FieldDef& movie = Property(Library("Object"), "Movie");
  EXPECT_EQ(RunScriptNative(movie.nativeGetter), 0u);
  EXPECT_NE(log_.Bytes().find("not built: Object.Movie"), std::string::npos);
}

}  // namespace
