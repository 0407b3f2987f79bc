// Local variable definitions: declaration before the initialiser, inferred and declared
// types, and their texts and copies.
#include "script/ast/type_names.h"
#include "tests/script/ast/tree_builders.h"

#include <gtest/gtest.h>

namespace {

using namespace testtrees;

/// Stands for a reference to a name: finds it in the scopes and takes its type.
class NameProbe : public LocalNode {
public:
  explicit NameProbe(std::string probed) : name(std::move(probed)) {}
  bool TypeCheck(VariablesStack& context) override {
    // The lookup runs during the check, so the result records what the scopes held at exactly that
    // moment.
    found = context.FindInScopes(name).local;
    return true;
  }
  // The type is asked for anew on each call, so a variable that gains its type later is seen with
  // it. A name that wasn't found gives null.
  const bpType* GetType() const override { return found ? found->GetType() : nullptr; }
  std::string name;
  // This is borrowed from the scope table, so it may be used only while the declaration lives.
  VarDefNode* found = nullptr;
};

struct Checked {
  bool result;
  std::vector<std::string> messages;
  std::string text;
};

// Checks one declaration in a scope of its own. The messages are copied out because the context
// ends with this function.
Checked CheckIn(VarDefNode& declaration) {
  VariablesStack context;
  // Without an open scope the name would not be declared at all, and an initialiser that refers to
  // it would find nothing.
  context.OpenScope(true);
  const bool result = declaration.TypeCheck(context);
  context.CloseScope();
  std::vector<std::string> messages;
  for (const CompileError& error : context.errors) messages.push_back(error.message);
  // The text is taken after the check, so an inferred type shows up in it: "var a = 5" comes back
  // as "int a = 5".
  return {result, messages, declaration.ToString(0)};
}

TEST(LocalVariables, TypesAreDeclaredOrInferred) {
  struct Case {
    const char* name;
    Owned<VarDefNode> declaration;
    Checked expected;
  };
  bpType written(kVoidKind);  // a stored "var"
  std::vector<Case> cases;
  cases.push_back({"var of an int", Local(nullptr, "a", Int(5)), {true, {}, "int a = 5"}});
  cases.push_back({"stored var of an int", Local(&written, "a", Int(5)), {true, {}, "int a = 5"}});
  cases.push_back({"var without value", Local(nullptr, "a"), {true, {}, "var a"}});
  cases.push_back({"var of nothing", Local(nullptr, "a", MakeNode<DefaultNode>()),
                   {false, {"type can't be infered"}, "var a = default(void)"}});
  // A mismatch is reported but the check still returns true, because the variable has a usable
  // type. The case above returns false, since a void value leaves no type to infer.
  cases.push_back({"int of a text", Local(&IntType, "a", Text("x")),
                   {true, {"unexpected type string, expected int"}, "int a = \"x\""}});
  cases.push_back({"float of an int literal", Local(&FloatType, "f", Int(1)), {true, {}, "float f = 1"}});
  cases.push_back({"declared without value", Local(&StringType, "s"), {true, {}, "string s"}});
  for (Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    Checked got = CheckIn(*entry.declaration);
    EXPECT_EQ(got.result, entry.expected.result);
    EXPECT_EQ(got.messages, entry.expected.messages);
    EXPECT_EQ(got.text, entry.expected.text);
  }
}

TEST(LocalVariables, AnIntLiteralMeetsTheDeclaredFloat) {
  auto declared = Local(&FloatType, "f", Int(1));
  CheckIn(*declared);
  // The declared type is the expected type while the initialiser is checked, which turns the
  // literal 1 into a float. The inferred declaration below offers no such type, so its literal
  // stays an int and the variable becomes one too.
  EXPECT_EQ(declared->initializer->GetType(), &FloatType);
  auto inferred = Local(nullptr, "f", Int(1));
  CheckIn(*inferred);
  EXPECT_EQ(*inferred->type, IntType);
}

TEST(LocalVariables, TheInitialiserSeesTheVariableWithoutAType) {
  // var x = x: the name is found, but has no type yet; the declaration says so, nothing breaks.
  auto declaration = Local(nullptr, "x", MakeNode<NameProbe>("x"));
  Checked got = CheckIn(*declaration);
  // Finding the declaration itself shows that the name enters the scope before the initialiser is
  // checked.
  EXPECT_EQ(static_cast<NameProbe&>(*declaration->initializer).found, declaration.get());
  EXPECT_FALSE(got.result);
  EXPECT_EQ(got.messages, std::vector<std::string>{"type can't be infered"});
  EXPECT_EQ(declaration->type, nullptr);
  // Declared, its own type is what the initialiser sees.
  auto typed = Local(&IntType, "y", MakeNode<NameProbe>("y"));
  EXPECT_TRUE(CheckIn(*typed).messages.empty());
}

// The repeat in the same scope is reported but its check returns true, and the table keeps the
// first declaration. The nested one only hides it: closing the inner scope brings the first back,
// not the second.
TEST(LocalVariables, RepeatsInOneScopeAreReportedOnce) {
  VariablesStack context;
  context.OpenScope(true);
  auto first = Local(&IntType, "a", Int(1));
  auto second = Local(&IntType, "a", Int(2));
  auto nested = Local(&IntType, "a", Int(3));
  EXPECT_TRUE(first->TypeCheck(context));
  EXPECT_TRUE(second->TypeCheck(context));
  context.OpenScope(false);
  EXPECT_TRUE(nested->TypeCheck(context));
  EXPECT_EQ(context.FindInScopes("a").local, nested.get());
  context.CloseScope();
  EXPECT_EQ(context.FindInScopes("a").local, first.get());
  ASSERT_EQ(context.errors.size(), 1u);
  EXPECT_EQ(context.errors[0].message, "already defined");
  context.CloseScope();
}

TEST(LocalVariables, CopiesSubstituteTheTypeAndDropUses) {
  const bpType element = bpType::Named(kClassKind, static_cast<uint16_t>(InternTypeName("T")));
  auto declaration = Local(&element, "item", Int(2));
  declaration->referenceMode = 2;
  declaration->range = {6, 8};
  // A null entry is enough to make the list non-empty, so that an empty list in the copy proves
  // something.
  declaration->uses.push_back(nullptr);
  NodePtr copy = declaration->Clone({"T"}, {StringType});
  auto& copied = static_cast<VarDefNode&>(*copy);
  EXPECT_EQ(copied.ToString(0), "string item = 2");
  EXPECT_EQ(copied.referenceMode, 2);
  EXPECT_EQ(copied.range.lastToken, 8);
  EXPECT_EQ(copied.executable, 1);
  // The uses point into the original tree, so a copy that kept them would refer to nodes that
  // aren't its own.
  EXPECT_TRUE(copied.uses.empty());
  EXPECT_EQ(Local(nullptr, "v")->Clone({}, {})->ToString(0), "var v");
  int visited = 0;
  declaration->Visit(nullptr, [&](INode* parent, INode* node) {
    if (node != declaration.get()) {
      EXPECT_EQ(parent, declaration.get());
    }
    ++visited;
  });
  // The two visits are the declaration and its initialiser.
  EXPECT_EQ(visited, 2);
}

}  // namespace
