// Expression nodes: member and index access, calls, assignment, conditionals, creation,
// collections, ranges and closures.
#pragma once

#include "script/ast/node.h"

#include <cstdint>
#include <string>
#include <vector>

class ClassDef;
class FunctionDef;

class IndexNode : public INode {
public:
  IndexNode() : INode(kIndexNode, false) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  bool CheckAssignable(VariablesStack& context, bool quiet) override;
  const bpType* GetType() const override;
  /// None for a static access (the object is a type).
  INode* GetInstanceNode() const override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;

  uint8_t isMemberAccess = 0;  ///< 1 for a.name and a?.name, 0 for a[i]
  NodePtr object;
  NodePtr selector;  ///< a StringNode with the member name, or the index expression
  bpType valueType;
  INode* resolved = nullptr;
  INode* getter = nullptr;
  uint8_t wantRef = 0;
  uint8_t writeBack = 0;
  std::vector<bpType> templateArgs;
  uint8_t optionalChain = 0;
  uint8_t refWritten = 0;
  NodePtr lowered;  ///< the closure standing for a method used as a value
};

class FunctionCallNode : public INode {
public:
  FunctionCallNode() : INode(kFunctionCallNode, true) {}
  ~FunctionCallNode() override;
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;

  NodePtr writtenCallee;  ///< kept only to be freed with the call
  NodePtr callee;
  NodeList arguments;
  bpType functionType;
  NodePtr constructorCall;  ///< a NewNode listing this call's own arguments
  uint8_t suspendArgumentAdded = 0;

private:
  /// T(arguments): a struct or basic value made from the arguments.
  bool CheckConstructorForm(VariablesStack& context);
  /// The checked callee's function type against the arguments.
  bool CheckCallArguments(VariablesStack& context);
};

/// A set of functions of one name; frees the ones still listed.
class OverloadNode : public INode {
public:
  OverloadNode() : INode(kOverloadNode, false) {}
  OX_NODE_RECORD
  /// The exact match for the innermost call being checked.
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override { return &type; }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;

  /// The first member whose parameters are the arguments' types (an int literal passes for a
  /// float); no conversions, no ranking.
  static FunctionDef* FindExactMatch(const OverloadNode& set, const NodeList& arguments);
  /// The first constructor whose parameters accept the arguments, derived classes included.
  static FunctionDef* MatchConstructor(const OverloadNode& set, const NodeList& arguments);
  static FunctionDef* FindByType(const OverloadNode& set, const bpType& type);
  /// The first member whose type matches by SameSignatureIgnoringThis.
  static FunctionDef* FindOverride(const OverloadNode& set, const bpType& type);
  /// The overload for a call (the object first for a call through an object): derived classes
  /// pass, then generic members whose closure parameters fit the anonymous functions given.
  static FunctionDef* FindForCall(const OverloadNode& set, const NodeList& arguments);

  NodeList overloads;
  FunctionDef* chosen = nullptr;
  bpType type;
};

class AssignNode : public INode {
public:
  AssignNode() : INode(kAssignNode, true) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  NodePtr value;
  NodePtr target;
  INode* assignMethod = nullptr;
};

class TernaryNode : public INode {
public:
  TernaryNode() : INode(kTernaryNode, false) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  bool CheckAssignable(VariablesStack& context, bool quiet) override;
  const bpType* GetType() const override;
  NodePtr whenTrue;
  NodePtr whenFalse;
  NodePtr condition;
};

/// value ?? fallback
class OptNode : public INode {
public:
  OptNode() : INode(kOptNode, false) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  const bpType* GetType() const override;
  NodePtr value;
  NodePtr fallback;
  INode* eqMethod = nullptr;
};

/// One `name = value` entry of an object initialiser.
struct NewInitializer {
  std::string name;
  NodePtr value;
};

class NewNode : public INode {
public:
  NewNode() : INode(kNewNode, false) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override { return &type; }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  bpType type;
  NodeList arguments;
  std::vector<NewInitializer> initializers;
};

/// new T(arguments) { members }: an anonymous class and its construction.
class NewClassNode : public INode {
public:
  NewClassNode() : INode(kNewClassNode, false) {}
  ~NewClassNode() override;
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override { return &type; }
  /// A copy of the class under a name of its own, and of the arguments.
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  bpType type;  ///< empty until the check; from then on a table owns the class
  NodePtr classDef;
  NodeList arguments;
};

class ArrayConstructor : public INode {
public:
  ArrayConstructor() : INode(kArrayConstructorNode, false) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  const bpType* GetType() const override { return &arrayType; }
  NodeList elements;
  bpType elementType;
  bpType arrayType;
};

class MapConstructor : public INode {
public:
  MapConstructor() : INode(kMapConstructorNode, false) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  const bpType* GetType() const override { return &mapType; }
  NodeList keys;
  NodeList values;  ///< as long as keys
  bpType keyType;
  bpType valueType;
  bpType mapType;
};

class RangeNode : public INode {
public:
  RangeNode() : INode(kRangeNode, false) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  const bpType* GetType() const override { return &rangeType; }
  int32_t operatorKind = 0;  ///< 0 "...", 1 "..<", 2 "..>"
  NodePtr to;
  NodePtr from;
  bpType rangeType;
};

class FunctionNode;

class bpCapture : public INode {
public:
  bpCapture() : INode(kCaptureNode, false) {}
  OX_NODE_RECORD
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  /// Binds the name to the innermost visible parameter or typed local; false with a report.
  static bool Resolve(bpCapture& capture, VariablesStack& context, FunctionNode& closure, int32_t index);
  /// The capture as a parameter of the scope being checked.
  static void Declare(const bpCapture& capture, VariablesStack& context);
  bpType type;
  std::string name;
  INode* definition = nullptr;
  uint8_t isQualified = 0;  ///< written with more than one token
  int32_t sourceIndex = -1;
  int32_t index = -1;
  int32_t referenceMode = 0;  ///< 0 plain, 1 unowned, 2 weak
};

/// A closure.
class FunctionNode : public INode {
public:
  FunctionNode() : INode(kFunctionNode, false) {}
  OX_NODE_RECORD
  /// Types the parameters, and lowers a closure into its scope class.
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override { return &type; }
  /// The closure as written (its body taken from the scope class once lowered).
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  void AdoptReturnType(const bpType* returned, VariablesStack& context, const INode* node);
  /// Generated with the class on top of the run's class stack.
  static void RegisterWithClass(VariablesStack& context, FunctionNode& closure);
  /// The body as written, also once the closure is lowered; none when the scope class lacks it.
  const INode* WrittenBody() const;
  uint8_t isFunctionPointer = 0;
  FunctionNode* staticFunction = nullptr;  ///< owned by the scope class's "Call"
  NodePtr objectCreation;
  ClassDef* scopeClass = nullptr;  ///< belongs to the run's local classes
  uint8_t isMethodReference = 0;
  uint8_t returnTypeKnown = 0;
  bpType returnType;
  bpType type;
  NodePtr body;  ///< none once lowered
  NodeList parameters;
  NodeList captures;
};
