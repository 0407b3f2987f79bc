// The registration of the descriptor table into the front end's definition tables.
#include "script/builtins/native_registration.h"

#include "base/log.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/routine_words.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"
#include "script/builtins/type_code_table.h"

#include <cinttypes>
#include <cstdio>

namespace {

/// Registered definitions stay alive for the run, replaced or not.
NodeList& Registered() {
  static NodeList nodes;
  return nodes;
}

template <typename Node>
Node& Keep(Owned<Node> node) {
  Node& kept = *node;
  Registered().push_back(std::move(node));
  return kept;
}

int ParamCount(const NativeMethodRecord& method) {
  int count = 0;
  while (count < kMaxNativeParams && method.params[count].name) ++count;
  return count;
}

bool IsValidRoutine(uintptr_t word) { return IsAddressWord(word) || IsInlineWord(word); }

std::string Refusal(const NativeTypeRecord& type, const NativeMethodRecord& method) {
  char line[256];
  std::snprintf(line, sizeof line,
                "native method %s.%s refused: its routine word %" PRIuPTR
                " is neither an address, an instruction code nor a pseudo-operation",
                type.name, method.name, method.routine);
  return line;
}

void AddParameters(NodeList& parameters, const NativeMethodRecord& method, int from) {
  for (int i = from; i < ParamCount(method); ++i) {
    auto parameter = MakeNode<bpParam>();
    parameter->name = method.params[i].name;
    parameter->type = TypeOfCode(method.params[i].type);
    parameters.push_back(std::move(parameter));
  }
}

/// A value type's "Init" that fills the storage of its first parameter is a constructor whose
/// type returns that storage's type instead.
bool InitialisesStorage(const NativeMethodRecord& method) {
  return method.result == kTcVoid && ParamCount(method) > 0;
}

Owned<FunctionDef> MakeMethodDef(ClassDef& owner, const NativeMethodRecord& method, void* entry, bool constructor) {
  std::vector<bpType> types;
  for (int i = 0; i < ParamCount(method); ++i) types.push_back(TypeOfCode(method.params[i].type));
  bpType result = TypeOfCode(method.result);
  if (constructor && InitialisesStorage(method)) {
    result = types.front();
    result.isRef = 0;
    types.erase(types.begin());
  }
  Owned<FunctionDef> function = MakeNative(method.name, entry, result);
  function->functionType.templateArgs.insert(function->functionType.templateArgs.begin(), types.begin(), types.end());
  function->ownerClass = &owner;
  function->isStatic = method.isStatic;
  if (!method.isStatic && !constructor) {
    function->functionKind = kNativeMethodFunction;
    function->functionType.kind = kMemFuncPtrKind;
  }
  if (method.namedParams) AddParameters(function->parameters, method, 0);
  return function;
}

void AddInterfaceMethod(ClassDef& owner, const NativeTypeRecord& type, const NativeMethodRecord& method) {
  owner.isInterface = type.interfaceFlag;
  // The hooks follow the two destructor slots, where C++ callers such as Box2D look for them.
  owner.hasDestructorSlots = 1;
  auto declaration = MakeNode<IFunctionDef>();
  declaration->name = method.name;
  declaration->returnType = TypeOfCode(method.result);
  AddParameters(declaration->parameters, method, 0);
  owner.interfaceMethods.push_back(std::move(declaration));
}

void AddMethods(ClassDef& owner, const NativeTypeRecord& type, std::vector<std::string>& refusals) {
  if (!type.methods) return;
  auto& constructors = static_cast<OverloadNode&>(*owner.constructors);
  void* const* table = type.nativeClass && *type.nativeClass ? static_cast<void* const*>(*type.nativeClass) : nullptr;
  int hook = 0;
  for (const NativeMethodRecord* method = type.methods; method->name; ++method) {
    if (method->isVirtual && !type.nativeClass) {
      AddInterfaceMethod(owner, type, *method);
      continue;
    }
    void* entry = nullptr;
    if (method->isVirtual) {
      // Without the native class's table the hook dispatches through the object's own.
      if (table) entry = table[hook + 2];
      ++hook;
    } else if (!IsValidRoutine(method->routine)) {
      refusals.push_back(Refusal(type, *method));
      LogWithUTF8(kLogError, L"%s", refusals.back());
      continue;
    } else {
      entry = reinterpret_cast<void*>(method->routine);
    }
    const bool constructor = std::string(method->name) == "Init";
    Owned<FunctionDef> function = MakeMethodDef(owner, *method, entry, constructor);
    function->isVirtual = method->isVirtual;
    if (constructor) constructors.overloads.push_back(std::move(function));
    else owner.methods.push_back(std::move(function));
  }
}

void AddProperties(ClassDef& owner, const NativeTypeRecord& type) {
  if (!type.properties) return;
  for (const NativePropertyRecord* record = type.properties; record->name; ++record) {
    auto property = MakeNode<FieldDef>();
    property->owner = &owner;
    property->name = record->name;
    property->type = TypeOfCode(record->type);
    property->nativeGetter = reinterpret_cast<void*>(record->getter);
    property->nativeSetter = reinterpret_cast<void*>(record->setter);
    property->isReadOnly = record->setter == 0;
    property->hasThis = record->classMember;
    property->isStatic = record->isStatic;
    owner.properties.push_back(std::move(property));
  }
}

void AddFields(ClassDef& owner, const NativeTypeRecord& type) {
  if (!type.fields) return;
  for (const NativeFieldRecord* record = type.fields; record->name; ++record) {
    auto field = MakeNode<VariableDef>();
    field->owner = &owner;
    field->name = record->name;
    field->type = std::make_unique<bpType>(TypeOfCode(record->type));
    field->offset = record->offset;
    owner.fields.push_back(std::move(field));
  }
}

ClassDef& RegisterType(const NativeTypeRecord& type, std::vector<std::string>& refusals) {
  ClassDef& owner = Keep(ClassDefNative());
  owner.nameId = InternTypeName(type.name);
  const int32_t kind = BasicTypeKind(type.name);
  if (kind >= 0) BasicTypeClasses()[kind] = &owner;
  else LibraryClasses()[type.name] = &owner;
  owner.constructors = MakeNode<OverloadNode>();
  if (type.size > 0) {
    owner.isStruct = 1;
    owner.structSize = type.size;
    owner.cleanUpFn = reinterpret_cast<void*>(type.cleanUp);
    owner.cloneFn = reinterpret_cast<void*>(type.clone);
    owner.assignFn = reinterpret_cast<void*>(type.assign);
  } else if (type.cleanUp) {
    // A class held by reference ends its payload through the record's clean-up routine.
    SetObjectDestructor(owner, reinterpret_cast<void*>(type.cleanUp));
  }
  owner.pobjectBase = type.pointerClass;
  if (type.base) owner.baseNames.emplace_back(std::string(type.base) == "AudioSource" ? "object" : type.base);
  AddMethods(owner, type, refusals);
  AddProperties(owner, type);
  AddFields(owner, type);
  return owner;
}

void RegisterKindNames() {
  for (const NativeKindName& name : NativeKindNames())
    BasicTypeNames()[name.name] = static_cast<int32_t>(name.kind & 0xFF);
}

void RegisterEnums() {
  for (const NativeEnumRecord& record : NativeEnums()) {
    EnumDef& definition = Keep(MakeNode<EnumDef>());
    definition.nameId = static_cast<uint16_t>(InternTypeName(record.name));
    for (const NativeEnumItem* item = record.items; item->name; ++item) {
      EnumEntry entry;
      entry.name = item->name;
      entry.value = static_cast<int32_t>(item->value);
      entry.node = MakeNode<IntNode>(entry.value);
      definition.entries.push_back(std::move(entry));
    }
    GlobalEnums()[record.name] = &definition;
  }
}

// The type codes intern their names first, so that the engine's type names get their fixed ids.
void EnterKindsAndEnums() {
  BuildTypeCodeTable();
  RegisterKindNames();
  VoidType.definition = &Keep(ClassDefNative());
  RegisterEnums();
}

std::vector<std::string> EnterTypeRecords(std::span<const NativeTypeRecord> records, std::vector<ClassDef*>& entered) {
  BuildTypeCodeTable();
  std::vector<std::string> refusals;
  for (const NativeTypeRecord& type : records) entered.push_back(&RegisterType(type, refusals));
  return refusals;
}

constexpr bpType* kResolvedSharedTypes[] = {&CharType,   &BoolType,  &IntType,    &LongType, &WStringType,
                                            &StringType, &FloatType, &DoubleType, &ByteType};

}  // namespace

