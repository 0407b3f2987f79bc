// Copies and walks of the statement nodes: what a copy keeps in place and the order of a walk.
#include "script/ast/expression_nodes.h"
#include "tests/script/ast/tree_builders.h"

#include <gtest/gtest.h>

using namespace testtrees;

namespace {

// Builds switch and loop nodes, clones them and checks the copies by their fields and printed
// text, then records the order in which a switch hands its children to a visitor. The switch
// checks share one builder, whose missing middle block tests that positions survive both copying
// and walking. Node lists are filled by moving nodes in, since a list takes over the nodes it
// holds.
NodeList Values(NodePtr value) {
  NodeList values;
  values.push_back(std::move(value));
  return values;
}

/// Three cases, the middle one without a block, and a default.
Owned<SwitchNode> SwitchWithAbsentBlock() {
  auto node = MakeNode<SwitchNode>();
  node->value = Text("v");
  for (int32_t i = 1; i <= 3; ++i) node->caseValues.push_back(Values(Int(i)));
  node->caseBlocks.push_back(Block(Text("one")));
  // Blocks pair with caseValues by index. Without this null entry the block "three" would slide to
  // index 1 and print under case 2.
  node->caseBlocks.push_back(nullptr);
  node->caseBlocks.push_back(Block(Text("three")));
  node->defaultBlock = Block(Text("other"));
  // A value other than -1 lets the copy test tell a reset label from a copied one.
  node->endLabel = 7;
  return node;
}

}  // namespace

TEST(StatementCopies, ASwitchKeepsAnAbsentCaseBlockInItsPlace) {
  auto original = SwitchWithAbsentBlock();
  NodePtr copy = original->Clone({}, {});
  auto& copied = static_cast<SwitchNode&>(*copy);
  // Stops the test on a wrong size, because the next lines index the list.
  ASSERT_EQ(copied.caseBlocks.size(), 3u);
  EXPECT_EQ(copied.caseBlocks[1], nullptr);
  EXPECT_EQ(copied.caseBlocks[2]->ToString(0), "\"three\";\n");
  EXPECT_EQ(copied.endLabel, -1);
  EXPECT_EQ(copied.valueType, nullptr);
  EXPECT_EQ(copied.ToString(0), original->ToString(0));
  // The indent applies to the lines after the first, which starts at the margin. Case 2 prints its
  // label with nothing below it.
  EXPECT_EQ(copied.ToString(2),
            "switch (\"v\")\n  {\n  case 1:\n    \"one\";\n  case 2:\n  case 3:\n    \"three\";\n"
            "  default:\n    \"other\";\n  }\n");
}

TEST(StatementCopies, LoopsKeepTheirFormAndGainAnEmptyBody) {
  auto loop = MakeNode<WhileNode>();
  loop->condition = Text("c");
  loop->isDoWhile = 1;
  // The loop has no body here; the copy gets an empty block, which is what prints as the two
  // braces.
  NodePtr copy = loop->Clone({}, {});
  EXPECT_EQ(static_cast<WhileNode&>(*copy).isDoWhile, 1);
  EXPECT_EQ(copy->ToString(0), "do\n{\n} while (\"c\");\n");

  auto counted = MakeNode<ForNode>();
  counted->initializers.push_back(Local(&IntType, "i", Int(0)));
  counted->initializers.push_back(Local(&IntType, "j", Int(1)));
  NodePtr forCopy = counted->Clone({}, {});
  auto& copiedFor = static_cast<ForNode&>(*forCopy);
  ASSERT_NE(copiedFor.body, nullptr);
  // The block made for the copy comes from no source text, so its first token is -1.
  EXPECT_EQ(copiedFor.body->range.firstToken, -1);
  EXPECT_TRUE(copiedFor.executable);
  // The type is printed once for both declarations, and the absent condition and step leave their
  // places blank between the semicolons.
  EXPECT_EQ(copiedFor.ToString(0), "for (int i = 0, j = 1; ; )\n{\n\n}\n");

  auto walked = MakeNode<ForeachNode>();
  walked->variable = "x";
  NodePtr foreachCopy = walked->Clone({}, {});
  EXPECT_NE(static_cast<ForeachNode&>(*foreachCopy).body, nullptr);
}

TEST(StatementCopies, ASwitchWalksBlocksBeforeValuesAndItsValueLast) {
  auto node = SwitchWithAbsentBlock();
  std::vector<std::string> order;
  node->Visit(nullptr, [&](INode*, INode* visited) {
    // Keeps just the string and int leaves, so other visited nodes do not appear in the recorded
    // order. The absent block of case 2 adds no entry: "three" follows "one" directly.
    if (visited->kind == kStringNode || visited->kind == kIntNode) order.push_back(visited->ToString(0));
  });
  EXPECT_EQ(order, (std::vector<std::string>{"\"one\"", "\"three\"", "1", "2", "3", "\"other\"", "\"v\""}));
}
