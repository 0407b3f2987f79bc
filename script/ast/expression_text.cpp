// Expressions printed back as Orvex source.
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"

namespace {

std::string TextOf(const NodePtr& node) { return node ? node->ToString(0) : std::string(); }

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

std::string IndexNode::ToString(int) const {
  if (!isMemberAccess) return TextOf(object) + "[" + TextOf(selector) + "]";
  const bool named = selector && selector->kind == kStringNode;
  return TextOf(object) + "." + (named ? static_cast<const StringNode&>(*selector).text : std::string());
}

std::string FunctionCallNode::ToString(int) const { return TextOf(callee) + "(" + JoinedTexts(arguments) + ")"; }

std::string AssignNode::ToString(int) const { return TextOf(target) + " = " + TextOf(value); }

std::string TernaryNode::ToString(int) const {
  return TextOf(condition) + " ? " + TextOf(whenTrue) + " : " + TextOf(whenFalse);
}

std::string OptNode::ToString(int) const { return TextOf(value) + " ?? " + TextOf(fallback); }

std::string NewNode::ToString(int) const {
  return "new " + type.ToString() + "(" + JoinedTexts(arguments) + ")" + (initializers.empty() ? "" : "{ ...}");
}

std::string ArrayConstructor::ToString(int) const { return "[" + JoinedTexts(elements) + "]"; }

std::string MapConstructor::ToString(int) const {
  std::string text = "[";
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i) text += ", ";
    text += TextOf(keys[i]) + " : " + (i < values.size() ? TextOf(values[i]) : std::string());
  }
  return text + "]";
}

std::string RangeNode::ToString(int) const {
  static const char* const kOperators[] = {"...", "..<", "..>"};
  const char* op = operatorKind >= 1 && operatorKind <= 2 ? kOperators[operatorKind] : kOperators[0];
  return TextOf(from) + op + TextOf(to);
}

std::string bpCapture::ToString(int) const { return name; }

std::string FunctionNode::ToString(int) const {
  std::string text;
  if (!captures.empty()) text += "[" + JoinedTexts(captures) + "] ";
  if (!parameters.empty()) text += "(" + JoinedTexts(parameters) + ") ";
  const INode* written = WrittenBody();
  return text + "{ " + (written ? written->ToString(0) : std::string()) + "}";
}
