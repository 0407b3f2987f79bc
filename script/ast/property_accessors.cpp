// Properties: the backing field and accessors of auto-properties, and the property check.
#include "base/tstring.h"
#include "script/ast/built_nodes.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/variables_stack.h"

namespace {

/// An engine property: its accessors are engine functions, numbered by the engine.
bool IsNativeProperty(const FieldDef& property) { return property.nativeGetter || property.nativeProperty != 0; }

FunctionDef* AsFunction(const NodePtr& node) {
  return node && node->kind == kFunctionDefNode ? static_cast<FunctionDef*>(node.get()) : nullptr;
}

std::string BackingName(const std::string& property, uint32_t number) {
  TString format, name;
  AssignFromUTF8(format, "_backing_%s_%x");
  AssignFromUTF8(name, property.c_str());
  return ToUTF8(TString::Format(format.c_str(), name.c_str(), number));
}

/// this.backing, or Class.backing for a static property.
NodePtr BackingAccess(const FieldDef& property, const ClassDef& owner, const std::string& backing) {
  return MemberAccess(property.isStatic ? owner.Name() : std::string("this"), backing, SourceRange{});
}

Owned<FunctionDef> Accessor(const FieldDef& property, const ClassDef& owner, const char* suffix,
                            const bpType& returnType) {
  auto accessor = MakeNode<FunctionDef>();
  accessor->name = property.name + suffix;
  accessor->returnType = returnType;
  accessor->functionKind = kOrdinaryFunction;
  accessor->isVirtual = 1;
  accessor->isStatic = 0;
  accessor->ownerClass = property.owner;
  if (!property.isStatic) {
    auto self = MakeNode<bpParam>();
    self->type = bpType::Named(kClassKind, static_cast<uint16_t>(owner.nameId > 0 ? owner.nameId : 0));
    self->name = "this";
    accessor->parameters.push_back(std::move(self));
  }
  return accessor;
}

void GenerateAutoProperty(FieldDef& property, ClassDef& owner, VariablesStack& context) {
  const std::string backing = BackingName(property.name, ++context.madeNames);
  auto field = MakeNode<VariableDef>();
  field->type = std::make_unique<bpType>(property.type);
  field->name = backing;
  field->offset = -1;
  field->isGenerated = 1;
  field->isStatic = property.isStatic;
  field->owner = &owner;
  if (property.defaultValue) {
    field->range = property.defaultValue->range;
    field->initializer = std::move(property.defaultValue);
  }
  field->type->Resolve(context, &property);
  owner.fields.push_back(std::move(field));

  auto getter = Accessor(property, owner, "_get", property.type);
  auto giveBack = MakeNode<ReturnNode>();
  giveBack->value = BackingAccess(property, owner, backing);
  auto getterBody = MakeNode<BlockNode>();
  getterBody->statements.push_back(std::move(giveBack));
  getter->body = std::move(getterBody);
  property.getter = std::move(getter);
  if (property.isReadOnly) return;

  auto setter = Accessor(property, owner, "_set", VoidType);
  auto value = MakeNode<bpParam>();
  value->type = property.type;
  value->name = "newValue";
  setter->parameters.push_back(std::move(value));
  auto store = MakeNode<AssignNode>();
  store->target = BackingAccess(property, owner, backing);
  store->value = NameReference("newValue");
  auto setterBody = MakeNode<BlockNode>();
  setterBody->statements.push_back(std::move(store));
  setter->body = std::move(setterBody);
  property.setter = std::move(setter);
}

void NameAccessor(FunctionDef* accessor, const FieldDef& property, const char* suffix, VariablesStack& context) {
  if (!accessor) return;
  accessor->name = property.name + suffix;
  accessor->ownerClass = property.owner;
  accessor->ResolveSignature(context);
}

}  // namespace

FunctionDef* FieldDef::Getter() const { return AsFunction(getter); }
FunctionDef* FieldDef::Setter() const { return AsFunction(setter); }

void FieldDef::GenerateAccessors(FieldDef& property, VariablesStack& context) {
  if (IsNativeProperty(property)) {
    property.type.Resolve(context, &property);
    return;
  }
  ClassDef* owner = context.classStack.empty() ? property.owner : context.classStack.back();
  if (property.isAutoProperty && owner) GenerateAutoProperty(property, *owner, context);
  NameAccessor(property.Getter(), property, "_get", context);
  NameAccessor(property.Setter(), property, "_set", context);
  property.type.Resolve(context, &property);
}

bool FieldDef::TypeCheck(VariablesStack& context) {
  if (IsNativeProperty(*this)) return true;
  if (!Getter()) {
    // Reading the property would have nothing to call.
    context.AddError(FormatNameMessage("property %s has no getter", name), this);
    return false;
  }
  hasThis = isStatic ? 0 : 1;
  getter->TypeCheck(context);
  if (setter) setter->TypeCheck(context);
  if (defaultValue) {
    context.AddError("non auto-property cannot have a default value", defaultValue.get());
    defaultValue->TypeCheck(context);
  }
  return true;
}

void FieldDef::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  for (NodePtr* child : {&getter, &setter, &defaultValue})
    if (*child) (*child)->Visit(this, callable);
}
