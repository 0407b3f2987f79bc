// Class, struct and interface definitions with their members, tables and run-time data.
#pragma once

#include "script/ast/indexed_table.h"
#include "script/ast/node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FunctionDef;
class OverloadNode;
struct ClassInfo;
struct ClassHeader;
struct ClassHierarchy;

/// Base chains longer than this are not walked (a cycle is cut where it closes).
inline constexpr int32_t kMaxBaseDepth = 1000;

class ClassDef : public INode {
public:
  ClassDef() : INode(kClassDefNode, false) {}
  /// A class without a first token has no source text and is native.
  explicit ClassDef(const SourceRange& where);
  ~ClassDef() override;
  OX_NODE_RECORD
  /// Members, layout and the checks of the class's functions; always true.
  bool TypeCheck(VariablesStack& context) override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  /// Fields, properties, constructors, destructor, static constructor, methods and interface
  /// methods: the members ToString prints, in its order.
  void ForEachPrintedMember(const std::function<void(const INode&)>& callable) const;
  /// One member's text as ToString prints it at the indentation (margin included).
  std::string MemberText(const INode& member, int indentation) const;

  /// Base class, interfaces, implicit members and the member table; once.
  void Resolve(VariablesStack& context);
  /// Field types and initialisers; "var" fields take the initialiser's type; once.
  void CheckFieldInitializers(VariablesStack& context);
  /// Enters the members of the base chain, root first, then this class's, into the table.
  void DeclareMembers(VariablesStack& context, TIndexedNameTable<INode*>& table);
  /// The size of an object (or struct value) from the base chain and the field types.
  int32_t ComputeSize(bool withInterfaces) const;
  const std::string& Name() const;

  /// The native table binding (with a provider), then the member table.
  void PrepareMembers(VariablesStack& context);
  /// Virtual slots of the methods and properties, numbered after the base's.
  void NumberVirtualSlots();
  /// Override checks of one checked method against the base's member of its name.
  void CheckOverride(FunctionDef& method, VariablesStack& context);
  /// Fills the interface tables from the member table.
  void BindInterfaces(VariablesStack& context);
  /// The slot list: the base's first, the destructor at 0, then this class's additions.
  void BuildVirtualTable(std::vector<FunctionDef*>& list) const;
  /// ClassInfo and an empty hierarchy at resolution; a native class's main table too.
  void MakeResolvedRecords();
  /// The headers and hierarchy entries; once, not for structs.
  void BuildRuntimeRecords();
  /// The virtual-table arrays with the headers in their reserved entries, code entries empty
  /// until the link step writes them.
  void AllocateVirtualTables();
  /// Checks a creation of this class: array size, constructor choice, member initialisers.
  void ResolveConstruction(VariablesStack& context, NodeList& arguments, std::vector<struct NewInitializer>& initializers,
                           INode& node);

  // Identity and declaration flags.
  int32_t nameId = 0;  ///< a type-name id; -1 for a declaration without a name
  uint8_t isSealed = 0;
  uint8_t isNative = 0;
  uint8_t isInterface = 0;
  uint8_t isStruct = 0;
  uint8_t pobjectBase = 0;
  uint8_t hasDestructorSlots = 0;
  // Guards: each operation runs once.
  uint8_t resolved = 0;
  uint8_t fieldsChecked = 0;
  uint8_t typeChecked = 0;

  // Declared members, owned.
  std::vector<std::string> baseNames;
  std::vector<std::string> templateParams;
  NodeList interfaceMethods;
  NodeList properties;
  NodeList fields;
  NodeList methods;
  NodePtr constructors;  ///< an OverloadNode
  NodePtr destructor;
  NodePtr staticConstructor;
  NodePtr staticDestructor;

  // Derived and bookkeeping data.
  TIndexedNameTable<INode*> members{128};
  /// Sets made by member declaration; they borrow their members, which the class frees.
  NodeList overloadSets;
  std::vector<INode*> closures;  ///< not owned
  std::vector<std::unique_ptr<uint8_t[]>> ownedBlocks;
  ClassDef* baseClass = nullptr;
  std::vector<ClassDef*> interfaces;
  int32_t slotCount = 0;
  std::vector<FunctionDef*> virtualFunctions;
  std::vector<std::vector<FunctionDef*>> interfaceTables;
  std::vector<int32_t> interfaceOffsets;
  std::vector<void**> vtables;
  ClassInfo* classInfo = nullptr;
  ClassHierarchy* hierarchy = nullptr;
  std::vector<ClassHeader*> classHeaders;
  int32_t instanceSize = 0;
  int32_t staticSize = 0;
  std::unique_ptr<uint8_t[]> staticData;
  int32_t structSize = 0;
  /// A script struct whose default value is all zero bytes: every field a number, enum, range,
  /// string, reference or such a struct, none with an initialiser, and no constructor code for
  /// the default value. Set by the class check.
  uint8_t zeroMade = 0;
  /// Zero-made, and copied and released as bytes: no string or reference in it, and the
  /// generated copy. Set by the class check.
  uint8_t plainBytes = 0;

  // Engine registration data.
  std::function<void*(ClassDef&, VariablesStack&)> nativeTableProvider;
  void* cleanUpFn = nullptr;
  void* cloneFn = nullptr;
  void* assignFn = nullptr;
  uint8_t isArray = 0;
  bpType elementType;
  int32_t elementSize = 0;
};

/// A native class with no position.
Owned<ClassDef> ClassDefNative();

/// The native class whose members every array type gains ("Array").
ClassDef& ArrayExtensionClass();
/// Deletes it with its members; the next use makes it afresh.
void ForgetArrayExtensionClass();

/// The member of the class's table; array classes fall back to ArrayExtensionClass.
INode* FindMember(const ClassDef* definition, const std::string& name);
/// By identity, among the class's own interfaces.
bool ImplementsInterface(const ClassDef& definition, const ClassDef& interfaceClass);
/// Puts the function first in the set unless the set holds it.
void AddUnique(OverloadNode& set, FunctionDef& function);
/// Enters one method into a member table by the rules that class members and extension
/// methods share; a set made here belongs to the owner class.
void DeclareMethod(ClassDef& owner, FunctionDef& method, VariablesStack& context,
                   TIndexedNameTable<INode*>& table);
/// Bytes a field of the type occupies in the packed layout.
int32_t FieldSize(const bpType& type);
/// A struct type whose values are plain bytes (ClassDef::plainBytes).
bool IsPlainStruct(const bpType& type);
/// A struct type whose default value is zero bytes (ClassDef::zeroMade).
bool IsZeroMadeStruct(const bpType& type);
