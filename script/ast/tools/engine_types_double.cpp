// The basic type names, an empty members class per basic kind and the root classes.
#include "script/ast/tools/engine_types_double.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"

#include <initializer_list>
#include <map>
#include <string>

namespace {

ClassDef& NativeClass(const std::string& name) {
  static std::map<std::string, Owned<ClassDef>> classes;
  Owned<ClassDef>& made = classes[name];
  if (!made) made = ClassDefNative();
  made->nameId = InternTypeName(name);  // the name table may have been reset since
  return *made;
}

/// A native method of the class, called with the value first.
Owned<FunctionDef> NativeMethod(ClassDef& members, const char* name, void* entry, const bpType& result,
                                std::initializer_list<bpType> parameters) {
  Owned<FunctionDef> method = MakeNative(name, entry, result, parameters);
  method->functionKind = kNativeMethodFunction;
  method->functionType.kind = kMemFuncPtrKind;
  method->ownerClass = &members;
  return method;
}

/// The engine's text conversions, which interpolated strings call: ToString() and
/// ToString(string format), native methods taking the value. Given once per class.
void GiveToString(ClassDef& members, const bpType& self) {
  if (members.members.Find("ToString")) return;
  auto set = MakeNode<OverloadNode>();
  for (bool formatted : {false, true}) {
    Owned<FunctionDef> method = formatted ? NativeMethod(members, "ToString", kArrayIntrinsicEntry, StringType, {self, StringType})
                                          : NativeMethod(members, "ToString", kArrayIntrinsicEntry, StringType, {self});
    set->overloads.emplace_back(method.get());
    members.methods.push_back(std::move(method));
  }
  members.members["ToString"] = set.get();
  members.overloadSets.push_back(std::move(set));
}

/// A native method of a basic type's class, when the class has no member of that name.
void GiveMethod(ClassDef& members, const char* name, const bpType& result, std::initializer_list<bpType> parameters) {
  if (!members.members.Find(name)) GiveNativeMethod(members, name, kArrayIntrinsicEntry, result, parameters);
}

/// What the engine resolves at start: the global type constants bound to their classes.
void ResolveTypeConstants() {
  VariablesStack run;
  for (bpType* constant : {&VoidType, &BoolType, &IntType, &CharType, &FloatType, &DoubleType, &LongType,
                           &StringType, &WStringType, &ByteType})
    constant->Resolve(run, nullptr);
}

}  // namespace

void GiveNativeMethod(ClassDef& members, const char* name, void* entry, const bpType& result,
                      std::initializer_list<bpType> parameters) {
  Owned<FunctionDef> method = NativeMethod(members, name, entry, result, parameters);
  // A set, as the engine gives them: declaring the class's methods again adds nothing to it.
  auto set = MakeNode<OverloadNode>();
  set->overloads.emplace_back(method.get());
  members.methods.push_back(std::move(method));
  members.members[name] = set.get();
  members.overloadSets.push_back(std::move(set));
}

void RegisterEngineTypesDouble() {
  static std::map<int32_t, Owned<ClassDef>> classes;
  RegisterBasicTypeNames();
  LibraryClasses()["object"] = &NativeClass("object");
  LibraryClasses()["pobject"] = &NativeClass("pobject");
  LibraryClasses()["Array"] = &ArrayExtensionClass();
  ArrayExtensionClass().nameId = InternTypeName("Array");
  BasicTypeClasses()[kEnumKind] = &NativeClass("enum");
  ClassDef& wide = NativeClass("wstring");
  wide.isStruct = 1;
  wide.structSize = 24;
  LibraryClasses()["wstring"] = &wide;
  // The embedded library's coroutine classes, without their members.
  LibraryClasses()["CoroutineVoid"] = &NativeClass("CoroutineVoid");
  ClassDef& coroutine = NativeClass("Coroutine");
  coroutine.templateParams = {"T"};
  LibraryClasses()["Coroutine"] = &coroutine;
  // The library's map of keys to values, without its members.
  ClassDef& map = NativeClass("Map");
  map.templateParams = {"K", "V"};
  LibraryClasses()["Map"] = &map;
  auto& names = BasicTypeNames();
  for (int32_t bucket = 0; bucket < names.BucketCount(); ++bucket) {
    for (auto* entry = names.BucketHead(bucket); entry; entry = entry->next) {
      if (entry->value == kVoidKind) continue;
      Owned<ClassDef>& members = classes[entry->value];
      if (!members) {
        members = MakeNode<ClassDef>();
        members->nameId = InternTypeName(entry->key);
        members->isNative = 1;
      }
      BasicTypeClasses()[entry->value] = members.get();
      if (entry->value != kNativePtrKind) GiveToString(*members, bpType(static_cast<uint8_t>(entry->value)));
    }
  }
  GiveToString(wide, WStringType);
  // The copies of strings and objects and two int operators, which assignments and case
  // values call.
  GiveMethod(*classes[kStringKind], "Assign", VoidType, {StringType, StringType});
  GiveMethod(*classes[kRangeKind], "Assign", VoidType, {bpType(kRangeKind), bpType(kRangeKind)});
  GiveMethod(wide, "Assign", VoidType, {WStringType, WStringType});
  const bpType object = bpType::Named(kClassKind, kObjectName);
  GiveMethod(NativeClass("object"), "Assign", VoidType, {object.MakeRef(), object});
  GiveMethod(*classes[kIntKind], "Add", IntType, {IntType, IntType});
  GiveMethod(*classes[kIntKind], "Neg", IntType, {IntType});
  // The comparisons and negation that loop conditions call, lowered ones included.
  GiveMethod(*classes[kIntKind], "Sub", IntType, {IntType, IntType});
  GiveMethod(*classes[kIntKind], "Mul", IntType, {IntType, IntType});
  GiveMethod(*classes[kBoolKind], "And", BoolType, {BoolType, BoolType});
  for (const char* comparison : {"Eq", "Le", "Ge"}) GiveMethod(*classes[kIntKind], comparison, BoolType, {IntType, IntType});
  GiveMethod(*classes[kBoolKind], "Not", BoolType, {BoolType});
  // An engine function that suspends its caller, as the engine's waits do; it receives the
  // caller's state machine first.
  GlobalVariable wait;
  wait.type = bpType(kFuncPtrKind, object, IntType, VoidType);
  wait.address = 1;
  wait.suspends = 1;
  GlobalVariables()["wait"] = wait;
  GiveToString(NativeClass("object"), bpType::Named(kClassKind, kObjectName));
  EnumType.definition = BasicTypeClasses()[kEnumKind];
  IntPtrType.definition = BasicTypeClasses()[kNativePtrKind];
  ResolveTypeConstants();
}

TToolEngineTypes& ToolEngineTypes() {
  static TToolEngineTypes registration = &RegisterEngineTypesDouble;
  return registration;
}
