// Function definitions: signatures, the check of parameters and bodies, returned values,
// copies and texts.
#include "script/ast/class_def.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/type_names.h"
#include "tests/script/ast/tree_builders.h"

#include <gtest/gtest.h>

namespace {

using namespace testtrees;

// A type by name alone, which also serves for template parameters such as T.
bpType Class(const std::string& name) { return bpType::Named(kClassKind, static_cast<uint16_t>(InternTypeName(name))); }

// The names in order, so a test sees both whether "this" was added and where.
std::vector<std::string> ParameterNames(const FunctionDef& function) {
  std::vector<std::string> names;
  for (const NodePtr& parameter : function.parameters) names.push_back(static_cast<bpParam&>(*parameter).name);
  return names;
}

// An ordinary function gives a MemFuncPtr and a static one a FuncPtr, with the same list of
// parameters and the result last. The list holds no "this" for the ordinary function either.
TEST(FunctionSignatures, OrdinaryAndStaticFunctionsListParametersThenTheResult) {
  VariablesStack context;
  auto function = Function(IntType, "Add");
  function->parameters.push_back(Param(IntType, "a"));
  function->parameters.push_back(Param(StringType.MakeRef(), "b"));
  function->ResolveSignature(context);
  EXPECT_EQ(function->functionType.ToString(), "MemFuncPtr<int,ref string,int>");
  function->isStatic = 1;
  function->ResolveSignature(context);  // rebuilt, not appended to
  EXPECT_EQ(function->GetType()->ToString(), "FuncPtr<int,ref string,int>");

  auto generic = Function(Class("T"), "Pick");
  // T names no class. Being listed here is what lets it stay in the signature as it is, without an
  // error.
  generic->templateParameters = {"T"};
  generic->parameters.push_back(Param(Class("T"), "value"));
  generic->ResolveSignature(context);
  EXPECT_EQ(generic->functionType.ToString(), "MemFuncPtr<T,T>");
  EXPECT_TRUE(context.errors.empty());
}

// The definition starts with the wrong return type int, and resolving replaces it by what the kind
// of function demands. A class constructor returns its object; a struct constructor takes "this"
// by reference and returns void. A static constructor has no object and so no "this".
TEST(FunctionSignatures, ConstructorsAndDestructorsGetTheirThis) {
  ClassDef owner, structure;
  owner.nameId = InternTypeName("Thing");
  structure.nameId = InternTypeName("Spot");
  structure.isStruct = 1;
  // What is written and what resolving makes of it, side by side.
  struct Case {
    const char* name;
    ClassDef* owner;
    int32_t kind;
    std::vector<std::string> parameters;  ///< as written
    std::string type, returnType;
    std::vector<std::string> resolvedParameters;
  };
  const std::vector<Case> cases = {
      {"class constructor", &owner, kConstructorFunction, {"n"}, "MemFuncPtr<Thing,int,Thing>", "Thing", {"this", "n"}},
      {"struct constructor", &structure, kConstructorFunction, {"n"}, "MemFuncPtr<ref Spot,int,void>", "void",
       {"this", "n"}},
      {"constructor with its own this", &owner, kConstructorFunction, {"this", "n"}, "MemFuncPtr<Thing,int,Thing>",
       "Thing", {"this", "n"}},
      {"destructor", &owner, kDestructorFunction, {}, "MemFuncPtr<Thing,void>", "void", {"this"}},
      {"static constructor", &owner, kStaticConstructorFunction, {}, "FuncPtr<void>", "void", {}},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    VariablesStack context;
    auto function = Function(IntType, "Make");
    function->ownerClass = entry.owner;
    function->functionKind = entry.kind;
    // Only the case that writes its own "this" gets a parameter of the class's type; that one must
    // be used as it stands and not be joined by a second.
    for (const std::string& name : entry.parameters)
      function->parameters.push_back(Param(name == "this" ? Class("Thing") : IntType, name));
    function->ResolveSignature(context);
    EXPECT_EQ(function->functionType.ToString(), entry.type);
    EXPECT_EQ(function->returnType.ToString(), entry.returnType);
    EXPECT_EQ(ParameterNames(*function), entry.resolvedParameters);
    if (entry.owner->isStruct) {
      EXPECT_EQ(static_cast<bpParam&>(*function->parameters[0]).type.isRef, 1);
    }
    // A second resolution keeps the first.
    function->ResolveSignature(context);
    EXPECT_EQ(function->functionType.ToString(), entry.type);
    // The count would grow if resolving again put another "this" in front.
    EXPECT_EQ(function->parameters.size(), entry.resolvedParameters.size());
  }
}

// The body declares a local and never returns. That is an error for int, but not for void, for
// either coroutine type, which hands out its values by yielding, or for a generated method, even
// one that returns int.
TEST(FunctionChecks, MissingReturnIsReportedOnlyWhereAValueIsOwed) {
  struct Case {
    const char* name;
    bpType returnType;
    int32_t kind;
    bool reported;
  };
  bpType coroutine = bpType::Named(kClassKind, kCoroutineName);
  // The element type is the single template argument, which makes this Coroutine<int>.
  coroutine.templateArgs.push_back(IntType);
  const std::vector<Case> cases = {
      {"int", IntType, kOrdinaryFunction, true},
      {"void", VoidType, kOrdinaryFunction, false},
      {"CoroutineVoid", bpType::Named(kClassKind, kCoroutineVoidName), kOrdinaryFunction, false},
      {"Coroutine<int>", coroutine, kOrdinaryFunction, false},
      {"a generated method", IntType, kGeneratedFunction, false},
  };
  RegisterEngineTypesDouble();  // the coroutine classes
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    VariablesStack context;
    auto function = Function(entry.returnType, "Body", Block(Local(&IntType, "a", Int(1))));
    // Only the kind separates the last case from the first: both return int from the same body.
    function->functionKind = entry.kind;
    auto messages = CheckFunction(*function, context);
    EXPECT_EQ(messages, entry.reported ? std::vector<std::string>{"must return something"} : std::vector<std::string>{});
    // The scopes and enclosing statements must be closed again whether or not an error was found.
    EXPECT_TRUE(StacksEmpty(context));
  }
}

