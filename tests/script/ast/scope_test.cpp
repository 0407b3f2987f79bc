// Name scopes of a check run: where declarations go, what the scope walk finds, and the
// expected-type stack.
#include "script/ast/definition_tables.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

/// The nodes a case declares, alive for the case.
struct Declarations {
  VarDefNode outer, inner, second;
  BlockNode binder, otherBinder;
};

// Names each possible answer of the walk, so a case can state the exact node it expects and not
// just that something was found.
enum class Found { Nothing, Local, Inner, Parameter, Entry, OtherEntry };

struct ScopeCase {
  const char* name;
  std::function<void(VariablesStack&, Declarations&)> run;
  std::vector<std::string> errors;
  Found lookup;  ///< what the walk finds for "x" at the end
};

Found Lookup(const VariablesStack& context, Declarations& nodes) {
  ScopeHit hit = context.FindInScopes("x");
  if (hit.local == &nodes.outer) return Found::Local;
  if (hit.local == &nodes.inner) return Found::Inner;
  if (hit.entry && hit.entry->node == &nodes.binder) return Found::Entry;
  if (hit.entry && hit.entry->node == &nodes.otherBinder) return Found::OtherEntry;
  // A parameter's entry holds no node, and that is how it is told from a binding, whose entry
  // points to its binder.
  if (hit.entry && !hit.entry->node) return Found::Parameter;
  return Found::Nothing;
}

TEST(Scopes, DeclarationsAndTheScopeWalk) {
  // The cases chain their calls with the comma operator, which runs them from left to right, so
  // the declarations happen in the written order.
  const std::vector<ScopeCase> cases = {
      {"a local is found in its scope",
       [](VariablesStack& c, Declarations& d) { c.OpenScope(true), c.DeclareLocal(d.outer, "x"); }, {}, Found::Local},
      {"a second local of the name is reported and the first stays",
       [](VariablesStack& c, Declarations& d) {
         c.OpenScope(true), c.DeclareLocal(d.outer, "x"), c.DeclareLocal(d.inner, "x");
       },
       {"already defined"}, Found::Local},
      {"a local may have a parameter's name in the same scope; the walk finds the parameter",
       [](VariablesStack& c, Declarations& d) {
         // Locals and parameters have separate tables, and a repeat is looked for only within the
         // same table, so this clash goes unreported.
         c.OpenScope(true), c.DeclareParameter(d.binder, IntType, 0, "x"), c.DeclareLocal(d.outer, "x");
       },
       {}, Found::Parameter},
      {"the parameter table is searched before the local table",
       [](VariablesStack& c, Declarations& d) {
         // The local is declared first and still loses: the order of the tables decides, not the
         // order of the declarations.
         c.OpenScope(true), c.DeclareLocal(d.outer, "x"), c.DeclareBinding(&d.binder, IntType, "x");
       },
       {}, Found::Entry},
      {"an inner scope's local hides the outer one without a report",
       [](VariablesStack& c, Declarations& d) {
         // Repeats are looked for in the innermost scope only, which is what allows hiding.
         c.OpenScope(true), c.DeclareLocal(d.outer, "x"), c.OpenScope(false), c.DeclareLocal(d.inner, "x");
       },
       {}, Found::Inner},
      {"the walk goes on past a scope that is no boundary",
       [](VariablesStack& c, Declarations& d) { c.OpenScope(true), c.DeclareLocal(d.outer, "x"), c.OpenScope(false); },
       {}, Found::Local},
      {"a boundary scope ends the walk",
       [](VariablesStack& c, Declarations& d) { c.OpenScope(true), c.DeclareLocal(d.outer, "x"), c.OpenScope(true); },
       {}, Found::Nothing},
      {"a repeated parameter is reported with its name",
       [](VariablesStack& c, Declarations& d) {
         // Bindings and parameters share one table, so a parameter can collide with an earlier
         // binding. The report names the parameter, unlike the one for a local, and the first
         // entry stays.
         c.OpenScope(true), c.DeclareBinding(&d.binder, IntType, "x"),
             c.DeclareParameter(d.otherBinder, IntType, 1, "x");
       },
       {"x already defined"}, Found::Entry},
      {"a repeated binding is silent and the first stays",
       [](VariablesStack& c, Declarations& d) {
         c.OpenScope(false), c.DeclareBinding(&d.binder, IntType, "x");
         // Null is the only sign of a refused binding, so a caller that cares has to test the
         // result.
         EXPECT_EQ(c.DeclareBinding(&d.otherBinder, StringType, "x"), nullptr);
       },
       {}, Found::Entry},
      {"a removed name is gone",
       [](VariablesStack& c, Declarations& d) {
         c.OpenScope(false), c.DeclareBinding(&d.binder, IntType, "x"), c.RemoveName("x");
       },
       {}, Found::Nothing},
      {"removing an absent name changes nothing",
       [](VariablesStack& c, Declarations& d) {
         c.OpenScope(false), c.DeclareBinding(&d.binder, IntType, "x"), c.RemoveName("y");
       },
       {}, Found::Entry},
      {"a closed scope takes its names along",
       [](VariablesStack& c, Declarations& d) {
         c.OpenScope(true), c.OpenScope(false), c.DeclareLocal(d.inner, "x"), c.CloseScope();
       },
       {}, Found::Nothing},
      {"outside every scope nothing is declared",
       [](VariablesStack& c, Declarations& d) {
         // With no scope open the calls are ignored without an error and open no scope of their
         // own. Code that wants its names found must open one first.
         c.DeclareLocal(d.outer, "x"), c.DeclareParameter(d.binder, IntType, 0, "x");
         EXPECT_EQ(c.DeclareBinding(&d.binder, IntType, "x"), nullptr);
         EXPECT_EQ(c.ScopeDepth(), 0u);
       },
       {}, Found::Nothing},
  };
  for (const ScopeCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    // Each case gets a fresh context and fresh nodes, so no scope or error carries over.
    VariablesStack context;
    Declarations nodes;
    entry.run(context, nodes);
    std::vector<std::string> messages;
    for (const CompileError& error : context.errors) messages.push_back(error.message);
    EXPECT_EQ(messages, entry.errors);
    EXPECT_EQ(Lookup(context, nodes), entry.lookup);
    // The three stacks describe the same scopes by position. An open or close that missed one of
    // them would pair a scope with another scope's tables or boundary flag.
    EXPECT_EQ(context.localScopes.size(), context.parameterScopes.size());
    EXPECT_EQ(context.localScopes.size(), context.functionBoundaries.size());
  }
}

