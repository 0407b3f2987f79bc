// switch: the switched type, case values written in place, copies, text and walk.
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/node_copy.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/variables_stack.h"

#include <set>

namespace {

// Checks a switch statement, and copies, prints and walks its node. TypeCheck settles the switched
// type first, then tests each case value against it: WrittenInPlace decides whether its form is
// allowed, and CaseKey gives the key by which duplicates are found. The blocks are checked last.
// caseValues and caseBlocks are parallel lists, so entry i of one belongs to entry i of the other,
// and the methods keep that pairing.
bool IsNumberLiteral(const INode& node) { return node.kind == kIntNode || node.kind == kCharNode; }

int32_t NumberOf(const INode& node) {
  return node.kind == kIntNode ? static_cast<const IntNode&>(node).value : static_cast<const CharNode&>(node).value;
}

/// The literal under a call of "Neg" without arguments (`-1`), or none.
const INode* NegatedLiteral(const INode& node) {
  if (node.kind != kFunctionCallNode) return nullptr;
  const auto& call = static_cast<const FunctionCallNode&>(node);
  if (!call.arguments.empty() || !call.callee || call.callee->kind != kIndexNode) return nullptr;
  const auto& access = static_cast<const IndexNode&>(*call.callee);
  // The tree holds -1 as a member access "Neg" on the literal 1, called without arguments; the
  // literal is returned without its sign.
  const bool neg = access.isMemberAccess && access.selector && access.selector->kind == kStringNode &&
                   static_cast<const StringNode&>(*access.selector).text == "Neg";
  return neg && access.object && IsNumberLiteral(*access.object) ? access.object.get() : nullptr;
}

bool WrittenInPlace(const INode& value, uint8_t switchedKind) {
  switch (switchedKind) {
    case kStringKind: return value.kind == kStringNode;
    case kEnumKind: return value.kind == kIndexNode;
    case kIntKind: return IsNumberLiteral(value) || NegatedLiteral(value);
    // Other kinds were already reported as not switchable, so their case values get no second
    // error here.
    default: return true;
  }
}

/// What two equal case values share: a number for int literals, else the written text.
std::string CaseKey(const INode& value) {
  if (IsNumberLiteral(value)) return std::to_string(NumberOf(value));
  // Widened before negating, because the negative of the lowest int32_t does not fit in 32 bits.
  if (const INode* negated = NegatedLiteral(value)) return std::to_string(-static_cast<int64_t>(NumberOf(*negated)));
  // Enum values are compared as written, not by number: two differently written members with the
  // same number are no duplicates here.
  return value.ToString(0);
}

}  // namespace

bool SwitchNode::TypeCheck(VariablesStack& context) {
  EnclosingStatement enclosing(context, this);
  // Cleared first, so a check that fails early leaves no type from a previous one.
  valueType = nullptr;
  if (!value) {
    context.AddError("requires a value", this);
    return false;
  }
  if (!value->TypeCheck(context)) return false;
  valueType = value->GetType() ? value->GetType() : &VoidType;
  const uint8_t switched = valueType->kind;
  if (switched != kIntKind && switched != kEnumKind && switched != kStringKind)
    context.AddError(FormatNameMessage("can't switch on type %s", valueType->ToString()), value.get());
  // One set for the whole switch: "case 1, 2" followed by "case 2" is a duplicate. A char literal
  // of value 97 also collides with the int 97.
  std::set<std::string> seen;
  for (NodeList& values : caseValues) {
    for (NodePtr& caseValue : values) {
      if (!caseValue) {
        context.AddError("case requires a value", this);
        continue;
      }
      // A value that fails its own check ends the switch's check, leaving later cases and all
      // blocks unchecked; the errors added below let it go on, and the result is still true.
      if (!caseValue->TypeCheck(context)) return false;
      CheckConversion(context, valueType, caseValue->GetType(), caseValue.get(), false);
      if (!WrittenInPlace(*caseValue, switched)) {
        context.AddError("switch value must not be calculated", caseValue.get());
      } else if (!seen.insert(CaseKey(*caseValue)).second) {
        context.AddError(FormatNameMessage("duplicate case value %s", caseValue->ToString(0)), caseValue.get());
      }
    }
  }
  for (NodePtr& block : caseBlocks) CheckInBlockScope(context, block);
  CheckInBlockScope(context, defaultBlock);
  return true;
}

NodePtr SwitchNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<SwitchNode>(*this);
  copy->value = CloneChild(value, names, types);
  copy->defaultBlock = CloneChild(defaultBlock, names, types);
  for (const NodeList& values : caseValues) {
    // The list is added even when it stays empty, since dropping it would shift later values onto
    // the wrong blocks; only null values inside it are left out.
    NodeList& copied = copy->caseValues.emplace_back();
    for (const NodePtr& caseValue : values)
      if (caseValue) copied.push_back(caseValue->Clone(names, types));
  }
  // An absent block keeps its place: the blocks after it stay with their values.
  for (const NodePtr& block : caseBlocks) copy->caseBlocks.push_back(CloneChild(block, names, types));
  return copy;
}

std::string SwitchNode::ToString(int indentation) const {
  const std::string margin(static_cast<size_t>(indentation > 0 ? indentation : 0), ' ');
  std::string text = "switch (";
  text.append(value ? value->ToString(indentation) : std::string()).append(")\n").append(margin).append("{\n");
  for (size_t i = 0; i < caseBlocks.size(); ++i) {
    text.append(margin).append("case ");
    bool first = true;
    // A block without a value list still prints its label, as "case :".
    if (i < caseValues.size())
      for (const NodePtr& caseValue : caseValues[i]) {
        // Null values are skipped, so the comma depends on what was printed, not on the position.
        if (!caseValue) continue;
        text.append(first ? "" : ", ").append(caseValue->ToString(0));
        first = false;
      }
    text.append(":\n");
    if (caseBlocks[i]) text.append(caseBlocks[i]->ToString(indentation + 2));
  }
  if (defaultBlock) text.append(margin).append("default:\n").append(defaultBlock->ToString(indentation + 2));
  return text.append(margin).append("}\n");
}

// Visits the node itself, then blocks, case values, the default block and the switched value last;
// a callable must not expect source order.
void SwitchNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  for (NodePtr& block : caseBlocks)
    if (block) block->Visit(this, callable);
  for (NodeList& values : caseValues)
    for (NodePtr& caseValue : values)
      if (caseValue) caseValue->Visit(this, callable);
  if (defaultBlock) defaultBlock->Visit(this, callable);
  if (value) value->Visit(this, callable);
}
