// Class, struct and interface definitions with their members, tables and run-time data.
#pragma once

#include "base/hashmap.h"
#include "script/ast/node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FunctionDef;
struct ClassInfo;
struct ClassHeader;
struct ClassHierarchy;

class ClassDef : public INode {
public:
  ClassDef() : INode(kClassDefNode, false) {}
  ~ClassDef() override;
  OX_NODE_RECORD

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
  uint8_t generated = 0;
  uint8_t linked = 0;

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
  TStringHashMap<std::string, INode*> members{128};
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

  // Engine registration data.
  std::function<void*(ClassDef&, VariablesStack&)> nativeTableProvider;
  void* cleanUpFn = nullptr;
  void* cloneFn = nullptr;
  void* assignFn = nullptr;
  uint8_t isArray = 0;
  bpType elementType;
  int32_t elementSize = 0;
};

/// The native class whose members every array type gains ("Array").
ClassDef& ArrayExtensionClass();
