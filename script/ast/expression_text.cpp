// Expressions printed back as Orvex source.
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"

#include <initializer_list>

namespace {

std::string TextOf(const NodePtr& node) { return node ? node->ToString(0) : std::string(); }

/// Kinds that bind looser than a member access or call, so written in parentheses there.
bool BindsLoosely(int32_t kind) {
  return kind == kTernaryNode || kind == kOptNode || kind == kRangeNode || kind == kIsNode || kind == kAsNode;
}

/// The text, in parentheses when the node is of one of the kinds.
std::string Grouped(const NodePtr& node, std::initializer_list<int32_t> kinds) {
  for (int32_t kind : kinds)
    if (node && node->kind == kind) return std::string("(").append(node->ToString(0)).append(")");
  return TextOf(node);
}

/// The text, in parentheses where a member access, call or assignment target stands.
std::string AsOperand(const NodePtr& node) {
  return node && BindsLoosely(node->kind) ? std::string("(").append(node->ToString(0)).append(")") : TextOf(node);
}

/// The present nodes' texts joined by ", ".
std::string JoinedTexts(const NodeList& nodes) {
  std::string text;
  for (const NodePtr& node : nodes) {
    if (!node) continue;
    if (!text.empty()) text += ", ";
    text += node->ToString(0);
  }
  return text;
}

}  // namespace

// The texts are appended piece by piece: GCC 12 at -O3 warns (falsely) about the overlap of
// the copies in a chain of string operator+.

std::string IndexNode::ToString(int) const {
  std::string text = AsOperand(object);
  if (!isMemberAccess) return text.append("[").append(TextOf(selector)).append("]");
  const bool named = selector && selector->kind == kStringNode;
  text.append(optionalChain ? "?." : ".").append(named ? static_cast<const StringNode&>(*selector).text : std::string());
  if (templateArgs.empty()) return text;
  text.append("<");
  for (size_t i = 0; i < templateArgs.size(); ++i) text.append(i ? "," : "").append(templateArgs[i].ToString());
  return text.append(">");
}

std::string FunctionCallNode::ToString(int) const {
  return TextOf(callee).append("(").append(JoinedTexts(arguments)).append(")");
}

std::string AssignNode::ToString(int) const { return AsOperand(target).append(" = ").append(TextOf(value)); }

// Both bind from the left: a conditional in the condition or the second arm, and a ?? as the
// fallback, keep their parentheses.
std::string TernaryNode::ToString(int) const {
  return Grouped(condition, {kTernaryNode, kRangeNode})
      .append(" ? ")
      .append(TextOf(whenTrue))
      .append(" : ")
      .append(Grouped(whenFalse, {kTernaryNode, kRangeNode}));
}

std::string OptNode::ToString(int) const {
  return Grouped(value, {kTernaryNode, kRangeNode})
      .append(" ?? ")
      .append(Grouped(fallback, {kOptNode, kTernaryNode, kRangeNode}));
}

std::string NewNode::ToString(int) const {
  std::string text = "new ";
  text.append(type.ToString()).append("(").append(JoinedTexts(arguments)).append(")");
  return initializers.empty() ? text : text.append("{ ...}");
}

std::string ArrayConstructor::ToString(int) const {
  return std::string("[").append(JoinedTexts(elements)).append("]");
}

std::string MapConstructor::ToString(int) const {
  if (keys.empty()) return "[:]";  // "[]" would read back as an array
  std::string text = "[";
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i) text.append(", ");
    text.append(TextOf(keys[i])).append(" : ").append(i < values.size() ? TextOf(values[i]) : std::string());
  }
  return text.append("]");
}

std::string RangeNode::ToString(int) const {
  static const char* const kOperators[] = {"...", "..<", "..>"};
  const char* op = operatorKind >= 1 && operatorKind <= 2 ? kOperators[operatorKind] : kOperators[0];
  return TextOf(from).append(op).append(TextOf(to));
}

std::string bpCapture::ToString(int) const { return name; }

std::string FunctionNode::ToString(int) const {
  std::string text;
  if (!captures.empty()) text.append("[").append(JoinedTexts(captures)).append("] ");
  if (!parameters.empty()) text.append("(").append(JoinedTexts(parameters)).append(") ");
  const INode* written = WrittenBody();
  return text.append("{ ").append(written ? written->ToString(0) : std::string()).append("}");
}
