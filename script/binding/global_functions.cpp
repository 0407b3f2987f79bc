// The functions that belong to no class: scripts reach them as static functions of "Array".
#include "script/binding/global_functions.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"
#include "script/binding/api_natives.h"
#include "script/binding/handle_natives.h"
#include "script/binding/registration_parts.h"
#include "script/runtime/arrays.h"

#include <algorithm>

namespace {

// KeepRegistered holds the node, while the list only borrows its address. That is why the teardown
// empties the list before it clears the registered nodes.
void Add(const char* name, void* entry, const bpType& result, std::initializer_list<bpType> parameters) {
  FunctionDef& function = KeepRegistered(MakeNative(name, entry, result, parameters));
  function.isStatic = 1;
  function.ownerClass = &ArrayExtensionClass();
  GlobalFunctionList().push_back(&function);
}

// Compares addresses, not names, so a library member of "Array" that is also called Copy does not
// count as one of these.
bool IsGlobalFunction(const INode* node) {
  const auto& list = GlobalFunctionList();
  return std::find(list.begin(), list.end(), node) != list.end();
}

}  // namespace

std::vector<FunctionDef*>& GlobalFunctionList() {
  static std::vector<FunctionDef*> functions;
  return functions;
}

void RegisterGlobalFunctions() {
  const bpType array = ClassTypeNamed("Array");
  Add("Clear", Routine(&ArrayClear), VoidType, {array, IntType, IntType});
  Add("Copy", Routine(&ArrayCopy), VoidType, {array, IntType, array, IntType, IntType});
  Add("GetHashCode", Routine(&TextHashCode), IntType, {StringType});
  Add("GetHashCode", Routine(&IntHashCode), IntType, {IntType});
  Add("GetHashCode", Routine(&FloatHashCode), IntType, {FloatType});
  Add("GetHashCode", Routine(&DoubleHashCode), IntType, {DoubleType});
  Add("GetHashCode", Routine(&LongHashCode), IntType, {LongType});
  // Objects share the routine for long, so the hash comes from the reference and not from the
  // object's contents.
  Add("GetHashCode", Routine(&LongHashCode), IntType, {bpType::Named(kClassKind, kObjectName)});
}

void DeclareGlobalFunctions(VariablesStack& context) {
  ClassDef& array = ArrayExtensionClass();
  for (FunctionDef* function : GlobalFunctionList()) {
    // The types were given by name only, so they are resolved before the function is entered
    // beside others of its name.
    function->ResolveSignature(context);
    DeclareMethod(array, *function, context, array.members);
  }
}

// Undoes the declaration in two passes: first whole overload sets, such as the one for
// GetHashCode, then names that lead straight to a single function. One global function in a set is
// enough for the whole set to go, so members added later by others must be out already.
void ReleaseGlobalFunctions() {
  ClassDef& array = ArrayExtensionClass();
  for (auto set = array.overloadSets.begin(); set != array.overloadSets.end();) {
    NodeList& overloads = static_cast<OverloadNode&>(**set).overloads;
    const bool ours = std::any_of(overloads.begin(), overloads.end(),
                                  [](const NodePtr& member) { return IsGlobalFunction(member.get()); });
    if (!ours) {
      ++set;
      continue;
    }
    // The set's pointers would delete the functions when the set is erased, although the
    // registration still holds them.
    for (NodePtr& member : overloads) static_cast<void>(member.release());  // borrowed
    for (const char* name : {"Clear", "Copy", "GetHashCode"})
      if (auto* entry = array.members.Find(name); entry && entry->value == set->get()) array.members.Erase(name);
    // The name entries are erased first, while the set's address is still there to compare with;
    // erase then yields the next set, so the loop does not advance itself.
    set = array.overloadSets.erase(set);
  }
  for (const FunctionDef* function : GlobalFunctionList())
    if (auto* entry = array.members.Find(function->name); entry && entry->value == function)
      array.members.Erase(function->name);
  // Emptied last, because both passes read the list to recognise the functions.
  GlobalFunctionList().clear();
}
