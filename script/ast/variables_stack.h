// The state of one check run: diagnostics, the scopes of names, the expected types and the
// statements that return, break and continue leave.
#pragma once

#include "base/hashmap.h"
#include "script/ast/indexed_table.h"
#include "script/ast/node.h"
#include "script/ast/scope_table.h"
#include "script/ast/source_range.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ClassDef;
class EnumDef;
class VarDefNode;

/// What the scope walk found for a name: a local variable or a parameter-table entry.
struct ScopeHit {
  VarDefNode* local = nullptr;
  ScopeEntry* entry = nullptr;
  explicit operator bool() const { return local || entry; }
};

class VariablesStack {
public:
  VariablesStack() = default;
  /// Takes out of the global tables what this run put there, newest first.
  ~VariablesStack();
  VariablesStack(const VariablesStack&) = delete;
  VariablesStack& operator=(const VariablesStack&) = delete;

  /// An error at the node's range, or at 0/0 without a node.
  void AddError(const std::string& message, const INode* node);
  /// A warning at the node's range.
  void AddWarning(const std::string& message, const INode& node);

  /// boundary: the scope of a function or closure, past which the scope walk does not look.
  void OpenScope(bool boundary);
  void CloseScope();
  size_t ScopeDepth() const { return localScopes.size(); }
  /// Reports "already defined" when the innermost scope has the name as a local or a
  /// parameter; the first declaration stays in force.
  void DeclareLocal(VarDefNode& node, const std::string& name);
  /// Reports "<name> already defined" for a repeated parameter; the first stays.
  void DeclareParameter(const INode& declaring, const bpType& type, int32_t index, const std::string& name);
  /// None, without a report, when the name is already bound in the innermost scope.
  ScopeEntry* DeclareBinding(INode* node, const bpType& type, const std::string& name);
  void RemoveName(const std::string& name);
  /// Innermost scope outwards, parameters before locals, ending after a boundary scope.
  ScopeHit FindInScopes(const std::string& name) const;

  void PushExpectedType(const bpType* type);
  void PopExpectedType();

  /// The innermost enclosing statement of the kind, or none.
  INode* InnermostStatement(int32_t kind) const;

  std::vector<CompileError> errors;  ///< in report order
  std::vector<std::unique_ptr<LocalScopeTable>> localScopes;
  std::vector<std::unique_ptr<ParameterScopeTable>> parameterScopes;
  std::vector<bool> functionBoundaries;
  std::vector<const bpType*> expectedTypes;  ///< entries may be none
  const bpType* expectedType = nullptr;
  std::vector<INode*> enclosingStatements;  ///< innermost last
  std::vector<NodeList*> callArguments;  ///< the argument lists of the calls being resolved
  std::vector<ClassDef*> classStack;
  TIndexedNameTable<ClassDef*> localClasses{128};
  TStringHashMap<std::string, EnumDef*> localEnums{128};
  int32_t checkingBodies = 0;
  /// Numbers the names the run makes (backing fields), so each is its own.
  uint32_t madeNames = 0;
  int32_t instantiationDepth = 0;  ///< generic instances being prepared, one inside the other
  /// Classes made for this run alone: instances of its generics and classes over its classes.
  NodeList runClasses;
  /// Instances made before the run checked bodies (or while one was resolved): checked once it
  /// does, so that none is compiled unchecked.
  std::vector<ClassDef*> madeUnchecked;
  /// The methods the run's extensions entered into classes it does not own.
  std::vector<const INode*> enteredMembers;
  /// What the run entered into global tables, undone when the run ends.
  std::vector<std::function<void()>> undoOnEnd;
  /// Closed scopes keep their two tables for the next scope to open, instead of new ones.
  bool poolScopeTables = false;

private:
  std::vector<std::unique_ptr<LocalScopeTable>> freeLocalScopes_;
  std::vector<std::unique_ptr<ParameterScopeTable>> freeParameterScopes_;
};

/// Pushes an expected type for its lifetime, so every path of a check pops it.
class ExpectedTypeScope {
public:
  ExpectedTypeScope(VariablesStack& context, const bpType* type) : context_(context) {
    context_.PushExpectedType(type);
  }
  ~ExpectedTypeScope() { context_.PopExpectedType(); }
  ExpectedTypeScope(const ExpectedTypeScope&) = delete;
  ExpectedTypeScope& operator=(const ExpectedTypeScope&) = delete;

private:
  VariablesStack& context_;
};
