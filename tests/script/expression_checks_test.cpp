// Names, member and index accesses, calls, overload sets and generic methods checked from
// source text: what they bind to, what may be written, what a run leaves behind.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "tests/script/checked_program.h"

#include <gtest/gtest.h>

namespace {

// Checks small scripts through Check, or nodes built by hand, and then inspects the checked tree
// and the errors collected in a VariablesStack. Method, Statement and ValueOf lead from a class to
// the expression under test, and NewMessages returns what was reported after a recorded error
// count. The references they return point into the program, so it has to outlive them. Resetting a
// program's context ends its run while its classes stay readable, which the generics tests use to
// see what a run leaves in the library classes shared by the process.
FunctionDef& Method(ClassDef& owner, const std::string& name) {
  for (NodePtr& node : owner.methods)
    if (node && node->kind == kFunctionDefNode && static_cast<FunctionDef&>(*node).name == name)
      return static_cast<FunctionDef&>(*node);
  // ADD_FAILURE marks the test failed but does not leave the function, so a reference must still
  // be returned. The first method stands in, which needs a non-empty list that starts with a
  // function.
  ADD_FAILURE() << "no method " << name;
  return static_cast<FunctionDef&>(*owner.methods.front());
}

/// The method's i-th statement.
INode& Statement(ClassDef& owner, const std::string& method, size_t index) {
  // The body is cast without a check, so the method must have a block body; at() throws when the
  // index is past the last statement.
  return *static_cast<BlockNode&>(*Method(owner, method).body).statements.at(index);
}

/// The value of a declaration or a return statement.
INode& ValueOf(INode& statement) {
  // Whatever is not a declaration is taken for a return, so callers pass one of these two kinds,
  // with its value present.
  if (statement.kind == kVarDefNode) return *static_cast<VarDefNode&>(statement).initializer;
  return *static_cast<ReturnNode&>(statement).value;
}

// Takes the error count noted before a step and returns the messages added since; when nothing was
// added, from equals the size and the list is empty.
std::vector<std::string> NewMessages(VariablesStack& context, size_t from) {
  std::vector<std::string> messages;
  for (size_t i = from; i < context.errors.size(); ++i) messages.push_back(context.errors[i].message);
  return messages;
}

// Checking the same nodes twice separates two rules: the use is recorded once on its declaration,
// while the failed lookup reports again, giving two equal messages after two rounds.
TEST(OrvexNames, ALocalIsUsedOnceAndAnUnknownNameReportedEachCheck) {
  RegisterEngineTypesDouble();
  VariablesStack context;
  context.OpenScope(true);
  VarDefNode declared;
  declared.type = std::make_unique<bpType>(IntType);
  context.DeclareLocal(declared, "a");
  VarNode use;
  use.name = "a";
  VarNode unknown;
  unknown.name = "missing";
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(use.TypeCheck(context));
    EXPECT_FALSE(unknown.TypeCheck(context));
  }
  context.CloseScope();
  EXPECT_EQ(declared.uses, std::vector<VarNode*>{&use});
  EXPECT_EQ(use.GetType()->kind, kIntKind);
  EXPECT_EQ(NewMessages(context, 0), (std::vector<std::string>{"Can't resolve missing", "Can't resolve missing"}));
}

// Cloning replaces T by its argument's name, so the copy reads point. The written ref carries over
// as a requested one, but noMemberLookup starts from zero again; it is set on the source so that
// the reset shows.
TEST(OrvexNames, ACopyNamesTheTemplateArgumentAndKeepsAWrittenRef) {
  VarNode written;
  written.name = "T";
  written.writtenRef = 1;
  written.noMemberLookup = 1;
  NodePtr copy = written.Clone({"T"}, {bpType::Named(kClassKind, kPointName)});
  auto& name = static_cast<VarNode&>(*copy);
  EXPECT_EQ(name.name, "point");
  EXPECT_EQ(name.refRequested, 1);
  EXPECT_EQ(name.noMemberLookup, 0);
}

TEST(OrvexNames, TheUseIndexHoldsPositionedLiveNamesOnly) {
  RegisterEngineTypesDouble();
  // The index is shared by the whole process, so names left by earlier tests would upset the
  // counts below.
  VariableUseIndex().Clear();
  VariablesStack context;
  auto placed = MakeNode<VarNode>();
  placed->name = "int";
  // Only this name gets a source range, and its start, 7, is the key it is looked up by. The other
  // name is checked in the same way but adds no entry, so the count stays at one.
  placed->range = SourceRange{7, 7};
  auto stored = MakeNode<VarNode>();
  stored->name = "int";
  placed->TypeCheck(context);
  stored->TypeCheck(context);
  ASSERT_TRUE(VariableUseIndex().Find(7));
  EXPECT_EQ(VariableUseIndex().Find(7)->value, placed.get());
  EXPECT_EQ(VariableUseIndex().Count(), 1);
  placed.reset();
  EXPECT_EQ(VariableUseIndex().Count(), 0);  // a freed name gives no hover text
}

