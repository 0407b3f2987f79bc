// The classes without a table record: the members of any, enum, byte and IntPtr, the object
// reference classes, the static classes Qel and Debug, and the global symbols.
#include "script/binding/registration_parts.h"

#include "data/quenvaline.h"
#include "platform/mir/mir.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_names.h"
#include "script/binding/api_natives.h"
#include "script/binding/binding_tables.h"
#include "script/binding/handle_natives.h"
#include "script/binding/qel_handles.h"
#include "script/binding/script_frame_calls.h"
#include "script/builtins/engine_natives.h"
#include "script/builtins/type_code_table.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/script_objects.h"

#include <string>

namespace {

// Fills the registries with the classes and symbols that belong to no table. A member's entry is
// normally the address of a native routine, but the comparisons store a MIR instruction code in
// that same pointer. Basic types are entered by kind in BasicTypeClasses, the others by name in
// LibraryClasses. RegisterMemberlessTypes adds only names still missing, so its result depends on
// what was registered before it. The symbol "game" owns one counted handle, which
// RegisterGameSymbol replaces and ReleaseGameSymbol drops.
void* Inline(int code) { return reinterpret_cast<void*>(static_cast<uintptr_t>(code)); }

// Only the name is interned, so the type can be used before its class is registered.
bpType StructTypeNamed(const std::string& name) {
  return bpType::Named(kStructKind, static_cast<uint16_t>(InternTypeName(name)));
}

void AddStaticProperty(ClassDef& owner, const std::string& name, const bpType& type, void* getter) {
  Owned<FieldDef> property = MakeNativeProperty(name, type, getter, nullptr, 0);
  property->owner = &owner;
  property->isStatic = 1;
  owner.properties.push_back(std::move(property));
}

// Differs from NewLibraryClass in the table alone: the class is found by its kind, and no entry is
// made under its name in the library classes.
ClassDef& KindClass(int32_t kind, const char* name) {
  ClassDef& made = KeepRegistered(ClassDefNative());
  made.nameId = InternTypeName(name);
  made.constructors = MakeNode<OverloadNode>();
  BasicTypeClasses()[kind] = &made;
  return made;
}

// The operand type serves as both receiver and argument. The result type is passed in because it
// varies: enums compare to bool, bytes to byte.
void Comparisons(ClassDef& owner, const bpType& operand, const bpType& result, int equal, int notEqual) {
  AddReceiverMethod(owner, "Eq", Inline(equal), result, {operand, operand});
  AddReceiverMethod(owner, "Neq", Inline(notEqual), result, {operand, operand});
}

/// The one handle on the game that the symbol "game" holds for the whole run.
QelObj*& GameSymbolHandle() {
  static QelObj* handle = nullptr;
  return handle;
}

}  // namespace

