// Blocks, return, break and continue: their checks against the enclosing statements, what
// always returns, and their texts and copies.
#include "script/ast/expression_nodes.h"
#include "tests/script/ast/tree_builders.h"

#include <gtest/gtest.h>

namespace {

using namespace testtrees;

// Only the texts, in the order reported. Comparing the whole list also catches an error too many.
std::vector<std::string> Messages(const VariablesStack& context) {
  std::vector<std::string> messages;
  for (const CompileError& error : context.errors) messages.push_back(error.message);
  return messages;
}

// Two kinds of failure are told apart. A statement that is not executable is reported and the
// check goes on; a local whose type can't be inferred makes its own check fail, which ends the
// block's check before the third statement.
TEST(Blocks, StatementsAreCheckedInOrderUntilOneFails) {
  VariablesStack context;
  context.OpenScope(true);
  auto block = Block(Text("not a statement"), Local(nullptr, "v", MakeNode<DefaultNode>()), Text("never checked"));
  // A range of its own, so the error can be traced to the statement instead of the block.
  block->statements[0]->range = {7, 7};
  EXPECT_FALSE(block->TypeCheck(context));
  EXPECT_EQ(Messages(context), (std::vector<std::string>{"statement is not executable", "type can't be infered"}));
  EXPECT_EQ(context.errors[0].range.firstToken, 7);
  EXPECT_FALSE(static_cast<StringNode&>(*block->statements[2]).checked);
  context.CloseScope();
  // An empty block has nothing that could fail.
  EXPECT_TRUE(Block()->TypeCheck(context));
}

TEST(Blocks, LeavingStatementsFindTheirTargets) {
  WhileNode loop;
  SwitchNode choice;
  FunctionNode closure;
  FunctionDef function;
  // The enclosing statements stand outermost first, as the checks find them on the stack. A null
  // target means that the search fails and an error is expected.
  struct Case {
    const char* name;
    std::vector<INode*> enclosing;
    INode* breakTarget;
    INode* continueTarget;
  };
  // A switch catches break but lets continue through to the loop around it. A closure stops both
  // searches, so a loop outside it can't be left from within.
  const std::vector<Case> cases = {
      {"in a loop", {&function, &loop}, &loop, &loop},
      {"in a switch inside a loop", {&function, &loop, &choice}, &choice, &loop},
      {"in a switch outside any loop", {&function, &choice}, &choice, nullptr},
      {"in a closure inside a loop", {&function, &loop, &closure}, nullptr, nullptr},
      {"directly in a function", {&function}, nullptr, nullptr},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    VariablesStack context;
    context.enclosingStatements = entry.enclosing;
    BreakNode leave;
    ContinueNode next;
    // A missing target does not fail the check: the result stays true and the error list alone
    // tells of it, so the statements after it are still checked.
    EXPECT_TRUE(leave.TypeCheck(context));
    EXPECT_TRUE(next.TypeCheck(context));
    EXPECT_EQ(leave.target, entry.breakTarget);
    EXPECT_EQ(next.target, entry.continueTarget);
    std::vector<std::string> expected;
    // The break is checked first, so its message comes first where both are missing.
    if (!entry.breakTarget) expected.push_back("Can't break anything");
    if (!entry.continueTarget) expected.push_back("Can't continue anything");
    EXPECT_EQ(Messages(context), expected);
  }
}

// A yield looks past the closure and marks the function definition around it.
TEST(Blocks, YieldMarksTheInnermostFunctionThroughClosures) {
  FunctionDef function;
  FunctionNode closure;
  VariablesStack context;
  context.enclosingStatements = {&function, &closure};
  BreakNode yieldBreak;
  // With this flag the break leaves no loop: it needs no target and reports none missing, though
  // nothing here could be broken out of.
  yieldBreak.isYield = 1;
  EXPECT_TRUE(yieldBreak.TypeCheck(context));
  EXPECT_EQ(function.isCoroutine, 1);
  EXPECT_EQ(yieldBreak.target, nullptr);
  // Cleared so that the yield return has to set the mark by itself.
  function.isCoroutine = 0;
  auto yieldReturn = Return(Int(1), 1);
  EXPECT_TRUE(yieldReturn->TypeCheck(context));
  EXPECT_EQ(function.isCoroutine, 1);
  EXPECT_TRUE(context.errors.empty());
}

TEST(Blocks, ReturnChecksAgainstTheInnermostFunctionOrClosure) {
  VariablesStack context;
  // No function encloses this return. As with break, that is an error in the list and not a failed
  // check.
  EXPECT_TRUE(Return(Int(1))->TypeCheck(context));
  EXPECT_EQ(Messages(context), (std::vector<std::string>{"Can't return anything"}));

  // A closure's first return fixes its type; a later one of another type is reported.
  FunctionNode closure;
  WhileNode loop;
  VariablesStack inClosure;
  // The loop lies between the return and its closure and must be passed over.
  inClosure.enclosingStatements = {&closure, &loop};
  EXPECT_TRUE(Return(Int(1))->TypeCheck(inClosure));
  EXPECT_EQ(closure.returnTypeKnown, 1);
  EXPECT_EQ(closure.returnType, IntType);
  // The closure already returns int from the return before, so the string is reported against that
  // type, and the type stays.
  EXPECT_TRUE(Return(Text("x"))->TypeCheck(inClosure));
  EXPECT_EQ(Messages(inClosure), (std::vector<std::string>{"unexpected type string, expected int"}));
}

// A block counts as returning if it holds a return, also through a nested block. A block whose
// last statement is a loop does not count, and an absent entry is skipped without hiding the
// return after it.
TEST(Blocks, AlwaysReturns) {
  EXPECT_FALSE(Block()->AlwaysReturns());
  EXPECT_TRUE(Block(Text("a"), Return())->AlwaysReturns());
  EXPECT_TRUE(Block(Block(Return()))->AlwaysReturns());
  auto endsInLoop = Block(Text("a"), MakeNode<WhileNode>());
  EXPECT_FALSE(endsInLoop->AlwaysReturns());
  auto withAbsent = Block(NodePtr(), Return());
  EXPECT_TRUE(withAbsent->AlwaysReturns());
}

// Simple statements get their semicolon from the block, while the loop prints its own braces and
// gets none. The absent entry leaves no trace, not even an empty line.
TEST(Blocks, TextsIndentStatementsAndLoopsEndTheirOwn) {
  auto block = Block(Text("call"), MakeNode<WhileNode>(), NodePtr(), Return(Int(2)), Return(),
                     MakeNode<BreakNode>(), MakeNode<ContinueNode>());
  EXPECT_EQ(block->ToString(4), "    \"call\";\n    while ()\n    {\n    }\n"
                                "    return 2;\n    return ;\n    break;\n    continue;\n");
  // A negative indent prints like an indent of 0.
  EXPECT_EQ(Block(Text("a"))->ToString(-3), "\"a\";\n");
}

TEST(Blocks, CopiesKeepRangesAndFlagsButNotTargets) {
  auto block = Block(Return(Int(5), 1), MakeNode<BreakNode>(), MakeNode<ContinueNode>(), NodePtr());
  block->range = {1, 9};
  auto& leave = static_cast<BreakNode&>(*block->statements[1]);
  leave.isYield = 1;
  // Set only to show that it is not copied: a copied target would lead from the new tree back into
  // the old one.
  leave.target = block.get();
  NodePtr copy = block->Clone({}, {});
  auto& copied = static_cast<BlockNode&>(*copy);
  EXPECT_EQ(copied.range.lastToken, 9);
  ASSERT_EQ(copied.statements.size(), 3u);  // the absent entry is dropped
  auto& value = static_cast<ReturnNode&>(*copied.statements[0]);
  EXPECT_EQ(value.isYield, 1);
  EXPECT_EQ(static_cast<IntNode&>(*value.value).value, 5);
  EXPECT_EQ(static_cast<BreakNode&>(*copied.statements[1]).isYield, 1);
  EXPECT_EQ(static_cast<BreakNode&>(*copied.statements[1]).target, nullptr);
  // The texts agree although one entry is missing from the copy, because an absent entry prints
  // nothing.
  EXPECT_EQ(copied.ToString(0), block->ToString(0));

  int visited = 0;
  // Each node comes with the node that holds it: the parent of the int is the return, not the
  // block.
  block->Visit(nullptr, [&](INode* parent, INode* node) {
    if (node->kind == kIntNode) {
      EXPECT_EQ(parent, block->statements[0].get());
    }
    ++visited;
  });
  // The block, the return with its int, the break and the continue; the absent entry is not
  // visited.
  EXPECT_EQ(visited, 5);
}

// A walk that called itself once per block would go 10000 levels deep. Checking, printing, copying
// and freeing all have to manage this depth.
TEST(Blocks, TenThousandNestedBlocksAreCheckedPrintedCopiedAndFreed) {
  auto outer = Block(Local(&IntType, "deep", Int(1)), Text("deep"));
  for (int i = 0; i < 10000; ++i) outer = Block(std::move(outer));
  auto function = Function(VoidType, "Deep", std::move(outer));
  VariablesStack context;
  // The one error comes from the string in the innermost block, so the check did reach the bottom.
  EXPECT_EQ(CheckFunction(*function, context), (std::vector<std::string>{"statement is not executable"}));
  EXPECT_TRUE(StacksEmpty(context));
  const std::string text = function->ToString(0);
  // The second line starts with just two spaces, the indent of a function's body: nested blocks
  // add no indent of their own, or the text would grow with the square of the depth.
  EXPECT_NE(text.find("  int deep = 1;\n  \"deep\";\n"), std::string::npos);
  NodePtr copy = function->Clone({}, {});
  EXPECT_EQ(copy->ToString(0), text);
}

}  // namespace
