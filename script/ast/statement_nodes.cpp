// Records of the statement nodes.
#include "script/ast/statement_nodes.h"

#include "script/ast/record_fields.h"

template <class Self, class Io>
void BlockNode::Record(Self& self, Io& io) {
  NodeListField(io, "statements", self.statements);
}
OX_RECORD_IMPL(BlockNode)

template <class Self, class Io>
void ReturnNode::Record(Self& self, Io& io) {
  io.Node("value", self.value);
  if (io.Has(4)) io.Byte("isYield", self.isYield);
}
OX_RECORD_IMPL(ReturnNode)

template <class Self, class Io>
void BreakNode::Record(Self& self, Io& io) {
  if (io.Has(4)) io.Byte("isYield", self.isYield);
}
OX_RECORD_IMPL(BreakNode)

template <class Self, class Io>
void ContinueNode::Record(Self&, Io&) {}
OX_RECORD_IMPL(ContinueNode)

template <class Self, class Io>
void WhileNode::Record(Self& self, Io& io) {
  io.Node("condition", self.condition);
  io.Node("body", self.body);
  io.Byte("isDoWhile", self.isDoWhile);
}
OX_RECORD_IMPL(WhileNode)

template <class Self, class Io>
void BranchNode::Record(Self& self, Io& io) {
  io.Node("condition", self.condition);
  io.Node("thenBlock", self.thenBlock);
  io.Node("elseBranch", self.elseBranch);
}
OX_RECORD_IMPL(BranchNode)

template <class Self, class Io>
void ForNode::Record(Self& self, Io& io) {
  NodeListField(io, "initializers", self.initializers);
  io.Node("condition", self.condition);
  io.Node("increment", self.increment);
  io.Node("body", self.body);
}
OX_RECORD_IMPL(ForNode)

template <class Self, class Io>
void ForeachNode::Record(Self& self, Io& io) {
  io.String("variable", self.variable);
  io.Node("collection", self.collection);
  io.Node("body", self.body);
}
OX_RECORD_IMPL(ForeachNode)

template <class Self, class Io>
void SwitchNode::Record(Self& self, Io& io) {
  io.Node("value", self.value);
  size_t count = self.caseValues.size();
  io.BeginList("caseValues", count, kByteCount, 1);
  ResizeForRead<Io>(self.caseValues, count);
  for (auto& values : self.caseValues) NodeListField(io, "values", values);
  io.EndList();
  NodeListField(io, "caseBlocks", self.caseBlocks);
  io.Node("defaultBlock", self.defaultBlock);
}
OX_RECORD_IMPL(SwitchNode)
