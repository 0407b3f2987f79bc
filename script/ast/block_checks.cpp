// Blocks, return, break and continue: their checks, copies, texts and walks.
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/node_copy.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variables_stack.h"

namespace {

bool IsLoop(int32_t kind) { return kind == kWhileNode || kind == kForeachNode || kind == kForNode; }

/// The innermost loop (or switch, for a break) below any closure; none when there is none.
INode* FindLeaveTarget(const VariablesStack& context, bool switchCounts) {
  // Innermost statements are at the end, so the search runs backwards. In a switch inside a while
  // loop, a break finds the switch and a continue finds the loop. Testing before the decrement
  // lets the unsigned index stop at zero and copes with an empty stack.
  for (size_t i = context.enclosingStatements.size(); i-- > 0;) {
    INode* statement = context.enclosingStatements[i];
    if (!statement) continue;
    if (statement->kind == kFunctionNode) return nullptr;  // nothing leaves a closure
    if (IsLoop(statement->kind) || (switchCounts && statement->kind == kSwitchNode)) return statement;
  }
  return nullptr;
}

void MarkCoroutine(const VariablesStack& context) {
  // Outside any function definition there is nothing to mark, and the call does nothing.
  if (INode* function = context.InnermostStatement(kFunctionDefNode)) static_cast<FunctionDef*>(function)->isCoroutine = 1;
}

}  // namespace

// Holds the statement on the stack for as long as this object lives, which is how break, continue
// and return find what encloses them.
EnclosingStatement::EnclosingStatement(VariablesStack& context, INode* statement) : context_(context) {
  context_.enclosingStatements.push_back(statement);
}

// Removes whatever is last, so these objects must end in the reverse order of their creation, as
// nested scopes do.
EnclosingStatement::~EnclosingStatement() { context_.enclosingStatements.pop_back(); }

// These kinds finish their own text; after any other statement AppendText adds the semicolon and
// line break.
bool PrintsOwnEnding(int32_t kind) {
  return kind == kSwitchNode || kind == kWhileNode || kind == kBranchNode || kind == kForeachNode ||
         kind == kForNode;
}

bool BlockNode::TypeCheck(VariablesStack& context) {
  for (NodePtr& statement : statements) {
    if (!statement) continue;
    // A statement that fails its check ends the block's check, whereas one that merely isn't
    // executable is reported and the rest are still checked.
    if (!statement->TypeCheck(context)) return false;
    if (!statement->executable) context.AddError("statement is not executable", statement.get());
  }
  return true;
}

bool BlockNode::AlwaysReturns() const {
  // One returning statement is enough, wherever it stands: a return followed by other statements
  // still makes the block return.
  for (const NodePtr& statement : statements)
    if (statement && (statement->kind == kReturnNode || statement->AlwaysReturns())) return true;
  return false;
}

NodePtr BlockNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<BlockNode>(*this);
  // Empty slots are left out, so the copy can hold fewer statements than the block.
  for (const NodePtr& statement : statements)
    if (statement) copy->statements.push_back(statement->Clone(names, types));
  return copy;
}

std::string BlockNode::ToString(int indentation) const {
  std::string text;
  AppendText(text, indentation);
  return text;
}

void BlockNode::AppendText(std::string& text, int indentation) const {
  // A negative indentation counts as none; cast to size_t, it would ask for an enormous string.
  const std::string margin(indentation > 0 ? static_cast<size_t>(indentation) : 0, ' ');
  for (const NodePtr& statement : statements) {
    if (!statement) continue;
    text += margin;
    // A nested block appends in place, so deep nesting prints in linear time.
    if (statement->kind == kBlockNode) static_cast<const BlockNode&>(*statement).AppendText(text, indentation);
    else text += statement->ToString(indentation);
    if (!PrintsOwnEnding(statement->kind)) text += ";\n";
  }
}

void BlockNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  // The block is reported before its statements, and each statement gets the block as its parent.
  callable(parent, this);
  for (NodePtr& statement : statements)
    if (statement) statement->Visit(this, callable);
}

bool ReturnNode::TypeCheck(VariablesStack& context) {
  if (value && !value->TypeCheck(context)) return false;
  if (isYield) MarkCoroutine(context);
  // A return without a value is checked as void, so the enclosing function can still judge it.
  CheckReturnType(context, *this, value ? value->GetType() : &VoidType);
  return true;
}

const bpType* ReturnNode::GetType() const { return value ? value->GetType() : &VoidType; }

// Looks outwards for the innermost function or closure, passing over loops and other statements. A
// function definition checks the type against its own return type, while a closure may take its
// type from the return. With neither around it, the return is an error.
void ReturnNode::CheckReturnType(VariablesStack& context, ReturnNode& node, const bpType* type) {
  for (size_t i = context.enclosingStatements.size(); i-- > 0;) {
    INode* statement = context.enclosingStatements[i];
    if (!statement) continue;
    if (statement->kind == kFunctionDefNode) {
      static_cast<FunctionDef*>(statement)->CheckReturnValue(type, context, node);
      return;
    }
    if (statement->kind == kFunctionNode) {
      static_cast<FunctionNode*>(statement)->AdoptReturnType(type, context, &node);
      return;
    }
  }
  context.AddError("Can't return anything", &node);
}

NodePtr ReturnNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<ReturnNode>(*this);
  copy->value = CloneChild(value, names, types);
  // The copy has to keep this flag, or a yield would turn into a plain return.
  copy->isYield = isYield;
  return copy;
}

std::string ReturnNode::ToString(int indentation) const {
  const std::string word = isYield ? "yield return " : "return ";
  return value ? word + value->ToString(indentation) : word;
}

void ReturnNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  if (value) value->Visit(this, callable);
}

bool BreakNode::TypeCheck(VariablesStack& context) {
  // A yield break ends the coroutine rather than a loop, so it is valid without one and looks for
  // no target.
  if (isYield) {
    MarkCoroutine(context);
    return true;
  }
  target = FindLeaveTarget(context, true);
  // The missing target is reported, yet the check succeeds, so the block goes on to its remaining
  // statements.
  if (!target) context.AddError("Can't break anything", this);
  return true;
}

NodePtr BreakNode::Clone(const std::vector<std::string>&, const std::vector<bpType>&) const {
  auto copy = CopyOf<BreakNode>(*this);
  // Without the flag the copy would look for a loop or switch to leave.
  copy->isYield = isYield;
  return copy;
}

bool ContinueNode::TypeCheck(VariablesStack& context) {
  // A switch doesn't count here, so a continue inside one goes on to the loop around it.
  target = FindLeaveTarget(context, false);
  if (!target) context.AddError("Can't continue anything", this);
  return true;
}

NodePtr ContinueNode::Clone(const std::vector<std::string>&, const std::vector<bpType>&) const {
  // The target is looked up from the enclosing statements in TypeCheck(), so checking the copy in
  // its new place gives it the loop that surrounds it there.
  return CopyOf<ContinueNode>(*this);
}
