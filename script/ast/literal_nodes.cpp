// Records of the literal nodes.
#include "script/ast/literal_nodes.h"

#include "script/ast/expression_nodes.h"
#include "script/ast/record_fields.h"

// A part the check replaced by a ToString call is the expression it converts.
const INode* StringNode::WrittenPart(size_t index) const {
  const INode* part = parts[index].get();
  if (!checked || index >= converted.size() || !converted[index]) return part;
  if (!part || part->kind != kFunctionCallNode) return part;
  const INode* callee = static_cast<const FunctionCallNode*>(part)->callee.get();
  return callee ? callee->GetInstanceNode() : nullptr;
}

template <class Self, class Io>
void StringNode::Record(Self& self, Io& io) {
  if (io.Has(1)) io.Byte("isWide", self.isWide);
  io.String("text", self.text);
  size_t count = self.parts.size();
  io.BeginList("parts", count, kByteCount, 1);
  ResizeForRead<Io>(self.parts, count);
  for (size_t i = 0; i < self.parts.size(); ++i) {
    if constexpr (Io::kWriting)
      io.Node("item", self.WrittenPart(i));
    else
      io.Node("item", self.parts[i]);
  }
  io.EndList();
  StringListField(io, "formats", self.formats);
}
OX_RECORD_IMPL(StringNode)

template <class Self, class Io>
void BoolNode::Record(Self& self, Io& io) {
  io.Byte("value", self.value);
}
OX_RECORD_IMPL(BoolNode)

template <class Self, class Io>
void IntNode::Record(Self& self, Io& io) {
  io.Int32("value", self.value);
  io.Byte("isFloat", self.isFloat);
}
OX_RECORD_IMPL(IntNode)

template <class Self, class Io>
void Int64Node::Record(Self& self, Io& io) {
  io.Int64("value", self.value);
}
OX_RECORD_IMPL(Int64Node)

template <class Self, class Io>
void CharNode::Record(Self& self, Io& io) {
  io.Int32("value", self.value);
}
OX_RECORD_IMPL(CharNode)

template <class Self, class Io>
void FloatNode::Record(Self& self, Io& io) {
  io.Float("value", self.value);
}
OX_RECORD_IMPL(FloatNode)

template <class Self, class Io>
void DoubleNode::Record(Self& self, Io& io) {
  io.Double("value", self.value);
}
OX_RECORD_IMPL(DoubleNode)

template <class Self, class Io>
void NullNode::Record(Self&, Io&) {}
OX_RECORD_IMPL(NullNode)

template <class Self, class Io>
void DefaultNode::Record(Self& self, Io& io) {
  io.Type("type", self.type);
}
OX_RECORD_IMPL(DefaultNode)