void SetObjectDestructor(ClassDef& owner, void* entry) {
  Owned<FunctionDef> destructor =
      MakeNative("", entry, VoidType, {bpType::Named(kClassKind, static_cast<uint16_t>(owner.nameId))});
  destructor->functionKind = kDestructorFunction;
  destructor->ownerClass = &owner;
  owner.destructor = std::move(destructor);
}

void ResolveSharedTypes(VariablesStack& context) {
  for (bpType* shared : kResolvedSharedTypes) shared->Resolve(context, nullptr);
  if (auto* enums = BasicTypeClasses().Find(kEnumKind)) EnumType.definition = enums->value;
  if (auto* pointers = BasicTypeClasses().Find(kNativePtrKind)) IntPtrType.definition = pointers->value;
}

void ReleaseNativeTypes() {
  for (bpType* shared : kResolvedSharedTypes) shared->definition = nullptr;
  EnumType.definition = nullptr;
  IntPtrType.definition = nullptr;
  VoidType.definition = nullptr;
  Registered().clear();
}

std::vector<std::string> EnterNativeTypes() {
  EnterKindsAndEnums();
  std::vector<ClassDef*> entered;
  return EnterTypeRecords(NativeTypeTable(), entered);
}

std::vector<std::string> RegisterNativeTypeRecords(std::span<const NativeTypeRecord> records) {
  std::vector<ClassDef*> registered;
  std::vector<std::string> refusals = EnterTypeRecords(records, registered);
  // Engine classes resolve against each other; what they can't find yet is the binding's.
  VariablesStack context;
  for (ClassDef* owner : registered) owner->Resolve(context);
  ResolveSharedTypes(context);
  return refusals;
}

std::vector<std::string> RegisterNativeTypes() {
  EnterKindsAndEnums();
  return RegisterNativeTypeRecords(NativeTypeTable());
}