// Each statement in M declares a local whose initializer is the expression to test as a write
// target, so its position in M is the statement number in the case table.
TEST(OrvexAssignment, WhatMayBeWritten) {
  auto program = Check(
      "class Grid { int Index(int at) { return at; } void Newindex(int at, int value) { } }\n"
      "class P { int Fixed { get { return 1; } } }\n"
      "class U {\n"
      "  void M(int[] a, int p, ref int r, Grid g, P q) {\n"
      "    int l = a.Len; IntPtr i = a.IntPtr; int e = a[0]; int v = p; int w = r; int x = g[1]; int y = q.Fixed;\n"
      "  }\n"
      "}\n");
  // The streamed message is evaluated only when the expectation fails, so messages[0] is not read
  // from an empty list.
  EXPECT_TRUE(program->messages.empty()) << program->messages[0];
  ClassDef& owner = program->Class("U");
  struct Case {
    size_t statement;
    bool assignable;
    const char* message;
  };
  // An array's Len and IntPtr refuse a write while its element a[0] accepts one; the plain
  // parameter p refuses where the ref parameter r accepts; g[1] is writable through Newindex, and
  // q.Fixed has a getter alone.
  const Case cases[] = {{0, false, "can't assign"}, {1, false, "can't assign"}, {2, true, nullptr},
                        {3, false, "value is not changable"}, {4, true, nullptr}, {5, true, nullptr},
                        {6, false, "field is readonly"}};
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.statement);
    VariablesStack& context = *program->context;
    // The count is taken anew for each case because the loud calls of earlier cases have already
    // added errors to the same context.
    const size_t before = context.errors.size();
    INode& target = ValueOf(Statement(owner, "M", entry.statement));
    EXPECT_EQ(target.CheckAssignable(context, true), entry.assignable);
    EXPECT_EQ(context.errors.size(), before);  // quiet
    // The loud call must give the same answer as the quiet one and add exactly the expected
    // message, or none when the target is writable.
    EXPECT_EQ(target.CheckAssignable(context, false), entry.assignable);
    EXPECT_EQ(NewMessages(context, before), entry.message ? std::vector<std::string>{entry.message}
                                                          : std::vector<std::string>{});
  }
  // The statement itself reads g[1], yet after the assignability checks above the access is bound
  // to the method that writes, not to Index.
  auto& written = static_cast<IndexNode&>(ValueOf(Statement(owner, "M", 5)));
  EXPECT_EQ(static_cast<FunctionDef*>(written.resolved)->name, "Newindex");
}

// Takes an access that was checked as a plain read and checks it again with wantRef and writeBack
// set. The error is reported, yet the check still succeeds and the type becomes a reference, so
// callers can't rely on the return value alone to notice the refusal.
TEST(OrvexMembers, AReadOnlyPropertyAsAnEmulatedReferenceIsReported) {
  auto program = Check("class P { int Fixed { get { return 1; } } }\nclass U { int M(P q) { return q.Fixed; } }\n");
  auto& access = static_cast<IndexNode&>(ValueOf(Statement(program->Class("U"), "M", 0)));
  VariablesStack& context = *program->context;
  const size_t before = context.errors.size();
  // Copied by value, so the declared type does not depend on the node that is about to be checked
  // again.
  const bpType holder = *access.object->GetType();
  // The scope of M closed when its check ended, so q has to be declared again before the access
  // can resolve it.
  context.OpenScope(true);
  context.DeclareParameter(access, holder, 1, "q");
  access.wantRef = 1;
  access.writeBack = 1;
  EXPECT_TRUE(access.TypeCheck(context));
  context.CloseScope();
  EXPECT_EQ(NewMessages(context, before), std::vector<std::string>{"field is readonly"});
  EXPECT_TRUE(access.GetType()->isRef);
}

TEST(OrvexMembers, PrintsOptionalChainsAndTemplateArguments) {
  auto program = Check("class U { U next; void M(U a) { a?.M(a); } }\n");
  auto& call = static_cast<FunctionCallNode&>(Statement(program->Class("U"), "M", 0));
  auto& access = static_cast<IndexNode&>(*call.callee);
  EXPECT_EQ(call.ToString(0), "a?.M(a)");
  // Set by hand on the checked node, since only printing is tested here; the arguments are joined
  // by a comma without a blank.
  access.templateArgs = {IntType, StringType};
  EXPECT_EQ(access.ToString(0), "a?.M<int,string>");
}

