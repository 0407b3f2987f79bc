// while, do, if and for: their checks, the folding of type tests, copies, texts and walks.
#include "script/ast/class_def.h"
#include "script/ast/node_copy.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

namespace {

/// C is X, or a class above C is X or lists X among its interfaces.
bool DerivesFrom(const ClassDef* c, const ClassDef* x) { return c && x && FindBaseClass(*x, *c).first; }

}  // namespace

void AppendBlock(std::string& text, const NodePtr& block, int indentation, bool blankLine) {
  const std::string margin(static_cast<size_t>(indentation > 0 ? indentation : 0), ' ');
  text.append(margin).append("{\n");
  if (block) text.append(block->ToString(indentation + 2));
  if (blankLine) text.append("\n");
  text.append(margin).append("}\n");
}

void CheckInBlockScope(VariablesStack& context, const NodePtr& node) {
  if (!node) return;
  context.OpenScope(false);
  node->TypeCheck(context);
  context.CloseScope();
}

bool FoldIsTest(const IsNode& test, bool& outcome) {
  // A value boxed in an object may hold anything: only the run-time test knows.
  if (test.boxed || !test.type || !test.initializer || !test.initializer->GetType()) return false;
  const bpType& operand = *test.initializer->GetType();
  const ClassDef* tested = test.type->definition;
  const ClassDef* fixed = operand.definition;
  if (tested && DerivesFrom(fixed, tested)) return outcome = true, true;
  if (!fixed || !tested) return outcome = false, true;
  if (DerivesFrom(tested, fixed)) {
    if (operand.kind != kTypeValueKind) return false;
    return outcome = tested == fixed, true;
  }
  // A subclass of the static class may implement the interface (or be the tested class).
  if ((tested->isInterface || fixed->isInterface) && operand.kind != kTypeValueKind) return false;
  return outcome = false, true;
}

bool WhileNode::TypeCheck(VariablesStack& context) {
  if (!condition) return false;
  EnclosingStatement loop(context, this);
  condition->TypeCheck(context);
  CheckInBlockScope(context, body);
  return true;
}

NodePtr WhileNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<WhileNode>(*this);
  copy->condition = CloneChild(condition, names, types);
  copy->body = CloneChild(body, names, types);
  copy->isDoWhile = isDoWhile;
  return copy;
}

std::string WhileNode::ToString(int indentation) const {
  const std::string condText = condition ? condition->ToString(0) : std::string();
  std::string text;
  if (!isDoWhile) {
    text.append("while (").append(condText).append(")\n");
    AppendBlock(text, body, indentation);
    return text;
  }
  text.append("do\n");
  AppendBlock(text, body, indentation);
  text.pop_back();  // the condition follows the closing brace
  return text.append(" while (").append(condText).append(");\n");
}

void WhileNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  if (condition) condition->Visit(this, callable);
  if (body) body->Visit(this, callable);
}

bool BranchNode::TypeCheck(VariablesStack& context) {
  if (!condition) return false;
  condition->TypeCheck(context);
  bool outcome = false;
  if (condition->kind == kIsNode && FoldIsTest(static_cast<const IsNode&>(*condition), outcome)) {
    CheckInBlockScope(context, outcome ? thenBlock : elseBranch);
    return true;
  }
  CheckInBlockScope(context, thenBlock);
  CheckInBlockScope(context, elseBranch);
  CheckConversion(context, &BoolType, condition->GetType(), condition.get(), false);
  return true;
}

bool BranchNode::AlwaysReturns() const {
  return thenBlock && elseBranch && thenBlock->AlwaysReturns() && elseBranch->AlwaysReturns();
}

NodePtr BranchNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<BranchNode>(*this);
  copy->condition = CloneChild(condition, names, types);
  copy->thenBlock = CloneChild(thenBlock, names, types);
  copy->elseBranch = CloneChild(elseBranch, names, types);
  return copy;
}

std::string BranchNode::ToString(int indentation) const {
  std::string text = "if (";
  text.append(condition ? condition->ToString(indentation) : std::string()).append(")\n");
  AppendBlock(text, thenBlock, indentation);
  if (!elseBranch) return text;
  const std::string margin(static_cast<size_t>(indentation > 0 ? indentation : 0), ' ');
  text.append(margin).append("else\n");
  if (elseBranch->kind == kBlockNode) {
    AppendBlock(text, elseBranch, indentation);
    return text;
  }
  // An else-if is an if inside the else's braces, indented as a block would indent it.
  const std::string inner(margin.size() + 2, ' ');
  text.append(margin).append("{\n").append(inner).append(elseBranch->ToString(indentation + 2));
  return text.append(margin).append("}\n");
}

void BranchNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  for (NodePtr* child : {&condition, &thenBlock, &elseBranch})
    if (*child) (*child)->Visit(this, callable);
}

bool ForNode::TypeCheck(VariablesStack& context) {
  EnclosingStatement loop(context, this);
  context.OpenScope(false);
  bool clausesHold = true;
  for (NodePtr& initializer : initializers)
    if (clausesHold && initializer) clausesHold = initializer->TypeCheck(context);
  if (clausesHold && condition) clausesHold = condition->TypeCheck(context);
  if (clausesHold && increment) clausesHold = increment->TypeCheck(context);
  if (clausesHold) {
    if (condition) CheckConversion(context, &BoolType, condition->GetType(), condition.get(), false);
    if (body) body->TypeCheck(context);
  }
  context.CloseScope();
  return clausesHold;
}

NodePtr ForNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<ForNode>(*this);
  for (const NodePtr& initializer : initializers) copy->initializers.push_back(CloneChild(initializer, names, types));
  copy->condition = CloneChild(condition, names, types);
  copy->increment = CloneChild(increment, names, types);
  copy->body = body ? body->Clone(names, types) : MakeNode<BlockNode>();
  return copy;
}

std::string ForNode::ToString(int indentation) const {
  std::string text = "for (";
  const VarDefNode* previous = nullptr;
  for (size_t i = 0; i < initializers.size(); ++i) {
    const INode* initializer = initializers[i].get();
    if (!initializer) continue;
    std::string clause = initializer->ToString(0);
    // `int i = 0, j = 1`: a later definition of the same type drops the type it shares.
    const auto* definition = initializer->kind == kVarDefNode ? static_cast<const VarDefNode*>(initializer) : nullptr;
    if (previous && definition) {
      const std::string shared = clause.substr(0, clause.size() - definition->name.size() -
                                                   (definition->initializer ? definition->initializer->ToString(0).size() + 3 : 0));
      const std::string before = previous->ToString(0);
      if (before.compare(0, shared.size(), shared) == 0) clause.erase(0, shared.size());
    }
    if (i) text.append(", ");
    text.append(clause);
    previous = definition;
  }
  text.append("; ").append(condition ? condition->ToString(0) : std::string()).append("; ");
  text.append(increment ? increment->ToString(0) : std::string()).append(")\n");
  AppendBlock(text, body, indentation, true);
  return text;
}

void ForNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  for (NodePtr& initializer : initializers)
    if (initializer) initializer->Visit(this, callable);
  for (NodePtr* child : {&condition, &increment, &body})
    if (*child) (*child)->Visit(this, callable);
}
