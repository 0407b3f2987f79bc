// Definition nodes: parameters, functions, fields, properties, interface methods, enums and
// extensions. Classes are in class_def.h.
#pragma once

#include "script/ast/node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ClassDef;
class ReturnNode;
struct StateMachine;

class bpParam : public INode {
public:
  bpParam() : INode(kParamNode, false) {}
  OX_NODE_RECORD
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  bpType type;  ///< its ref flag marks a ref parameter
  std::string name;
};

/// One entry of a constructor's initialiser list: name(arguments).
struct FunctionInitializer {
  std::string name;
  NodeList arguments;
};

enum FunctionKind : int32_t {
  kNativeMethodFunction = -2,
  kOrdinaryFunction = -1,
  kConstructorFunction = 0,
  kDestructorFunction = 1,
  kStaticConstructorFunction = 2,
  kStaticDestructorFunction = 3,
  kGeneratedFunction = 4
};

class FunctionDef : public INode {
public:
  FunctionDef() : INode(kFunctionDefNode, false) {}
  OX_NODE_RECORD
  /// Always true: what the check finds goes to the run's errors.
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override { return &functionType; }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  /// The text as a member of the named class: constructors and destructors by the class's
  /// name, methods without their receiver. An empty name prints as ToString does.
  std::string MemberText(const std::string& className, int indentation) const;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  /// Builds the function type and the implicit "this" of constructors and destructors.
  void ResolveSignature(VariablesStack& context);
  bool CheckReturnValue(const bpType* valueType, VariablesStack& context, ReturnNode& node);
  bool IsStored() const override { return !isInstance; }

  int32_t vtableSlot = -1;
  NodePtr thisLocal;  ///< a constructor's "this"
  int32_t functionKind = kOrdinaryFunction;
  void* nativeEntry = nullptr;
  uint8_t isVirtual = 1;  ///< always overwritten by the record or the front end
  uint8_t isOverride = 0;
  uint8_t isStatic = 0;
  uint8_t checked = 0;
  std::string name;
  NodeList parameters;  ///< bpParam nodes
  std::vector<FunctionInitializer> initializers;
  std::vector<std::string> templateParameters;
  NodePtr body;
  NodePtr sourceBody;  ///< the body as written, kept when a coroutine was lowered
  bpType returnType;
  bpType functionType;
  ClassDef* ownerClass = nullptr;
  StateMachine* stateMachine = nullptr;
  uint8_t isCoroutine = 0;
  ClassDef* referenceScopeClass = nullptr;
  uint8_t isInstance = 0;  ///< a generic method's instance, made by a use; never stored
  /// An instance's name with its template arguments and types: instances that differ only in
  /// their template arguments share name and parameters.
  std::string instanceName;
};

/// A field: storage of a class or struct, instance or static.
class VariableDef : public INode {
public:
  VariableDef() : INode(kVariableDefNode, false) {}
  OX_NODE_RECORD
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  bool IsStored() const override { return !isGenerated; }
  /// None for a "var" field not yet inferred.
  const bpType* GetType() const override { return type.get(); }

  ClassDef* owner = nullptr;
  std::unique_ptr<bpType> type;  ///< none for "var" until inferred
  std::string name;
  NodePtr initializer;
  uint8_t isStatic = 0;
  uint8_t inImplicitConstructor = 0;  ///< declared outlet
  int32_t offset = 0;
  void* staticAddress = nullptr;
  uint8_t isGenerated = 0;  ///< an auto-property's backing field; never stored
  int32_t referenceMode = 0;
};

/// A property.
class FieldDef : public INode {
public:
  FieldDef() : INode(kFieldDefNode, false) {}
  OX_NODE_RECORD
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  const bpType* GetType() const override { return &type; }
  /// The accessors' checks; false for a property without getter.
  bool TypeCheck(VariablesStack& context) override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  /// Backing field and accessors of an auto-property, the accessors' names and signatures;
  /// with the owner class on top of the run's class stack.
  static void GenerateAccessors(FieldDef& property, VariablesStack& context);
  FunctionDef* Getter() const;
  FunctionDef* Setter() const;

  ClassDef* owner = nullptr;
  uint8_t hasThis = 0;
  bpType type;
  std::string name;
  NodePtr getter;
  NodePtr setter;
  NodePtr defaultValue;  ///< auto-properties only
  void* nativeGetter = nullptr;
  void* nativeSetter = nullptr;
  uint8_t isVirtual = 0;
  uint8_t isOverride = 0;
  uint8_t isStatic = 0;
  uint8_t isAutoProperty = 0;
  uint8_t isReadOnly = 0;
  int32_t boundArgument = -1;
  int32_t vtableSlot = -1;
  int32_t nativeProperty = 0;  ///< the engine's number for a native property
};

class IFunctionDef : public INode {
public:
  IFunctionDef() : INode(kIFunctionDefNode, false) {}
  OX_NODE_RECORD
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  const bpType* GetType() const override { return &functionType; }
  /// The function type: the parameters, "this" first, then the return type.
  void ResolveType(VariablesStack& context);
  std::string name;
  NodeList parameters;
  bpType returnType;
  bpType functionType;
  int32_t slot = -1;
};

struct EnumEntry {
  std::string name;
  int32_t value = 0;
  NodePtr node;  ///< an IntNode of the value, standing for the constant in expressions
};

class EnumDef : public INode {
public:
  EnumDef() : INode(kEnumDefNode, false) {}
  OX_NODE_RECORD
  uint16_t nameId = 0;
  std::vector<EnumEntry> entries;
};

class ExtensionDef : public INode {
public:
  ExtensionDef() : INode(kExtensionDefNode, false) {}
  OX_NODE_RECORD
  /// Each method checked; always true.
  bool TypeCheck(VariablesStack& context) override;
  /// Enters the static methods into the extended type's member table.
  void DeclareMembers(VariablesStack& context);
  std::string targetName;  ///< the extended type as written
  NodeList methods;
  SourceRange declarationRange;  ///< the whole declaration; the node's own range stays empty
};
