// The binary form: what writers store of checked trees, limits, and bad input.
#include "base/base64.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/stored_text.h"
#include "script/ast/tree_dump.h"
#include "script/ast/variable_nodes.h"

#include <gtest/gtest.h>

namespace {

// Serializes trees to bytes and reads bytes back, checking equality of output, size limits and
// exact error messages. The writer tests build a tree twice, as parsed and as the checker rewrites
// it, and compare the bytes from Write, which takes over the node and stores it as the only record
// of a stream. The reader tests feed in damaged bytes and expect a message with the failing
// position and no records. The stored-text test covers the compressed base64 form wrapped around
// such a stream.
std::string Write(NodePtr node) {
  TreeStream stream;
  stream.records.push_back(std::move(node));
  std::string bytes, error;
  EXPECT_TRUE(WriteTreeStream(stream, bytes, error)) << error;
  return bytes;
}

NodePtr Var(const char* name) {
  auto var = MakeNode<VarNode>();
  var->name = name;
  return var;
}

// The check's rewrites are stored as written: each case writes the checked form and the form
// as written and expects the same bytes.
TEST(TreeWriter, StoresCheckedTreesAsWritten) {
  auto asWritten = MakeNode<StringNode>();
  asWritten->text = "a";
  asWritten->parts.push_back(Var("x"));
  asWritten->formats = {""};
  auto checked = MakeNode<StringNode>();
  checked->text = "a";
  checked->checked = 1;
  checked->converted = {true};
  // The checked string wraps the part x in a call of a member of x. The writer has to store x
  // alone, and leave out the checked and converted marks.
  auto call = MakeNode<FunctionCallNode>();
  auto member = MakeNode<IndexNode>();
  member->isMemberAccess = 1;
  member->object = Var("x");
  call->callee = std::move(member);
  checked->parts.push_back(std::move(call));
  checked->formats = {""};
  EXPECT_EQ(Write(std::move(checked)), Write(std::move(asWritten)));

  auto plain = MakeNode<NewNode>();
  plain->initializers.push_back({"Speed", MakeNode<IntNode>(3)});
  auto assigned = MakeNode<NewNode>();
  // The checked initializer holds an assignment to a target; only its value, 3, belongs in the
  // stored form.
  auto assignment = MakeNode<AssignNode>();
  assignment->value = MakeNode<IntNode>(3);
  assignment->target = Var("target");
  assigned->initializers.push_back({"Speed", std::move(assignment)});
  EXPECT_EQ(Write(std::move(assigned)), Write(std::move(plain)));

  auto closure = MakeNode<FunctionNode>();
  closure->body = MakeNode<BlockNode>();
  auto lowered = MakeNode<FunctionNode>();
  // Owned by the test, not by the node: scopeClass is a plain pointer, so this object has to
  // outlive the Write call below.
  ClassDef scope;
  auto callMethod = MakeNode<FunctionDef>();
  auto callBody = MakeNode<BlockNode>();
  auto giveBack = MakeNode<ReturnNode>();
  auto inner = MakeNode<FunctionCallNode>();
  auto original = MakeNode<FunctionNode>();
  original->body = MakeNode<BlockNode>();
  // The closure as written now hides inside the rewritten one: the second method's body holds a
  // return, whose value is a call, whose callee is the original.
  inner->callee = std::move(original);
  giveBack->value = std::move(inner);
  callBody->statements.push_back(std::move(giveBack));
  callMethod->body = std::move(callBody);
  // Fills index 0, so that the method holding the original closure stands at index 1.
  scope.methods.push_back(MakeNode<FunctionDef>());
  scope.methods.push_back(std::move(callMethod));
  lowered->scopeClass = &scope;
  EXPECT_EQ(Write(std::move(lowered)), Write(std::move(closure)));

  auto coroutine = MakeNode<FunctionDef>();
  // With both bodies present, sourceBody is the one to store; body holds the rewritten form and
  // must not reach the bytes.
  coroutine->sourceBody = MakeNode<BlockNode>();
  coroutine->body = MakeNode<ReturnNode>();
  auto source = MakeNode<FunctionDef>();
  source->body = MakeNode<BlockNode>();
  EXPECT_EQ(Write(std::move(coroutine)), Write(std::move(source)));

  auto withBacking = MakeNode<ClassDef>();
  auto backing = MakeNode<VariableDef>();
  // A generated field has to be missing from the stored list and from its count, or the two
  // classes would differ in bytes.
  backing->isGenerated = 1;
  withBacking->fields.push_back(std::move(backing));
  withBacking->fields.push_back(MakeNode<VariableDef>());
  auto withoutBacking = MakeNode<ClassDef>();
  withoutBacking->fields.push_back(MakeNode<VariableDef>());
  EXPECT_EQ(Write(std::move(withBacking)), Write(std::move(withoutBacking)));
}

TEST(TreeWriter, RefusesWhatOneByteCannotCount) {
  auto block = MakeNode<BlockNode>();
  for (int i = 0; i < 256; ++i) block->statements.push_back(MakeNode<NullNode>());
  TreeStream stream;
  stream.records.push_back(std::move(block));
  std::string bytes, error;
  EXPECT_FALSE(WriteTreeStream(stream, bytes, error));
  EXPECT_EQ(error, "a list of 256 entries cannot be stored (at most 255): statements");
  EXPECT_TRUE(bytes.empty());

  // One entry fewer gives 255, the largest count that fits in a byte, and the same stream is then
  // accepted.
  static_cast<BlockNode&>(*stream.records[0]).statements.pop_back();
  EXPECT_TRUE(WriteTreeStream(stream, bytes, error));
  // Bytes 0 to 4 are the format mark and version and byte 5 is the node's kind, so the block's
  // count is byte 6. The cast is needed because a signed char would give -1 instead of 255.
  EXPECT_EQ(static_cast<uint8_t>(bytes[6]), 255);

  auto param = MakeNode<bpParam>();
  param->type = bpType(kClosureKind);
  // The limit also covers lists inside a type, not just lists of child nodes.
  param->type.templateArgs.resize(300);
  stream.records.clear();
  stream.records.push_back(std::move(param));
  EXPECT_FALSE(WriteTreeStream(stream, bytes, error));
  EXPECT_EQ(error, "a list of 300 entries cannot be stored (at most 255): templateArgs");
}

TEST(TreeReader, BadStreamsFailClearly) {
  std::string deep = std::string("\xff\x05\x00\x00\x00", 5);
  // Each level takes two bytes, a kind and a count of 1. After the 5-byte header the first 2000
  // nodes fill bytes 5 to 4004; node 2001 has its kind at 4005, and reading stops at 4006.
  for (int i = 0; i < 100000; ++i) deep += std::string("\x16\x01", 2);
  // The byte strings carry explicit lengths because many contain zero bytes, which would end a
  // plain C string. One literal is split before "ab", since those letters are hex digits and would
  // otherwise be read as part of the escape in front of them.
  struct Case {
    std::string bytes;
    std::string error;
  } cases[] = {
      {std::string("\x0b\x01\x02", 3), "a record runs past the end of the data at byte 1"},
      {std::string("\x09\x00\x00\x00\x80", 5), "a text length of -2147483648 at byte 1 is negative or runs past the end of the data"},
      {std::string("\x1c\x09\x05\x00\x00\x00" "ab", 8), "a text length of 5 at byte 2 is negative or runs past the end of the data"},
      {std::string("\x16\x09\x0b", 3), "a count of 9 at byte 1 is negative or runs past the end of the data"},
      {std::string("\x2a\x00\x00\x00\x00\xff\xff\xff\x7f", 9), "a count of 2147483647 at byte 5 is negative or runs past the end of the data"},
      {std::string("\xff\x09\x00\x00\x00", 5), "unknown syntax-tree format version 9"},
      {deep, "nodes nested deeper than 2000 levels at byte 4006"},
  };
  for (const Case& c : cases) {
    TreeStream stream;
    std::string error;
    EXPECT_FALSE(ReadTreeStream(c.bytes, stream, error));
    EXPECT_EQ(error, c.error);
    // A failed read leaves no partial result behind.
    EXPECT_TRUE(stream.records.empty());
  }
}

TEST(StoredText, RoundTripAndBrokenTexts) {
  std::string stream = std::string("\xff\x04\x00\x00\x00\x16\x00", 7), back, error;
  std::string text = EncodeStoredText(stream);
  EXPECT_TRUE(DecodeStoredText(text, back, error));
  EXPECT_EQ(back, stream);
  // The same text is accepted with or without a leading "#".
  EXPECT_TRUE(DecodeStoredText("#" + text, back, error));
  EXPECT_EQ(back, stream);
  // Three base64 characters give at most two bytes, too few for the length at the start of the
  // block.
  EXPECT_FALSE(DecodeStoredText("#AAA", back, error));
  EXPECT_EQ(error, "decompressing code failed: the block holds no length");
  // Cutting 8 characters removes up to 6 bytes from the end. The length at the front survives, so
  // the message can still state 7 bytes while the compressed data is incomplete.
  EXPECT_FALSE(DecodeStoredText(text.substr(0, text.size() - 8), back, error));
  EXPECT_EQ(error, "decompressing code failed: 7 bytes stated, the data does not inflate to them");
  EXPECT_TRUE(back.empty());
  EXPECT_TRUE(DecodeStoredText(EncodeStoredText(""), back, error));
  EXPECT_TRUE(back.empty());
  // A stated length that is wrong either way.
  std::string block = Base64Decode(text);
  for (uint8_t stated : {6, 8}) {
    // The block starts with the low byte of the length. The true length is 7, so 6 states too
    // little and 8 too much, and both must be refused.
    block[0] = static_cast<char>(stated);
    std::string edited = Base64Encode(reinterpret_cast<const unsigned char*>(block.data()), static_cast<int>(block.size()));
    EXPECT_FALSE(DecodeStoredText(edited, back, error));
    EXPECT_NE(error.find("decompressing code failed"), std::string::npos) << error;
  }
}

}  // namespace
