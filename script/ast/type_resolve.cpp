// bpType::Resolve: binding a type to its class, struct, enum or basic-kind class, making the
// classes that exist by use on the way, and template substitution.
#include "script/ast/type_resolve.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"

namespace {

/// Generic instances prepared one inside the other past this depth are refused, so a generic
/// whose members name ever larger instances of itself ends with a report.
constexpr int32_t kMaxInstantiationDepth = 500;

// This too rests on the numeric order of the kinds: a new one placed between kInferKind and
// kLongKind counts as basic at once. Resolve deals with void and enums before it asks here.
bool IsBasicKind(uint8_t kind) {
  return (kind >= kInferKind && kind <= kLongKind) || kind == kStringKind || kind == kNoTextKind ||
         kind == kRangeKind || kind == kByteKind || kind == kUnknownKind;
}

bool IsClassLike(uint8_t kind) {
  return kind == kClassKind || kind == kStructKind || kind == kTypeValueKind || kind == kNativePtrKind;
}

// An entry among the run's enums hides a global one of the same name, even when the value it holds
// is null.
EnumDef* FindEnum(const std::string& name, VariablesStack& context) {
  if (auto* local = context.localEnums.Find(name)) return local->value;
  if (auto* global = GlobalEnums().Find(name)) return global->value;
  return nullptr;
}

// All enum types bound here share the class definition of EnumType. Which enum it is stands only
// in enumDefinition, so comparing definitions cannot tell two enums apart.
void BindEnum(bpType& type, EnumDef* definition) {
  type.kind = kEnumKind;
  type.enumDefinition = definition;
  type.definition = EnumType.definition;
}

bool ResolveEnum(bpType& type, VariablesStack& context, const INode* node) {
  const std::string& name = TypeNameById(type.nameId);
  EnumDef* found = FindEnum(name, context);
  // An enum type without a name is allowed and is bound with a null enumDefinition; only a name
  // that cannot be found is an error.
  if (!found && !name.empty()) {
    context.AddError(FormatNameMessage("can't resolve %s", name), node);
    return false;
  }
  BindEnum(type, found);
  return true;
}

// The bare name leads to the generic class, the key with its arguments to an instance already
// made. A generic among the run's classes hides the library's, and the instance goes into the same
// table as its generic. Game classes are not searched for generics.
bool ResolveGeneric(bpType& type, VariablesStack& context, const INode* node) {
  const std::string key = type.ToString(true);
  const std::string& name = TypeNameById(type.nameId);
  auto* local = context.localClasses.Find(name);
  ClassTable& table = local ? context.localClasses : LibraryClasses();
  ClassDef* generic = local ? local->value : nullptr;
  if (!local) {
    if (auto* made = LibraryClasses().Find(key)) {
      BindClass(type, made->value);
      return true;
    }
    auto* found = LibraryClasses().Find(name);
    if (!found || !found->value) {
      context.AddError(FormatNameMessage("can't resolve %s", key), node);
      return false;
    }
    generic = found->value;
  }
  // A local entry may hold null, which is why generic is tested before its parameters are counted
  // and again to pick the message.
  if (!generic || generic->templateParams.size() != type.templateArgs.size()) {
    context.AddError(generic ? "template arguments count mismatch" : "type cannot be templated", node);
    return false;
  }
  if (local) {
    if (auto* made = context.localClasses.Find(key)) {
      BindClass(type, made->value);
      return true;
    }
  }
  if (context.instantiationDepth >= kMaxInstantiationDepth) {
    context.AddError(FormatNameMessage("generic instances nested too deeply: %s", key), node);
    return false;
  }
  Owned<ClassDef> made = InstantiateClass(*generic, type.templateArgs);
  // The owner is given away on the next line, so the later steps reach the class through this
  // reference.
  ClassDef& instance = *made;
  // The instance is entered before it is prepared. If a generic Node<T> has a field of type
  // Node<T>, preparing Node<int> looks up the same key and finds this entry; in the other order it
  // would make instances until the depth limit.
  KeepMadeClass(std::move(made), table, key, type, context);
  ++context.instantiationDepth;
  PrepareMadeClass(instance, context);
  --context.instantiationDepth;
  type.definition = &instance;
  // BindClass does the same for a struct instance that is found, so the first use and later uses
  // get the same kind.
  if (generic->isStruct) type.kind = kStructKind;
  return true;
}

// The order decides between equal names: a class wins over an enum, and the two special cases are
// tried only when both lookups fail.
bool ResolveNamed(bpType& type, VariablesStack& context, const INode* node) {
  const std::string& name = TypeNameById(type.nameId);
  if (ClassTableHit hit = FindClassByName(name, context); hit.definition) {
    BindClass(type, hit.definition);
    return true;
  }
  if (EnumDef* found = FindEnum(name, context)) {
    // The type came in with a class-like kind, since its name alone did not show that it means an
    // enum; binding changes the kind as well.
    BindEnum(type, found);
    return true;
  }
  if (type.kind == kNativePtrKind && name.empty()) {
    type.definition = IntPtrType.definition;
    return true;
  }
  // A type value may name the members class of a kind (Class<enum>), which no class table holds.
  if (type.kind == kTypeValueKind) {
    ClassDef* members = nullptr;
    // The table is keyed by kind and not by name, so finding a name takes a walk over its entries.
    BasicTypeClasses().ForEach([&](auto& entry) {
      if (entry.value && entry.value->nameId == type.nameId) members = entry.value;
    });
    if (members) {
      type.definition = members;
      return true;
    }
  }
  context.AddError(FormatNameMessage("can't resolve %s", name), node);
  return false;
}

bool ResolveArray(bpType& type, VariablesStack& context, const INode* node) {
  if (type.templateArgs.size() != 1) {
    context.AddError("array requires one type", node);
    return false;
  }
  // The element comes first, because the array class is made from it and looked up by a key built
  // from it.
  if (!type.templateArgs[0].Resolve(context, node)) return false;
  EnsureArrayClass(type.templateArgs[0], context);
  // Looked up under the key it was made under: an array of a ref element has a class of its own.
  if (auto* found = LibraryClasses().Find(ArrayClassKey(type.templateArgs[0]))) {
    type.definition = found->value;
    return true;
  }
  context.AddError("can't build array with type", node);
  return true;
}

bool ResolveFunctionType(bpType& type, VariablesStack& context, const INode* node) {
  // All entries are resolved in place, and the first failure ends the work. Function pointers are
  // then done; only closures go on to get a class, one for each key.
  for (bpType& argument : type.templateArgs)
    if (!argument.Resolve(context, node)) return false;
  if (type.kind != kClosureKind) return true;
  const std::string key = type.ToString(true);
  if (auto* found = LibraryClasses().Find(key)) {
    type.definition = found->value;
    return true;
  }
  auto made = ClassDefNative();
  ClassDef& closure = *made;
  closure.nameId = InternTypeName(key);
  if (auto* object = LibraryClasses().Find("object")) closure.baseClass = object->value;
  // As with generic instances, the class is in the table before it is resolved and checked, so a
  // lookup of the same closure type during those steps finds it.
  KeepMadeClass(std::move(made), LibraryClasses(), key, type, context);
  closure.Resolve(context);
  closure.TypeCheck(context);
  type.definition = &closure;
  return true;
}

}  // namespace

