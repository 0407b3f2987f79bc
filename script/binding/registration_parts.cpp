// The shared makers of the registration's classes and members.
#include "script/binding/registration_parts.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/type_names.h"
#include "script/binding/binding_tables.h"
#include "script/builtins/native_registration.h"

#include <map>
#include <set>

namespace {

// Makes native classes and their members, and keeps side records on them: table ids, list marks
// and the QelField pairs. The records are keyed by a definition's address, which stays valid
// because KeepRegistered holds the definitions for the run. ResetRegistrationParts empties the
// records and drops the game handle, but leaves the registered nodes and the library table as they
// are.
std::map<const ClassDef*, int32_t>& TableIds() {
  static std::map<const ClassDef*, int32_t> ids;
  return ids;
}

std::set<const ClassDef*>& ListClasses() {
  static std::set<const ClassDef*> classes;
  return classes;
}

}  // namespace

NodeList& RegisteredNodes() {
  static NodeList nodes;
  return nodes;
}

ClassDef& NewLibraryClass(const std::string& name) {
  ClassDef& made = KeepRegistered(ClassDefNative());
  made.nameId = InternTypeName(name);
  made.constructors = MakeNode<OverloadNode>();
  // A second class of the same name takes over this entry, while the earlier one stays in
  // RegisteredNodes, so pointers to it still hold.
  LibraryClasses()[name] = &made;
  return made;
}

bpType ClassTypeNamed(const std::string& name) {
  return bpType::Named(kClassKind, static_cast<uint16_t>(InternTypeName(name)));
}

// The receiver is not added here: callers must list it as the first parameter, as Eq does with
// {operand, operand}.
FunctionDef& AddReceiverMethod(ClassDef& owner, const std::string& name, void* entry, const bpType& result,
                               std::initializer_list<bpType> parameters) {
  Owned<FunctionDef> method = MakeNative(name, entry, result, parameters);
  method->functionKind = kNativeMethodFunction;
  method->functionType.kind = kMemFuncPtrKind;
  method->ownerClass = &owner;
  method->isVirtual = 0;
  // Taken before the move, which leaves the local owner empty; the reference then lives as long as
  // the class keeps the method.
  FunctionDef& kept = *method;
  owner.methods.push_back(std::move(method));
  return kept;
}

// Unlike AddReceiverMethod, this keeps the function kind and type MakeNative chose, and the
// parameters are just those of the call.
FunctionDef& AddStaticFunction(ClassDef& owner, const std::string& name, void* entry, const bpType& result,
                               std::initializer_list<bpType> parameters) {
  Owned<FunctionDef> function = MakeNative(name, entry, result, parameters);
  function->isStatic = 1;
  function->isVirtual = 0;
  function->ownerClass = &owner;
  FunctionDef& kept = *function;
  owner.methods.push_back(std::move(function));
  return kept;
}

void AddReadOnlyProperty(ClassDef& owner, const std::string& name, const bpType& type, void* getter) {
  Owned<FieldDef> property = MakeNativeProperty(name, type, getter, nullptr, 1);
  property->owner = &owner;
  owner.properties.push_back(std::move(property));
}

void SetNativeDestructor(ClassDef& owner, void* entry) { SetObjectDestructor(owner, entry); }

int32_t ClassTableId(const ClassDef& definition) {
  auto found = TableIds().find(&definition);
  // The default cannot be -1, since that id stands for the game.
  return found == TableIds().end() ? -2 : found->second;
}

void SetClassTableId(const ClassDef& definition, int32_t tableId) { TableIds()[&definition] = tableId; }

bool IsListClass(const ClassDef& definition) { return ListClasses().count(&definition) != 0; }

void MarkListClass(const ClassDef& definition) { ListClasses().insert(&definition); }

std::vector<std::pair<int32_t, int32_t>>& QelFieldPairs() {
  static std::vector<std::pair<int32_t, int32_t>> pairs;
  return pairs;
}

void ResetRegistrationParts() {
  ReleaseGameSymbol();
  TableIds().clear();
  ListClasses().clear();
  QelFieldPairs().clear();
}