// Three things are called x here: two parameters and a local. The second parameter clashes with
// the first, while the local does not clash with either.
TEST(FunctionChecks, ParametersAndLocalsShareTheFunctionScope) {
  VariablesStack context;
  auto function = Function(IntType, "Shadow", Block(Local(&IntType, "x", Int(3)), Return(Int(3))));
  function->parameters.push_back(Param(IntType, "x"));
  function->parameters.push_back(Param(IntType, "x"));
  // Only the second parameter is reported: a local may have a parameter's name.
  EXPECT_EQ(CheckFunction(*function, context), (std::vector<std::string>{"x already defined"}));
  EXPECT_TRUE(StacksEmpty(context));
  // A function counts as checked even when errors were found, so a later check does not report
  // them again.
  EXPECT_EQ(function->checked, 1);
}

// Each of the three would give an error if it were checked: two owe an int and have an empty body,
// and the native one has no body at all. A true result with no errors shows that they were
// skipped.
TEST(FunctionChecks, CheckedGenericAndNativeFunctionsAreLeftAlone) {
  auto generic = Function(IntType, "Generic", Block());
  generic->templateParameters = {"T"};
  auto native = Function(IntType, "Native");
  int entry = 0;
  // Any address other than null marks the function as native; it is never called here.
  native->nativeEntry = &entry;
  auto checked = Function(IntType, "Checked", Block());
  checked->checked = 1;
  for (FunctionDef* function : {generic.get(), native.get(), checked.get()}) {
    VariablesStack context;
    EXPECT_TRUE(function->TypeCheck(context));
    EXPECT_TRUE(context.errors.empty()) << function->name;
  }
  // The generic function was passed over, not marked as done.
  EXPECT_EQ(generic->checked, 0);
}

// A missing body ends the check early, with an error that names the function. The scopes opened
// until then must still be closed.
TEST(FunctionChecks, AStoredFunctionWithoutBodyIsReported) {
  VariablesStack context;
  auto function = Function(IntType, "Declared");
  EXPECT_EQ(CheckFunction(*function, context), (std::vector<std::string>{"function Declared has no body"}));
  EXPECT_TRUE(StacksEmpty(context));
}

