// Diagnostics, scopes and the expected-type and enclosing-statement stacks of a check run.
#include "script/ast/variables_stack.h"

#include "script/ast/node.h"
#include "script/ast/type_checks.h"
#include "script/ast/variable_nodes.h"

// Holds the working state of one check run: it collects diagnostics, resolves names through nested
// scopes and tracks which type an expression is expected to have. Locals, parameters and boundary
// flags sit in three parallel stacks that OpenScope and CloseScope grow and shrink together, so
// one index means the same scope in each. Declarations go to the innermost scope and FindInScopes
// searches outwards from there. On destruction the undo actions run last to first, so a later
// registration is taken back before the one it may build on.
VariablesStack::~VariablesStack() {
  for (size_t i = undoOnEnd.size(); i-- > 0;) undoOnEnd[i]();
}

void VariablesStack::AddError(const std::string& message, const INode* node) {
  SourceRange range{0, 0};
  if (node) range = node->range;
  // Severity 1 marks an error and 0 a warning; LoadActionParts refuses to compile once an entry
  // has 1.
  errors.push_back(CompileError{message, 1, range});
}

void VariablesStack::AddWarning(const std::string& message, const INode& node) {
  errors.push_back(CompileError{message, 0, node.range});
}

namespace {

/// A pooled table emptied, or a new one.
template <class Table>
std::unique_ptr<Table> TakeTable(std::vector<std::unique_ptr<Table>>& pool) {
  if (pool.empty()) return std::make_unique<Table>();
  std::unique_ptr<Table> table = std::move(pool.back());
  pool.pop_back();
  // Cleared on reuse rather than on closing, so a pooled table still holds its old names until
  // here.
  table->Clear();
  return table;
}

}  // namespace

void VariablesStack::OpenScope(bool boundary) {
  localScopes.push_back(TakeTable(freeLocalScopes_));
  parameterScopes.push_back(TakeTable(freeParameterScopes_));
  functionBoundaries.push_back(boundary);
}

void VariablesStack::CloseScope() {
  // An unmatched close is ignored.
  if (localScopes.empty()) return;
  if (poolScopeTables) {
    freeLocalScopes_.push_back(std::move(localScopes.back()));
    freeParameterScopes_.push_back(std::move(parameterScopes.back()));
  }
  localScopes.pop_back();
  parameterScopes.pop_back();
  functionBoundaries.pop_back();
}

void VariablesStack::DeclareLocal(VarDefNode& node, const std::string& name) {
  // Outside every scope there is nothing to declare into.
  if (localScopes.empty()) return;
  // A parameter of the name may stand beside it: the walk finds the parameter first.
  if (localScopes.back()->Find(name)) {
    AddError("already defined", &node);
    return;
  }
  // Reached just for a new name, so an earlier declaration is not overwritten.
  localScopes.back()->FindOrInsert(name) = &node;
}

void VariablesStack::DeclareParameter(const INode& declaring, const bpType& type, int32_t index,
                                      const std::string& name) {
  if (parameterScopes.empty()) return;
  if (parameterScopes.back()->Find(name)) {
    AddError(FormatNameMessage("%s already defined", name), &declaring);
    return;
  }
  parameterScopes.back()->FindOrInsert(name) = ScopeEntry{type, nullptr, index};
}

ScopeEntry* VariablesStack::DeclareBinding(INode* node, const bpType& type, const std::string& name) {
  if (parameterScopes.empty() || parameterScopes.back()->Find(name)) return nullptr;
  ScopeEntry& entry = parameterScopes.back()->FindOrInsert(name);
  // Index 0 is a filler here; the node identifies a binding, while DeclareParameter stores no node
  // and a real index.
  entry = ScopeEntry{type, node, 0};
  return &entry;
}

void VariablesStack::RemoveName(const std::string& name) {
  if (!parameterScopes.empty()) parameterScopes.back()->Remove(name);
}

ScopeHit VariablesStack::FindInScopes(const std::string& name) const {
  for (size_t i = localScopes.size(); i-- > 0;) {
    if (ScopeEntry* entry = parameterScopes[i]->Find(name)) return ScopeHit{nullptr, entry};
    if (VarDefNode** local = localScopes[i]->Find(name)) return ScopeHit{*local, nullptr};
    // Tested after both lookups, so the boundary scope itself is still searched. With scopes 0, 1
    // (boundary) and 2, the walk visits 2, then 1, and never 0.
    if (functionBoundaries[i]) break;
  }
  return ScopeHit{};
}

void VariablesStack::PushExpectedType(const bpType* type) {
  expectedTypes.push_back(type);
  // Mirrors the top of the stack. Pushing null is meaningful: it hides the outer expectation until
  // the matching pop.
  expectedType = type;
}

void VariablesStack::PopExpectedType() {
  if (!expectedTypes.empty()) expectedTypes.pop_back();
  expectedType = expectedTypes.empty() ? nullptr : expectedTypes.back();
}

INode* VariablesStack::InnermostStatement(int32_t kind) const {
  for (size_t i = enclosingStatements.size(); i-- > 0;)
    if (enclosingStatements[i] && enclosingStatements[i]->kind == kind) return enclosingStatements[i];
  return nullptr;
}
