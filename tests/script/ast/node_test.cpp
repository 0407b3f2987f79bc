// The node base: the kind table, default operations, ranges and ownership.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(NodeKinds, FactoryMakesEveryKindWithItsStatementFlag) {
  // These are the kinds whose nodes start with the statement flag at 1. The loop below tests both
  // directions, so a new statement kind must be added here, and an expression kind must not.
  const std::set<int32_t> statements = {14, 16, 18, 21, 22, 23, 24, 25, 26, 29, 30, 31, 34, 35};
  for (int32_t kind = 0; kind < kNodeKindCount; ++kind) {
    NodePtr node = CreateByKind(kind);
    ASSERT_NE(node, nullptr) << kind;
    EXPECT_EQ(node->kind, kind);
    EXPECT_EQ(node->executable, statements.count(kind) ? 1 : 0) << NodeKindName(kind);
    EXPECT_EQ(node->range.firstToken, -1);
    EXPECT_EQ(node->range.lastToken, -1);
  }
  // The numbers lie just outside the range on both sides, since 43 is the last kind, and further
  // up within a byte. An unknown kind gives null and no node, so callers have to test the result.
  for (int32_t kind : {-1, 44, 0x64, 0x80, 255}) EXPECT_EQ(CreateByKind(kind), nullptr) << kind;
  EXPECT_STREQ(NodeKindName(1), "bpCapture");
  EXPECT_STREQ(NodeKindName(43), "DefaultNode");
  // Fields the factory starts at other values than zero.
  auto function = MakeNode<FunctionDef>();
  EXPECT_EQ(function->isVirtual, 1);
  // Starting at -1 keeps an unset slot or index apart from position 0, which is a valid one.
  EXPECT_EQ(function->vtableSlot, -1);
  EXPECT_EQ(function->functionKind, -1);
  EXPECT_EQ(MakeNode<bpCapture>()->index, -1);
  EXPECT_EQ(MakeNode<SwitchNode>()->endLabel, -1);
  EXPECT_EQ(MakeNode<LocalNode>()->localIndex, -1);
  EXPECT_EQ(MakeNode<FieldDef>()->boundArgument, -1);
  EXPECT_EQ(MakeNode<ClassDef>()->members.BucketCount(), 128);
}

TEST(NodeBase, DefaultOperations) {
  VariablesStack context;
  IntNode literal(5);
  literal.range = {3, 4};
  // The flag decides only whether a refusal is reported. Both calls return false, but just the
  // second adds an error, which is why the error list is still empty between them.
  EXPECT_FALSE(literal.CheckAssignable(context, true));
  EXPECT_TRUE(context.errors.empty());
  EXPECT_FALSE(literal.CheckAssignable(context, false));
  ASSERT_EQ(context.errors.size(), 1u);
  EXPECT_EQ(context.errors[0].message, "node is not a reference");
  EXPECT_EQ(context.errors[0].severity, 1);
  EXPECT_EQ(context.errors[0].range.firstToken, 3);
  // Without a node the range becomes 0 to 0, not the -1 to -1 of a fresh node. A warning differs
  // from an error by severity 0 instead of 1.
  context.AddError("without a node", nullptr);
  EXPECT_EQ(context.errors[1].range.firstToken, 0);
  EXPECT_EQ(context.errors[1].range.lastToken, 0);
  context.AddWarning("unused variable", literal);
  EXPECT_EQ(context.errors[2].severity, 0);

  // A kind that doesn't define its own copy gives null, so code that copies such a tree must
  // expect absent nodes. Likewise the default text is empty and the default type is void.
  EXPECT_EQ(LocalNode().Clone({}, {}), nullptr);
  bpCapture capture;
  EXPECT_EQ(capture.ToString(4), "");
  EXPECT_EQ(capture.GetType(), &VoidType);
  EXPECT_TRUE(literal.TypeCheck(context));
  LocalNode local;
  local.type = IntType;
  EXPECT_EQ(local.GetType(), &local.type);
  int calls = 0;
  literal.Visit(nullptr, [&](INode* parent, INode* node) {
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(node, &literal);
    ++calls;
  });
  // A node without children is visited once, as itself, with the parent that the caller passed in.
  EXPECT_EQ(calls, 1);
}