// Works like a closure's return type: the first return makes it int, and the string in the second
// is then measured against that.
TEST(FunctionChecks, AnInferredReturnTypeIsFixedByTheFirstReturn) {
  VariablesStack context;
  auto function = Function(VoidType, "", Block(Return(Int(1)), Return(Text("two"))));
  function->ResolveSignature(context);
  // Set after the signature is resolved, which was done with void. The check is then called
  // directly, so that nothing comes between this type and the returns.
  function->returnType = bpType(kInferKind);
  function->TypeCheck(context);
  EXPECT_EQ(function->returnType, IntType);
  ASSERT_EQ(context.errors.size(), 1u);
  EXPECT_EQ(context.errors[0].message, "unexpected type string, expected int");
}

// A yielded value is compared with the element type, not with the coroutine: 1 matches the int of
// Coroutine<int>, "x" does not. The refusal comes last because it is added once the body has been
// checked.
TEST(FunctionChecks, CoroutinesExpectTheirElementAndActionPartsBecomeCoroutineVoid) {
  RegisterEngineTypesDouble();  // the coroutine classes
  VariablesStack context;
  bpType numbers = bpType::Named(kClassKind, kCoroutineName);
  numbers.templateArgs.push_back(IntType);
  auto function = Function(numbers, "Numbers", Block(Return(Int(1), 1), Return(Text("x"), 1)));
  // Without a class to hold its state machine, the coroutine is refused after its check.
  const std::string refused = "only functions of a class can suspend";
  EXPECT_EQ(CheckFunction(*function, context), (std::vector<std::string>{"unexpected type string, expected int", refused}));
  // The mark is set by the yields in the body, even though the function is refused afterwards.
  EXPECT_EQ(function->isCoroutine, 1);

  VariablesStack partContext;
  auto part = Function(VoidType, "__ap3", Block(MakeNode<BreakNode>()));
  // Turns the plain break into a yield break. It is the only thing in this void function that
  // makes it a coroutine.
  static_cast<BreakNode&>(*static_cast<BlockNode&>(*part->body).statements[0]).isYield = 1;
  EXPECT_EQ(CheckFunction(*part, partContext), std::vector<std::string>{refused});
  EXPECT_EQ(part->returnType.nameId, kCoroutineVoidName);
  // The result is kept twice, as the return type and as the last argument of the function type;
  // both have to change together.
  EXPECT_EQ(part->functionType.templateArgs.back().nameId, kCoroutineVoidName);
  EXPECT_TRUE(StacksEmpty(partContext));
}

// The body's own local "this" is refused, because the constructor has declared one already. A
// local may share a parameter's name, so the clash comes from the added local and not from the
// "this" parameter.
TEST(FunctionChecks, AConstructorDeclaresItsThisLocal) {
  ClassDef owner;
  owner.nameId = InternTypeName("Thing");
  VariablesStack context;
  // Lets the type name "Thing" be resolved to the owner during the check.
  context.localClasses["Thing"] = &owner;
  auto constructor = Function(VoidType, "Thing", Block(Local(&IntType, "this", Int(1))));
  constructor->functionKind = kConstructorFunction;
  constructor->ownerClass = &owner;
  constructor->parameters.push_back(Param(IntType, "n"));
  EXPECT_EQ(CheckFunction(*constructor, context), (std::vector<std::string>{"already defined"}));
  auto& self = static_cast<VarDefNode&>(*constructor->thisLocal);
  EXPECT_EQ(self.name, "this");
  // Parameters and locals are numbered in one sequence: "this" is 0, n is 1, and the added local
  // follows.
  EXPECT_EQ(self.localIndex, 2);  // after "this" and n
  EXPECT_EQ(self.type->ToString(), "Thing");
}