// Vec(1, 2) and int(n) are parsed as calls, and the check attaches a creation node to them. Both
// nodes then hold the same argument pointers, so a change to the arguments of one is seen by the
// other.
TEST(OrvexCalls, TheConstructorFormSharesTheCallsArguments) {
  auto program = Check("struct Vec { int x; int y; }\nclass U { void M(int n) { Vec v = Vec(1, 2); int i = int(n); } }\n");
  EXPECT_TRUE(program->messages.empty()) << program->messages[0];
  ClassDef& owner = program->Class("U");
  for (size_t statement : {0u, 1u}) {
    auto& call = static_cast<FunctionCallNode&>(ValueOf(Statement(owner, "M", statement)));
    ASSERT_TRUE(call.constructorCall);
    auto& creation = static_cast<NewNode&>(*call.constructorCall);
    ASSERT_EQ(creation.arguments.size(), call.arguments.size());
    for (size_t i = 0; i < call.arguments.size(); ++i) EXPECT_EQ(creation.arguments[i].get(), call.arguments[i].get());
    EXPECT_EQ(call.GetType()->kind, statement == 0 ? kStructKind : kIntKind);
    EXPECT_TRUE(call.TypeCheck(*program->context));  // checked again: the same creation
  }
  // Freeing the program frees every argument once (AddressSanitizer watches).
}

// A method used as a value is lowered to a closure that forwards generated parameters, numbered
// from _arg1. Func<int, int, void> selects the Add with two parameters, and its body is a bare
// call, while Sum returns the result of its call.
TEST(OrvexCalls, AMethodValueBecomesAClosureOverItsParameters) {
  auto program = Check(
      "class Calc { int Sum(int a, int b) { return a; } void Add(int a, int b) { } void Add(int a) { } }\n"
      "class U { void M(Calc c) { Func<int, int, int> f = c.Sum; Func<int, int, void> g = c.Add; } }\n");
  EXPECT_TRUE(program->messages.empty()) << program->messages[0];
  ClassDef& owner = program->Class("U");
  struct Case {
    size_t statement;
    uint8_t methodReference;
    const char* body;
  };
  for (const Case& entry : {Case{0, 1, "return c.Sum(_arg1, _arg2)"}, Case{1, 0, "c.Add(_arg1, _arg2)"}}) {
    SCOPED_TRACE(entry.body);
    auto& access = static_cast<IndexNode&>(ValueOf(Statement(owner, "M", entry.statement)));
    ASSERT_TRUE(access.lowered);
    auto& closure = static_cast<FunctionNode&>(*access.lowered);
    EXPECT_EQ(closure.isMethodReference, entry.methodReference);
    ASSERT_EQ(closure.parameters.size(), 2u);
    EXPECT_EQ(closure.parameters[1]->ToString(0), "int _arg2");
    ASSERT_EQ(closure.captures.size(), 1u);
    EXPECT_EQ(static_cast<bpCapture&>(*closure.captures[0]).referenceMode, 2);
    // Lowered into its scope class, the closure keeps its body there.
    ASSERT_TRUE(closure.WrittenBody());
    // rfind with position 0 finds the text only at the very start, so this is a prefix test and
    // whatever is printed after the call does not matter.
    EXPECT_EQ(closure.WrittenBody()->ToString(0).rfind(entry.body, 0), 0u) << closure.WrittenBody()->ToString(0);
    EXPECT_EQ(access.GetType()->kind, kClosureKind);
  }
}

// Both calls infer T as int and share one instance, which is added to the library's int[] class.
// That class outlives the program, so ending the run has to take the instance out again.
TEST(OrvexGenerics, AnInstanceInASharedClassLeavesWithItsRun) {
  auto program = Check(
      "extension Array { static T First<T>(T[] values) { return values[0]; } }\n"
      "class U { int A(int[] a) { return a.First(); } int B(int[] b) { return b.First(); } }\n");
  EXPECT_TRUE(program->messages.empty()) << program->messages[0];
  ClassDef* array = LibraryClasses().Find("int[]")->value;
  // Counted while the run is open, so the instance is included and exactly one method fewer must
  // remain afterwards.
  const size_t methods = array->methods.size();
  // The key lists the parameter types and then the return type: First over int takes int[] and
  // returns int, giving (int[],int).
  EXPECT_TRUE(FindMember(array, "First<int>(int[],int)"));
  auto& first = static_cast<IndexNode&>(*static_cast<FunctionCallNode&>(ValueOf(Statement(program->Class("U"), "A", 0))).callee);
  auto& second = static_cast<IndexNode&>(*static_cast<FunctionCallNode&>(ValueOf(Statement(program->Class("U"), "B", 0))).callee);
  EXPECT_EQ(first.resolved, second.resolved);
  program->context.reset();
  EXPECT_FALSE(FindMember(array, "First<int>(int[],int)"));
  EXPECT_EQ(array->methods.size(), methods - 1);
}

