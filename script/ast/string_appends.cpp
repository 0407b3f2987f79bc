// s = s + a + b ... recognised as appends to s, for both roads' code generation.
#include "script/ast/string_appends.h"

#include "script/ast/bound_nodes.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/variable_nodes.h"

namespace {

// Finds the texts an assignment appends to a local string. AppendedTexts peels Add calls off the
// value with AddedText, outermost first, until LocalOf meets the target variable, then drops the
// whole chain if Mentions finds that variable in a later text.
const VarDefNode* LocalOf(INode* node) {
  node = Unwrapped(node);
  return node && node->kind == kVarNode ? static_cast<VarNode&>(*node).localVariable : nullptr;
}

/// The argument of a string Add(string) call whose object is the node left of its "+".
INode* AddedText(INode* node, INode** left) {
  node = Unwrapped(node);
  if (!node || node->kind != kFunctionCallNode) return nullptr;
  auto& call = static_cast<FunctionCallNode&>(*node);
  INode* callee = Unwrapped(call.callee.get());
  if (!callee || callee->kind != kIndexNode || call.arguments.size() != 1 || !call.arguments[0]) return nullptr;
  auto& access = static_cast<IndexNode&>(*callee);
  const FunctionDef* add = BoundFunction(access.resolved);
  const bpType* added = call.arguments[0]->GetType();
  // Only a call already bound to a native Add with a string argument counts.
  if (!add || add->name != "Add" || !add->nativeEntry || !added || added->kind != kStringKind) return nullptr;
  *left = access.object.get();
  return call.arguments[0].get();
}

bool Mentions(INode& node, const VarDefNode* local) {
  bool found = false;
  node.Visit(nullptr, [&](INode*, INode* each) { found = found || LocalOf(each) == local; });
  return found;
}

}  // namespace

std::vector<INode*> AppendedTexts(AssignNode& assignment, const bpType& type) {
  const VarDefNode* local = type.kind == kStringKind ? LocalOf(assignment.target.get()) : nullptr;
  std::vector<INode*> texts;
  INode* node = assignment.value.get();
  INode* left = nullptr;
  // s = s + a + b is Add(Add(s, a), b): b comes off first, so inserting at the front gives {a, b}.
  // s = a + s stops at a and gives none.
  while (local && LocalOf(node) != local) {
    INode* text = AddedText(node, &left);
    if (!text) return {};
    texts.insert(texts.begin(), text);
    node = left;
  }
  // The first text may read s, as in s = s + s, since nothing was appended before it.
  for (size_t n = 1; n < texts.size(); ++n)
    if (Mentions(*texts[n], local)) return {};
  return texts;
}

