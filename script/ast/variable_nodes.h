// Local variables, temporaries, name references, and the type tests that bind a variable.
#pragma once

#include "base/hashmap.h"
#include "script/ast/node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ClassDef;
class EnumDef;
class VarNode;
struct BoxInfo;

class VarDefNode : public INode {
public:
  VarDefNode() : VarDefNode(kVarDefNode) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override { return type.get(); }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;

  std::unique_ptr<bpType> type;  ///< none (or void) for "var" until the check infers it
  std::string name;
  NodePtr initializer;
  int32_t localIndex = 0;     ///< frame slot, set by code generation
  int32_t referenceMode = 0;  ///< 0 plain, 1 unowned, 2 weak
  std::vector<VarNode*> uses;  ///< not owned

protected:
  /// For the type tests, which reuse these fields.
  explicit VarDefNode(int32_t nodeKind) : INode(nodeKind, true) {}
};

/// `operand is T [name]`: the type is T, the initializer the operand.
class IsNode : public VarDefNode {
public:
  IsNode() : VarDefNode(kIsNode) {}
  OX_NODE_RECORD
  // A type test shares the fields and the printing of a declaration, not its check or copy.
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  uint8_t boxed = 0;
  BoxInfo* boxInfo = nullptr;
};

/// `operand as T [name]`.
class AsNode : public VarDefNode {
public:
  AsNode() : VarDefNode(kAsNode) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  uint8_t boxing = 0;
  uint8_t unboxing = 0;
  BoxInfo* boxInfo = nullptr;
};

/// A compiler-made temporary; stored as an empty record.
class LocalNode : public INode {
public:
  LocalNode() : INode(kLocalNode, false) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override { return &type; }
  int32_t localIndex = -1;
  bpType type;
};

class VarNode : public INode {
public:
  VarNode() : INode(kVarNode, false) {}
  /// Leaves the variable-use index, so that no hover text reads a freed node.
  ~VarNode() override;
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override;
  bool CheckAssignable(VariablesStack& context, bool quiet) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int) const override { return name; }

  uint8_t noMemberLookup = 0;
  std::string name;
  VarDefNode* localVariable = nullptr;
  bpType type;
  ClassDef* typeClass = nullptr;
  EnumDef* enumDef = nullptr;
  INode* bindingNode = nullptr;
  uintptr_t globalAddress = 0;
  int32_t parameterIndex = 0;
  uint8_t refRequested = 0;
  uint8_t dereferences = 0;
  NodePtr member;  ///< the member access that stands for the name
  uint8_t isCallee = 0;
  uint8_t writtenRef = 0;  ///< written as an explicit ref argument
  uint8_t suspends = 0;
  /// The name stands for its member access from now on (a coroutine's field of the receiver).
  uint8_t keepsMember = 0;
};

/// The name checked at each source token, for the editor's hover texts. Names without a
/// position (read from a stream) are not entered; a freed name leaves it.
TIntKeyMap<VarNode*>& VariableUseIndex();