TEST(Scopes, ParameterEntriesKeepTypeAndPosition) {
  VariablesStack context;
  BlockNode declaring;
  context.OpenScope(true);
  // The declaring node is passed in but not kept in the entry, as the null node below shows. The
  // type and the position are kept.
  context.DeclareParameter(declaring, StringType, 2, "name");
  ScopeHit hit = context.FindInScopes("name");
  ASSERT_NE(hit.entry, nullptr);
  EXPECT_EQ(hit.entry->type, StringType);
  EXPECT_EQ(hit.entry->index, 2);
  EXPECT_EQ(hit.entry->node, nullptr);
  context.CloseScope();
  context.CloseScope();  // one too many: harmless
  EXPECT_TRUE(context.localScopes.empty());
}

TEST(Scopes, ARunStartsEmptyAndExpectedTypeIsTheTopOrNone) {
  VariablesStack context;
  EXPECT_EQ(context.checkingBodies, 0);
  EXPECT_EQ(context.localClasses.BucketCount(), 128);
  EXPECT_EQ(context.localEnums.BucketCount(), 128);
  EXPECT_EQ(context.ScopeDepth(), 0u);
  EXPECT_EQ(context.expectedType, nullptr);
  context.PushExpectedType(&IntType);
  // A pushed null counts as an entry of its own and hides the int beneath it: the expected type is
  // the top of the stack, not the nearest one that is set.
  context.PushExpectedType(nullptr);
  EXPECT_EQ(context.expectedType, nullptr);
  {
    // The guard pushes on construction and pops at the end of its block, so the null is on top
    // again afterwards.
    ExpectedTypeScope scope(context, &FloatType);
    EXPECT_EQ(context.expectedType, &FloatType);
  }
  context.PopExpectedType();
  EXPECT_EQ(context.expectedType, &IntType);
  context.PopExpectedType();
  // Two types were pushed and this is the third pop. On an empty stack it has no effect, and the
  // expected type stays null.
  context.PopExpectedType();
  EXPECT_EQ(context.expectedType, nullptr);
  EXPECT_TRUE(context.expectedTypes.empty());
}

TEST(Scopes, TablesChainByTheNameHashAndKeepInsertionOrder) {
  LocalScopeTable table;
  VarDefNode a, b;
  // The result is a reference to the slot for the name, so the assignment stores into the table.
  // Asking again for the same name gives the existing slot, and the count stays at 2.
  table.FindOrInsert("a") = &a;
  table.FindOrInsert("b") = &b;
  EXPECT_EQ(table.FindOrInsert("a"), &a);
  // Find returns a pointer to the slot, or null for an absent name, and unlike FindOrInsert it
  // adds nothing.
  EXPECT_EQ(*table.Find("b"), &b);
  EXPECT_EQ(table.Find("c"), nullptr);
  EXPECT_EQ(table.Count(), 2u);
  // The result tells whether an entry was really removed, and a miss leaves the count alone.
  EXPECT_FALSE(table.Remove("c"));
  EXPECT_TRUE(table.Remove("a"));
  EXPECT_EQ(table.Count(), 1u);
}

TEST(DefinitionTables, BasicTypeNamesHoldTheSixteenKinds) {
  // The tables are global, so they are emptied first in case an earlier test filled them, and
  // again at the end for the tests that follow.
  ResetGlobalDefinitions();
  RegisterBasicTypeNames();
  // Together with the sixteen names looked up below, the count shows that the table holds nothing
  // besides them.
  EXPECT_EQ(BasicTypeNames().Count(), 16);
  EXPECT_EQ(BasicTypeNames().BucketCount(), 128);
  const std::vector<std::pair<const char*, int32_t>> expected = {
      {"void", 0},    {"any", 3},         {"int", 5},      {"string", 11}, {"char", 6},   {"bool", 4},
      {"float", 7},   {"double", 8},      {"long", 9},     {"Array", 14},  {"Func", 18},  {"MemFuncPtr", 17},
      {"FuncPtr", 16}, {"range", 19},     {"byte", 22},    {"IntPtr", 21}};
  for (const auto& [name, kind] : expected) EXPECT_EQ(BasicTypeKind(name), kind) << name;
  // An unknown name gives -1, because 0 is already the kind of void.
  EXPECT_EQ(BasicTypeKind("Foo"), -1);
  ResetGlobalDefinitions();
  EXPECT_EQ(BasicTypeNames().Count(), 0);
}

}  // namespace
