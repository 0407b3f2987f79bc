// Classes that exist by use: instances of generic classes and array classes, and who keeps them.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/type_names.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variables_stack.h"

#include <algorithm>

bool IsRunClass(const ClassDef* definition, const VariablesStack& context) {
  if (!definition) return false;
  if (auto* local = context.localClasses.Find(definition->Name()); local && local->value == definition) return true;
  return std::any_of(context.runClasses.begin(), context.runClasses.end(),
                     [definition](const NodePtr& each) { return each.get() == definition; });
}

bool DependsOnRun(const bpType& type, const VariablesStack& context) {
  if (IsRunClass(type.definition, context)) return true;
  if (type.nameId && (context.localClasses.Find(TypeNameById(type.nameId)) || context.localEnums.Find(TypeNameById(type.nameId))))
    return true;
  return std::any_of(type.templateArgs.begin(), type.templateArgs.end(),
                     [&context](const bpType& argument) { return DependsOnRun(argument, context); });
}

namespace {

void CloneList(const NodeList& from, NodeList& to, const std::vector<std::string>& names,
               const std::vector<bpType>& arguments) {
  for (const NodePtr& member : from) {
    if (!member) continue;
    if (NodePtr copy = member->Clone(names, arguments)) to.push_back(std::move(copy));
  }
}

Owned<FieldDef> NativeProperty(const std::string& name, const bpType& type, int32_t number) {
  auto property = MakeNode<FieldDef>();
  property->name = name;
  property->type = type;
  property->nativeProperty = number;
  property->isReadOnly = 1;  // no native setter
  property->hasThis = 1;
  return property;
}

}  // namespace

void KeepMadeClass(Owned<ClassDef> made, ClassTable& table, const std::string& key, const bpType& madeFrom,
                   VariablesStack& context) {
  table[key] = made.get();
  const bool forRun = &table == &context.localClasses || DependsOnRun(madeFrom, context);
  if (!forRun) {
    GlobalDefinitions().madeClasses.push_back(std::move(made));
    return;
  }
  // A class over the run's classes must not outlive them in a global table.
  if (&table != &context.localClasses) context.undoOnEnd.push_back([&table, key] { table.Erase(key); });
  context.runClasses.push_back(std::move(made));
}

void PrepareMadeClass(ClassDef& made, VariablesStack& context) {
  const int32_t checkingBodies = context.checkingBodies;
  context.checkingBodies = 0;
  made.Resolve(context);
  made.CheckFieldInitializers(context);
  context.checkingBodies = checkingBodies;
  if (checkingBodies != 1) {
    context.madeUnchecked.push_back(&made);
    return;
  }
  made.TypeCheck(context);
  CheckMadeClasses(context);
}

void CheckMadeClasses(VariablesStack& context) {
  if (context.checkingBodies != 1) return;
  // A check may make more instances, and may come back here itself.
  while (!context.madeUnchecked.empty()) {
    ClassDef* made = context.madeUnchecked.front();
    context.madeUnchecked.erase(context.madeUnchecked.begin());
    made->TypeCheck(context);
  }
}

Owned<ClassDef> CopyClass(const ClassDef& from, int32_t nameId, const std::vector<std::string>& names,
                          const std::vector<bpType>& arguments) {
  auto copy = MakeNode<ClassDef>(from.range);
  copy->isNative = from.isNative;
  copy->isInterface = from.isInterface;
  copy->isStruct = from.isStruct;
  copy->nameId = nameId;
  CloneList(from.interfaceMethods, copy->interfaceMethods, names, arguments);
  CloneList(from.properties, copy->properties, names, arguments);
  CloneList(from.fields, copy->fields, names, arguments);
  CloneList(from.methods, copy->methods, names, arguments);
  if (from.constructors && from.constructors->kind == kOverloadNode) {
    auto constructors = MakeNode<OverloadNode>();
    CloneList(static_cast<const OverloadNode&>(*from.constructors).overloads, constructors->overloads, names,
              arguments);
    copy->constructors = std::move(constructors);
  }
  if (from.destructor) copy->destructor = from.destructor->Clone(names, arguments);
  copy->baseNames = from.baseNames;
  return copy;
}

Owned<ClassDef> InstantiateClass(const ClassDef& generic, const std::vector<bpType>& arguments) {
  std::string name = generic.Name() + "<";
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i) name += ',';
    name += arguments[i].ToString();
  }
  return CopyClass(generic, InternTypeName(name + ">"), generic.templateParams, arguments);
}

std::string ArrayClassKey(const bpType& element) { return element.ToString() + "[]"; }

void EnsureArrayClass(const bpType& element, VariablesStack& context) {
  const std::string key = ArrayClassKey(element);
  if (auto* found = LibraryClasses().Find(key)) {
    if (found->value) found->value->elementType.Resolve(context, nullptr);
    return;
  }
  if (!element.definition) return;
  auto made = ClassDefNative();
  ClassDef& array = *made;
  KeepMadeClass(std::move(made), LibraryClasses(), key, element, context);
  const bpType arrayType(kArrayKind, element);
  auto constructors = MakeNode<OverloadNode>();
  constructors->overloads.push_back(MakeNative("", kArrayIntrinsicEntry, arrayType, {IntType}));
  array.constructors = std::move(constructors);
  array.destructor = MakeNative("", kArrayIntrinsicEntry, arrayType);
  array.nameId = InternTypeName(key);
  array.baseNames = {"object"};
  array.isArray = 1;
  if (FieldSize(element) == 0 && element.definition) element.definition->TypeCheck(context);
  array.elementSize = FieldSize(element);
  array.elementType = element;
  array.properties.push_back(NativeProperty("Len", IntType, 1));
  array.properties.push_back(NativeProperty("IntPtr", IntPtrType, 2));
  array.methods.push_back(MakeNative("Index", kArrayIntrinsicEntry, element, {arrayType, IntType}));
  array.Resolve(context);
  array.TypeCheck(context);
}
