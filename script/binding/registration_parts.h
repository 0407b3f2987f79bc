// What the steps of the engine-type registration share: the definitions they keep alive, the
// makers of classes and members, and the binding's records of table and list classes.
#pragma once

#include "script/ast/bp_type.h"
#include "script/ast/node.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class ClassDef;
class EnumDef;
class FunctionDef;
class TQuenvaline;

/// Everything registered stays alive for the run, replaced in its table or not.
NodeList& RegisteredNodes();
template <typename Node>
Node& KeepRegistered(Owned<Node> node) {
  Node& kept = *node;
  RegisteredNodes().push_back(std::move(node));
  return kept;
}

/// A native class entered into the library classes under the name, with an empty constructor set.
ClassDef& NewLibraryClass(const std::string& name);
/// The class type of the name, interned.
bpType ClassTypeNamed(const std::string& name);
/// A method called with the object or value first (the receiver), then the parameters.
FunctionDef& AddReceiverMethod(ClassDef& owner, const std::string& name, void* entry, const bpType& result,
                               std::initializer_list<bpType> parameters);
/// A static function of the class.
FunctionDef& AddStaticFunction(ClassDef& owner, const std::string& name, void* entry, const bpType& result,
                               std::initializer_list<bpType> parameters);
/// A read-only native property with the object as receiver.
void AddReadOnlyProperty(ClassDef& owner, const std::string& name, const bpType& type, void* getter);
/// The class's destructor, a native routine taking the object.
void SetNativeDestructor(ClassDef& owner, void* entry);

/// The table a class stands for (-1 the game), -2 for other classes.
int32_t ClassTableId(const ClassDef& definition);
void SetClassTableId(const ClassDef& definition, int32_t tableId);
bool IsListClass(const ClassDef& definition);
void MarkListClass(const ClassDef& definition);
/// The (table id, field id) of each QelField item, in item order.
std::vector<std::pair<int32_t, int32_t>>& QelFieldPairs();

// The registration's steps beyond the descriptor table.
/// any, enum, byte, IntPtr, object, pobject, Array and the static classes Qel and Debug.
void RegisterKindAndRootClasses();
/// A class without members for each named type code that has no class (JsonObject,
/// b2ContactEdge): values of these types are only passed on.
void RegisterMemberlessTypes();
/// QelObj with its members.
void RegisterQelObjClass();
/// Ease, then QelField empty.
EnumDef& RegisterEaseAndFieldEnums();
/// Per table its object, static and list class, the properties and the QelField items.
void RegisterTableClasses(TQuenvaline& game, EnumDef& fields);
/// The type table cannot read a handle: the members of its classes that do get their routines
/// here, in place of its stubs.
void BindEngineHandleMembers();
/// QelObjList and QelObjPtr.
void RegisterListAndPointerClasses();
/// "game", "GetTime" and "rangecheck_fail".
void RegisterGlobalSymbols(TQuenvaline& game);
/// The symbol "game" holding a new handle on the game object (the old one released).
void RegisterGameSymbol(TQuenvaline& game);
/// Drops the handle the symbol "game" holds.
void ReleaseGameSymbol();
/// Drops the game symbol's handle and the binding's records (tests).
void ResetRegistrationParts();
