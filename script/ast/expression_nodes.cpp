// Records and ownership of the expression nodes.
#include "script/ast/expression_nodes.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/record_fields.h"
#include "script/ast/statement_nodes.h"

#include <algorithm>

namespace {

/// A checked initialiser entry is an assignment to the new object's member: the stored form
/// keeps the value as written.
const INode* StoredInitializerValue(const NewNode& node, const NewInitializer& entry) {
  const INode* first = node.initializers.front().value.get();
  if (!first || first->kind != kAssignNode) return entry.value.get();
  if (!entry.value || entry.value->kind != kAssignNode) return entry.value.get();
  return static_cast<const AssignNode*>(entry.value.get())->value.get();
}

}  // namespace

// A lowered closure is found again through its scope class: the last method, "Call", starts by
// returning a call of the closure as written.
const INode* FunctionNode::WrittenBody() const {
  if (!scopeClass) return body.get();
  const ClassDef& scope = *scopeClass;
  if (scope.methods.empty() || !scope.methods.back() || scope.methods.back()->kind != kFunctionDefNode) return nullptr;
  const INode* method = static_cast<const FunctionDef&>(*scope.methods.back()).body.get();
  if (!method || method->kind != kBlockNode) return nullptr;
  const auto& statements = static_cast<const BlockNode*>(method)->statements;
  if (statements.empty() || !statements[0] || statements[0]->kind != kReturnNode) return nullptr;
  const INode* call = static_cast<const ReturnNode&>(*statements[0]).value.get();
  if (!call || call->kind != kFunctionCallNode) return nullptr;
  const INode* closure = static_cast<const FunctionCallNode*>(call)->callee.get();
  if (!closure || closure->kind != kFunctionNode) return nullptr;
  return static_cast<const FunctionNode*>(closure)->body.get();
}

template <class Self, class Io>
void IndexNode::Record(Self& self, Io& io) {
  io.Node("object", self.object);
  io.Node("selector", self.selector);
  io.Byte("isMemberAccess", self.isMemberAccess);
  size_t count = self.templateArgs.size();
  io.BeginList("templateArgs", count, kInt32Count, 7);
  ResizeForRead<Io>(self.templateArgs, count);
  for (auto& type : self.templateArgs) io.Type("item", type);
  io.EndList();
  if (io.Has(3)) io.Byte("refWritten", self.refWritten);
  if (io.Has(5)) io.Byte("optionalChain", self.optionalChain);
  if constexpr (!Io::kWriting) self.wantRef = self.refWritten;
}
OX_RECORD_IMPL(IndexNode)

FunctionCallNode::~FunctionCallNode() {
  // The construction lists the call's own arguments: they are freed once, with the call.
  if (!constructorCall || constructorCall->kind != kNewNode) return;
  for (NodePtr& argument : static_cast<NewNode&>(*constructorCall).arguments) {
    bool shared = std::any_of(arguments.begin(), arguments.end(),
                              [&](const NodePtr& own) { return own.get() == argument.get(); });
    if (shared) static_cast<void>(argument.release());
  }
}

template <class Self, class Io>
void FunctionCallNode::Record(Self& self, Io& io) {
  io.Node("callee", self.callee);
  NodeListField(io, "arguments", self.arguments);
  // A stored call of a suspending engine function already holds its leading null argument.
  if constexpr (!Io::kWriting) self.suspendArgumentAdded = 1;
}
OX_RECORD_IMPL(FunctionCallNode)

template <class Self, class Io>
void OverloadNode::Record(Self& self, Io& io) {
  NodeListField(io, "overloads", self.overloads);
}
OX_RECORD_IMPL(OverloadNode)

template <class Self, class Io>
void AssignNode::Record(Self& self, Io& io) {
  io.Node("value", self.value);
  io.Node("target", self.target);
}
OX_RECORD_IMPL(AssignNode)

template <class Self, class Io>
void TernaryNode::Record(Self& self, Io& io) {
  io.Node("condition", self.condition);
  io.Node("whenTrue", self.whenTrue);
  io.Node("whenFalse", self.whenFalse);
}
OX_RECORD_IMPL(TernaryNode)

template <class Self, class Io>
void OptNode::Record(Self& self, Io& io) {
  io.Node("value", self.value);
  io.Node("fallback", self.fallback);
}
OX_RECORD_IMPL(OptNode)

template <class Self, class Io>
void NewNode::Record(Self& self, Io& io) {
  io.Type("type", self.type);
  NodeListField(io, "arguments", self.arguments);
  size_t count = self.initializers.size();
  io.BeginList("initializers", count, kByteCount, 5);
  ResizeForRead<Io>(self.initializers, count);
  for (auto& entry : self.initializers) {
    io.String("name", entry.name);
    if constexpr (Io::kWriting)
      io.Node("value", StoredInitializerValue(self, entry));
    else
      io.Node("value", entry.value);
  }
  io.EndList();
}
OX_RECORD_IMPL(NewNode)

NewClassNode::~NewClassNode() {
  // Once checked, the class belongs to the run's class table.
  if (type.kind != kVoidKind) static_cast<void>(classDef.release());
}

template <class Self, class Io>
void NewClassNode::Record(Self& self, Io& io) {
  io.Node("classDef", self.classDef);
  if (io.Has(4)) NodeListField(io, "arguments", self.arguments);
}
OX_RECORD_IMPL(NewClassNode)

template <class Self, class Io>
void ArrayConstructor::Record(Self& self, Io& io) {
  NodeListField(io, "elements", self.elements);
}
OX_RECORD_IMPL(ArrayConstructor)

template <class Self, class Io>
void MapConstructor::Record(Self& self, Io& io) {
  NodeListField(io, "keys", self.keys);
  NodeListField(io, "values", self.values);
}
OX_RECORD_IMPL(MapConstructor)

template <class Self, class Io>
void RangeNode::Record(Self& self, Io& io) {
  io.Int32("operatorKind", self.operatorKind);
  io.Node("to", self.to);
  io.Node("from", self.from);
}
OX_RECORD_IMPL(RangeNode)

template <class Self, class Io>
void bpCapture::Record(Self& self, Io& io) {
  io.String("name", self.name);
  io.Byte("isQualified", self.isQualified);
  io.Int32("referenceMode", self.referenceMode);
}
OX_RECORD_IMPL(bpCapture)

template <class Self, class Io>
void FunctionNode::Record(Self& self, Io& io) {
  if constexpr (Io::kWriting)
    io.Node("body", self.WrittenBody());
  else
    io.Node("body", self.body);
  NodeListField(io, "parameters", self.parameters);
  NodeListField(io, "captures", self.captures);
  io.Type("returnType", self.returnType);
}
OX_RECORD_IMPL(FunctionNode)