ClassTableHit FindClassByName(const std::string& name, VariablesStack& context) {
  // An entry with a null value does not stop the search; the next table is still tried, unlike in
  // FindEnum.
  for (ClassTable* table : {&context.localClasses, &LibraryClasses(), &GameClasses()})
    if (auto* found = table->Find(name); found && found->value) return ClassTableHit{found->value, table};
  return ClassTableHit{};
}

// A null definition clears the binding and leaves the kind as it was. If a class is both a struct
// and a pointer class, the pointer kind wins because it is set last.
void BindClass(bpType& type, ClassDef* definition) {
  type.definition = definition;
  if (!definition) return;
  if (definition->isStruct) type.kind = kStructKind;
  if (definition->pobjectBase) type.kind = kNativePtrKind;
}

// Dispatches on the kind and changes the type in place, so the kind may differ afterwards. A type
// can be resolved again: one that became an enum then goes through ResolveEnum, and a struct or
// pointer is still class-like. Kinds that no branch handles succeed unbound.
bool bpType::Resolve(VariablesStack& context, const INode* node) {
  if (kind == kVoidKind) return true;
  if (kind == kEnumKind) return ResolveEnum(*this, context, node);
  if (IsClassLike(kind)) {
    return templateArgs.empty() ? ResolveNamed(*this, context, node) : ResolveGeneric(*this, context, node);
  }
  if (kind == kArrayKind) return ResolveArray(*this, context, node);
  if (kind == kFuncPtrKind || kind == kMemFuncPtrKind || kind == kClosureKind)
    return ResolveFunctionType(*this, context, node);
  if (!IsBasicKind(kind)) return true;
  if (!templateArgs.empty()) {
    context.AddError("type cannot be templated", node);
    return false;
  }
  // A basic kind without an entry in the table keeps its definition and still counts as resolved.
  if (auto* found = BasicTypeClasses().Find(kind)) BindClass(*this, found->value);
  return true;
}

// Works from the outside in. With T standing for int, a List<T> does not match by its own name, so
// its argument is substituted and List<int> results.
bpType SubstituteType(const bpType& type, const std::vector<std::string>& names,
                      const std::vector<bpType>& arguments) {
  if (type.kind == kClassKind || type.kind == kStructKind) {
    const std::string& name = TypeNameById(type.nameId);
    // The shorter list sets the limit: a name without an argument stays in the type as it is.
    for (size_t i = 0; i < names.size() && i < arguments.size(); ++i) {
      if (names[i] != name) continue;
      bpType copy = arguments[i];
      // The ref mark may come from either side: "ref T" with int gives a ref int, and a plain T
      // keeps the ref of its argument.
      if (type.isRef) copy.isRef = 1;
      return copy;
    }
  }
  bpType copy(type.kind);
  copy.isRef = type.isRef;
  copy.nameId = type.nameId;
  for (const bpType& argument : type.templateArgs) copy.templateArgs.push_back(SubstituteType(argument, names, arguments));
  return copy;
}