// Kept<int> names no type of the game's run and stays when that run ends, whereas Pick<int,G>
// names the game's class G and must go. The library's run is still open at that point, since its
// program lives until the end of the test.
TEST(OrvexGenerics, AnInstanceOfAnOpenRunsGenericStaysUnlessItIsOverTheRunsTypes) {
  // The embedded library's run stays open while every game's run uses its generics.
  auto library = Check("extension Array { static T Kept<T>(T[] values) { return values[0]; }\n"
                       "  static U Pick<T, U>(T[] values, U fallback) { return fallback; } }\n");
  ASSERT_TRUE(library->messages.empty()) << library->messages[0];
  auto game = Check("class G { }\n"
                    "class U { int A(int[] a) { return a.Kept(); } G B(int[] b) { return b.Pick(new G()); } }\n");
  ASSERT_TRUE(game->messages.empty()) << game->messages[0];
  ClassDef* ints = LibraryClasses().Find("int[]")->value;
  EXPECT_TRUE(FindMember(ints, "Kept<int>(int[],int)"));
  EXPECT_TRUE(FindMember(ints, "Pick<int,G>(int[],G,G)"));
  game->context.reset();
  // A class made for the whole program may call the first; the second names the run's class.
  EXPECT_TRUE(FindMember(ints, "Kept<int>(int[],int)"));
  EXPECT_FALSE(FindMember(ints, "Pick<int,G>(int[],G,G)"));
}

// The converted flags run parallel to the parts. In A part 0 is x, not the leading a, and becomes
// a ToString call; in B the text after the bar becomes the format, so x|x gives x.ToString("%x");
// in C a string inside a wide literal is left as it is.
TEST(OrvexText, InterpolationsAreConvertedByToString) {
  auto program = Check(
      "class T { string A(int x) { return \"a${x}b\"; } string B(int x) { return \"${x|x}\"; }\n"
      "  wstring C(string s) { return L\"w${s}\"; } }\n");
  EXPECT_TRUE(program->messages.empty()) << program->messages[0];
  struct Case {
    const char* method;
    std::vector<bool> converted;
    const char* firstPart;
  };
  for (const Case& entry : {Case{"A", {true, false}, "x.ToString()"}, Case{"B", {true}, "x.ToString(\"%x\")"},
                            Case{"C", {false}, "s"}}) {
    SCOPED_TRACE(entry.method);
    auto& literal = static_cast<StringNode&>(ValueOf(Statement(program->Class("T"), entry.method, 0)));
    EXPECT_EQ(literal.converted, entry.converted);
    EXPECT_EQ(literal.parts.at(0)->ToString(0), entry.firstPart);
    if (entry.converted[0]) {
      EXPECT_EQ(literal.parts[0]->GetType()->kind, kStringKind);
    }
  }
}

// Only the innermost access, n.Len, has a type to complain about; the 9999 around it must fail
// without a message of their own, or the list would hold more than one error.
TEST(OrvexMembers, TenThousandDeepMemberChainsFailOnce) {
  RegisterEngineTypesDouble();
  VariablesStack context;
  context.OpenScope(true);
  context.DeclareParameter(IntNode(), IntType, 0, "n");
  NodePtr chain = MakeNode<VarNode>();
  static_cast<VarNode&>(*chain).name = "n";
  for (int i = 0; i < 10000; ++i) {
    auto access = MakeNode<IndexNode>();
    access->isMemberAccess = 1;
    // The new access takes over the chain built so far, so chain ends up as the outermost node and
    // owns the rest.
    access->object = std::move(chain);
    auto selector = MakeNode<StringNode>();
    selector->text = "Len";
    access->selector = std::move(selector);
    chain = std::move(access);
  }
  EXPECT_FALSE(chain->TypeCheck(context));
  context.CloseScope();
  EXPECT_EQ(NewMessages(context, 0), std::vector<std::string>{"int has no field Len"});
}

}  // namespace