// Stand-ins for the parser runtime's rule context and terminal node.
struct FakeToken {
  size_t index;
  size_t getTokenIndex() const { return index; }
};
// The range functions accept these unrelated structs, so they depend only on the method names and
// not on the parser runtime's classes.
struct FakeRule {
  FakeToken* start;
  FakeToken* stop;
  FakeToken* getStart() const { return start; }
  FakeToken* getStop() const { return stop; }
};
struct FakeTerminal {
  FakeToken* token;
  FakeToken* getSymbol() const { return token; }
};

TEST(SourceRanges, FromRulesAndTokens) {
  FakeToken first{7}, last{12};
  // The open rule has a first token but no last one, so the function has to test the stop token
  // for null. It then leaves -1 as the end.
  FakeRule whole{&first, &last}, open{&first, nullptr};
  FakeTerminal terminal{&last};
  EXPECT_EQ(SourceRangeOf(&whole).firstToken, 7);
  EXPECT_EQ(SourceRangeOf(&whole).lastToken, 12);
  EXPECT_EQ(SourceRangeOf(&open).firstToken, 7);
  EXPECT_EQ(SourceRangeOf(&open).lastToken, -1);
  EXPECT_EQ(SourceRangeOfToken(&terminal).firstToken, 12);
  EXPECT_EQ(SourceRangeOfToken(&terminal).lastToken, 12);
}

// Each round adds two levels, a branch inside the current block and a block inside that branch, so
// 200,000 rounds give 400,000 levels.
TEST(NodeOwnership, DeepTreesFreeWithoutRecursion) {
  NodePtr root = MakeNode<BlockNode>();
  INode* innermost = root.get();
  for (int i = 0; i < 200000; ++i) {
    auto branch = MakeNode<BranchNode>();
    // The plain pointer is taken before the move, because the owning pointer is empty afterwards.
    // The loop needs it to go on building at the innermost node.
    INode* next = branch.get();
    static_cast<BlockNode*>(innermost)->statements.push_back(std::move(branch));
    auto block = MakeNode<BlockNode>();
    INode* inner = block.get();
    static_cast<BranchNode*>(next)->thenBlock = std::move(block);
    innermost = inner;
  }
  root.reset();  // a recursive free of 400,000 levels would overflow the stack
  SUCCEED();
}

TEST(NodeOwnership, SharedAndBorrowedChildrenAreFreedOnce) {
  {
    auto call = MakeNode<FunctionCallNode>();
    call->arguments.push_back(MakeNode<IntNode>(1));
    call->arguments.push_back(MakeNode<IntNode>(2));
    auto construction = MakeNode<NewNode>();
    // The same two nodes now sit in both argument lists, held by two owning pointers each. Freeing
    // the call must release them once, while the third argument, which only the construction
    // holds, must still be released with it.
    for (NodePtr& argument : call->arguments) construction->arguments.emplace_back(argument.get());
    construction->arguments.push_back(MakeNode<IntNode>(3));  // its own: freed with it
    call->constructorCall = std::move(construction);
  }
  ClassDef table;  // stands for the run's class table, which owns a checked anonymous class
  {
    auto creation = MakeNode<NewClassNode>();
    // The table is a stack object, so deleting it through the creation node would be an invalid
    // free. The type set on the next line is what tells this node from the unchecked one below,
    // which does own its class.
    creation->classDef.reset(&table);
    creation->type = bpType::Named(kClassKind, 1);
  }
  EXPECT_EQ(table.kind, kClassDefNode);
  {
    auto unchecked = MakeNode<NewClassNode>();
    unchecked->classDef = MakeNode<ClassDef>();  // owned until checked
  }
  {
    auto owner = MakeNode<ClassDef>();
    owner->methods.push_back(MakeNode<FunctionDef>());
    owner->methods.push_back(MakeNode<FunctionDef>());
    auto set = MakeNode<OverloadNode>();
    // The overload set only borrows the methods; the class's method list owns them. Freeing the
    // class must therefore not free them a second time through the set.
    for (NodePtr& method : owner->methods) set->overloads.emplace_back(method.get());
    owner->overloadSets.push_back(std::move(set));
  }
  SUCCEED();  // AddressSanitizer reports a double or missing free
}

}  // namespace