// The text is made from the flags, the return type and the parameters, so it is the same whether
// or not the function type has been built.
TEST(FunctionTexts, DefinitionsPrintTheirSignatureAndIndentedBody) {
  VariablesStack context;
  auto add = Function(IntType, "Add", Block(Return(Int(0))));
  add->isStatic = 1;
  add->parameters.push_back(Param(IntType, "a"));
  add->parameters.push_back(Param(IntType, "b"));
  const std::string expected = "static int Add(int a, int b)\n{\n  return 0;\n}\n";
  EXPECT_EQ(add->ToString(0), expected);  // before its signature is resolved too
  add->ResolveSignature(context);
  EXPECT_EQ(add->ToString(0), expected);
  add->isStatic = 0;
  add->isVirtual = 1;
  // The indent does not apply to the first line, which the caller has to place. The braces stand
  // at 4 and the body two further, at 6.
  EXPECT_EQ(add->ToString(4), "virtual int Add(int a, int b)\n    {\n      return 0;\n    }\n");
}

// Without a body the text ends in a semicolon on the one line, and the indent of 2 has no effect.
TEST(FunctionTexts, ABodilessDefinitionPrintsAndCopiesAsADeclaration) {
  auto native = Function(StringType, "Name");
  int entry = 0;
  native->nativeEntry = &entry;
  native->parameters.push_back(Param(IntType.MakeRef(), "index"));
  EXPECT_EQ(native->ToString(2), "string Name(ref int index);\n");
  NodePtr copy = native->Clone({}, {});
  auto& copied = static_cast<FunctionDef&>(*copy);
  EXPECT_EQ(copied.body, nullptr);
  // The copy does not take over the native entry, so it has neither a body nor an entry and is a
  // mere declaration, though its text is the same.
  EXPECT_EQ(copied.nativeEntry, nullptr);
  EXPECT_EQ(copied.ToString(2), native->ToString(2));
}

// T and V are bound and U is left over, so the copy is still generic in U alone. The return type T
// becomes int, while the parameter of type U keeps its type.
TEST(FunctionCopies, SubstitutionBindsTemplateParametersAndKeepsTheRest) {
  ClassDef owner;
  auto generic = Function(Class("T"), "Pair", Block(Return(Int(1))));
  generic->templateParameters = {"T", "U", "V"};
  generic->isOverride = 1;
  generic->functionKind = kGeneratedFunction;
  generic->ownerClass = &owner;
  generic->parameters.push_back(Param(Class("U"), "u"));
  generic->initializers.push_back({"field", {}});
  generic->initializers.back().arguments.push_back(Int(4));
  // This mark and the slot below are results of work on the original. The copy has other types, so
  // it starts again as unchecked and with the slot at -1.
  generic->checked = 1;
  generic->vtableSlot = 3;
  NodePtr copy = generic->Clone({"T", "V"}, {IntType, StringType});
  auto& copied = static_cast<FunctionDef&>(*copy);
  EXPECT_EQ(copied.templateParameters, std::vector<std::string>{"U"});
  EXPECT_EQ(copied.returnType, IntType);
  EXPECT_EQ(static_cast<bpParam&>(*copied.parameters[0]).type.ToString(), "U");
  EXPECT_EQ(copied.isOverride, 1);
  EXPECT_EQ(copied.functionKind, kGeneratedFunction);
  EXPECT_EQ(copied.ownerClass, &owner);
  EXPECT_EQ(copied.checked, 0);
  EXPECT_EQ(copied.vtableSlot, -1);
  ASSERT_EQ(copied.initializers.size(), 1u);
  // The arguments of an initializer are copied along with the function, not only its name.
  EXPECT_EQ(static_cast<IntNode&>(*copied.initializers[0].arguments[0]).value, 4);
  EXPECT_EQ(copied.body->ToString(0), "return 1;\n");

  std::vector<int32_t> kinds;
  generic->Visit(nullptr, [&](INode*, INode* node) { kinds.push_back(node->kind); });
  // A node comes before its children: the function, its parameter, the initializer's 4, then the
  // body with its return and the 1. The owner class is only pointed to and is not visited.
  EXPECT_EQ(kinds, (std::vector<int32_t>{kFunctionDefNode, kParamNode, kIntNode, kBlockNode, kReturnNode, kIntNode}));
}

}  // namespace