void RegisterKindAndRootClasses() {
  KindClass(kAnyKind, "any");
  ClassDef& enums = KindClass(kEnumKind, "enum");
  // The MIR codes ending in S compare 32 bits, which suits enums and bytes. Pointers and objects
  // below need the 64-bit MIR_EQ and MIR_NE, or addresses that differ only in their upper half
  // would count as equal.
  Comparisons(enums, EnumType, BoolType, MIR_EQS, MIR_NES);
  AddReceiverMethod(enums, "ToString", Routine(&EnumText), StringType, {EnumType});
  // The check passes the enum called through first, the type parameter.
  const bpType enumClass = bpType::Named(kTypeValueKind, static_cast<uint16_t>(InternTypeName("enum")));
  AddStaticFunction(enums, "Index", Routine(&EnumItemValue), EnumType, {enumClass, StringType});
  ClassDef& bytes = KindClass(kByteKind, "byte");
  Comparisons(bytes, ByteType, ByteType, MIR_EQS, MIR_NES);
  AddReceiverMethod(bytes, "ToString", Routine(&ByteText), StringType, {ByteType});
  AddReceiverMethod(bytes, "ToString", Routine(&ByteTextFormatted), StringType, {ByteType, StringType});
  ClassDef& pointers = KindClass(kNativePtrKind, "IntPtr");
  Comparisons(pointers, IntPtrType, IntPtrType, MIR_EQ, MIR_NE);
  AddReceiverMethod(pointers, "ToString", Routine(&PointerText), StringType, {IntPtrType});

  const bpType object = bpType::Named(kClassKind, kObjectName);
  ClassDef& objects = NewLibraryClass("object");
  // Objects are compared by address: two separate objects with the same contents are not equal.
  Comparisons(objects, object, BoolType, MIR_EQ, MIR_NE);
  AddReceiverMethod(objects, "ToString", Routine(&ObjectText), StringType, {object});
  // The target is a reference type, so the routine receives the variable itself and not just the
  // object in it.
  AddReceiverMethod(objects, "Assign", Routine(&ObjectAssign), VoidType, {object.MakeRef(), object});
  AddReadOnlyProperty(objects, "Refcount", IntType, Routine(&StrongCount));
  const bpType pobject = bpType::Named(kClassKind, kPObjectName);
  ClassDef& pobjects = NewLibraryClass("pobject");
  Comparisons(pobjects, pobject, BoolType, MIR_EQ, MIR_NE);
  AddReceiverMethod(pobjects, "Assign", Routine(&PObjectAssign), VoidType, {pobject.MakeRef(), pobject});
  // Array reuses the shared extension class instead of a new one, so members already added to that
  // class are found under this name. As no maker ran for it here, its name id is set by hand.
  LibraryClasses()["Array"] = &ArrayExtensionClass();
  ArrayExtensionClass().nameId = InternTypeName("Array");

  ClassDef& qel = NewLibraryClass("Qel");
  // The closure type holds only its result, void, so SetDelay expects a closure without
  // parameters.
  AddStaticFunction(qel, "SetDelay", Routine(&QelSetDelay), VoidType, {FloatType, bpType(kClosureKind, VoidType)});
  AddStaticFunction(qel, "GetGame", Routine(&QelObjGetGame), ClassTypeNamed("Game"), {});
  AddStaticProperty(qel, "MainLoop", StructTypeNamed("EventHandler"), Routine(&QelMainLoop));
  AddStaticProperty(qel, "IIEvent", StructTypeNamed("IIEventHandler"), Routine(&QelIIEvent));
  ClassDef& debug = NewLibraryClass("Debug");
  AddStaticFunction(debug, "Print", Routine(&DebugPrint), VoidType, {StringType});
  AddStaticProperty(debug, "Stack", StringType, Routine(&ScriptStackText));
}

void RegisterMemberlessTypes() {
  for (const bpType& type : TypeCodeTable()) {
    // Only class and native pointer types with a name qualify; a name id of 0 means there is no
    // name to register.
    if ((type.kind != kClassKind && type.kind != kNativePtrKind) || type.nameId == 0) continue;
    const std::string& name = TypeNameById(type.nameId);
    // Existing classes stay untouched, and two type codes sharing a name produce one class, since
    // the second lookup finds the first.
    if (!LibraryClasses().Find(name)) NewLibraryClass(name);
  }
}

void RegisterGameSymbol(TQuenvaline& game) {
  // The old handle goes first; otherwise a second registration would overwrite the only pointer to
  // it and its reference would never be released.
  ReleaseGameSymbol();
  // Create returns a handle with a count of one, and that reference is the symbol's own. The
  // symbol then stores the handle's address as its value.
  GameSymbolHandle() = QelObj::Create(game.GetGameObjectRef());
  GlobalVariables()["game"] = GlobalVariable{ClassTypeNamed("Game"), reinterpret_cast<uintptr_t>(GameSymbolHandle()), 0};
}

void RegisterGlobalSymbols(TQuenvaline& game) {
  RegisterGameSymbol(game);
  GlobalVariables()["GetTime"] =
      GlobalVariable{bpType(kFuncPtrKind, FloatType), reinterpret_cast<uintptr_t>(&SecondsSinceFirstCall), 0};
  GlobalVariables()["rangecheck_fail"] =
      GlobalVariable{bpType(kFuncPtrKind, VoidType), reinterpret_cast<uintptr_t>(&rangecheck_fail), 0};
  const bpType object = bpType::Named(kClassKind, kObjectName);
  // The last type is the result, so this function takes an object and an int and returns nothing.
  GlobalVariables()["Delay"] =
      GlobalVariable{bpType(kFuncPtrKind, object, IntType, VoidType), reinterpret_cast<uintptr_t>(&DelayScriptObject), 1};
  GlobalVariables()["NextFrame"] =
      GlobalVariable{bpType(kFuncPtrKind, object, VoidType), reinterpret_cast<uintptr_t>(&DelayToNextFrame), 1};
}

void ReleaseGameSymbol() {
  StructDeref(GameSymbolHandle());
  // Cleared so that a second release does not drop the same reference again.
  GameSymbolHandle() = nullptr;
  // Find is used so that a release does not create the symbol. An existing one keeps its type, and
  // its address becomes 0 so that it no longer points at the dropped handle.
  if (auto* symbol = GlobalVariables().Find("game")) symbol->value.address = 0;
}
