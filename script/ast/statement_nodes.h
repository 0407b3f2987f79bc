// Statement nodes: blocks, return, break, continue, loops, branches and switch.
#pragma once

#include "script/ast/node.h"

#include <cstdint>
#include <string>
#include <vector>

class FunctionDef;
class IsNode;
class VariablesStack;
struct StateMachine;

/// Checks the node, when present, in a block scope of its own.
void CheckInBlockScope(VariablesStack& context, const NodePtr& node);
/// "{", the block's text one level in (and a blank line when asked), "}", each at the margin.
void AppendBlock(std::string& text, const NodePtr& block, int indentation, bool blankLine = false);

/// Pushes a statement that break, continue or return look for, for its lifetime.
class EnclosingStatement {
public:
  EnclosingStatement(VariablesStack& context, INode* statement);
  ~EnclosingStatement();
  EnclosingStatement(const EnclosingStatement&) = delete;
  EnclosingStatement& operator=(const EnclosingStatement&) = delete;

private:
  VariablesStack& context_;
};

/// Statements that end their own text instead of taking the block's ";\n".
bool PrintsOwnEnding(int32_t kind);

class BlockNode : public INode {
public:
  BlockNode() : INode(kBlockNode, true) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  bool AlwaysReturns() const override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void AppendText(std::string& text, int indentation) const;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  /// Moves the statements into the machine's states (nextState -1: the function's body, which
  /// keeps only the creation of the machine).
  void CreateStateMachine(FunctionDef& function, VariablesStack& context, StateMachine& machine, int32_t continueState,
                          int32_t breakState, bool insideLoop, int32_t nextState);
  NodeList statements;  ///< entries may be absent
};

class ReturnNode : public INode {
public:
  ReturnNode() : INode(kReturnNode, true) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  bool AlwaysReturns() const override { return true; }
  const bpType* GetType() const override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  /// A returned value's type against the innermost function or closure.
  static void CheckReturnType(VariablesStack& context, ReturnNode& node, const bpType* type);
  NodePtr value;
  uint8_t isYield = 0;
};

class BreakNode : public INode {
public:
  BreakNode() : INode(kBreakNode, true) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int) const override { return isYield ? "yield break" : "break"; }
  INode* target = nullptr;
  uint8_t isYield = 0;
};

class ContinueNode : public INode {
public:
  ContinueNode() : INode(kContinueNode, true) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int) const override { return "continue"; }
  INode* target = nullptr;
};

/// Labels and back-end slots of a loop, filled by code generation.
struct LoopCodeState {
  int32_t continueLabel = 0;
  int32_t breakLabel = 0;
  void* mirContinueLabel = nullptr;
  void* mirBreakLabel = nullptr;
};

class WhileNode : public INode {
public:
  WhileNode() : INode(kWhileNode, true) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  NodePtr condition;
  NodePtr body;
  uint8_t isDoWhile = 0;
  LoopCodeState code;
};

class BranchNode : public INode {
public:
  BranchNode() : INode(kBranchNode, true) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  bool AlwaysReturns() const override;
  NodePtr condition;
  NodePtr thenBlock;
  NodePtr elseBranch;  ///< a BlockNode or the BranchNode of an else-if
};

/// Decides a type test from the static types alone: true with the outcome when it is known.
bool FoldIsTest(const IsNode& test, bool& outcome);

class ForNode : public INode {
public:
  ForNode() : INode(kForNode, true) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  NodeList initializers;
  NodePtr condition;
  NodePtr increment;
  NodePtr body;
  LoopCodeState code;
};

class ForeachNode : public INode {
public:
  ForeachNode() : INode(kForeachNode, true) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  bpType elementType;
  std::string variable;
  NodePtr collection;
  INode* lenMember = nullptr;
  INode* indexMember = nullptr;
  INode* getEnumerator = nullptr;
  INode* moveNext = nullptr;
  NodePtr body;
};

class SwitchNode : public INode {
public:
  SwitchNode() : INode(kSwitchNode, true) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  NodePtr value;
  std::vector<NodeList> caseValues;  ///< per case, its values
  NodeList caseBlocks;               ///< per case, its block
  NodePtr defaultBlock;
  const bpType* valueType = nullptr;
  int32_t endLabel = -1;
  void* mirEndLabel = nullptr;
};
