// Object creation: new T(arguments) { name = value }, anonymous classes, and the constructor
// resolution that every form of creation shares.
#include "script/ast/built_nodes.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/node_copy.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <cstdio>

namespace {

OverloadNode* ConstructorSet(const ClassDef& definition) {
  return definition.constructors && definition.constructors->kind == kOverloadNode
             ? static_cast<OverloadNode*>(definition.constructors.get())
             : nullptr;
}

/// The member variable an initialiser names, or none.
VariableDef* InitializedField(const ClassDef* definition, const std::string& name) {
  INode* member = FindMember(definition, name);
  return member && member->kind == kVariableDefNode ? static_cast<VariableDef*>(member) : nullptr;
}

/// object-under-construction.name = value, the object standing as a temporary of the class.
Owned<AssignNode> InitializerAssignment(const ClassDef& definition, const std::string& name, NodePtr value) {
  const SourceRange where = value ? value->range : SourceRange{};
  auto object = MakeNode<LocalNode>();
  object->type = bpType::Named(kClassKind, static_cast<uint16_t>(definition.nameId > 0 ? definition.nameId : 0));
  object->type.definition = const_cast<ClassDef*>(&definition);
  object->localIndex = -1;
  auto assignment = MakeNode<AssignNode>();
  assignment->range = where;
  assignment->target = MemberOf(std::move(object), name, where);
  assignment->value = std::move(value);
  return assignment;
}

/// One argument of a number kind, which int(x) and the like convert.
bool ConvertsNumber(const NodeList& arguments) {
  const bpType* type = arguments.size() == 1 && arguments[0] ? arguments[0]->GetType() : nullptr;
  return type && IsNumberKind(type->kind);
}

bool CheckArguments(NodeList& arguments, VariablesStack& context) {
  for (NodePtr& argument : arguments)
    if (argument && !argument->TypeCheck(context)) return false;
  return true;
}

}  // namespace

void ClassDef::ResolveConstruction(VariablesStack& context, NodeList& arguments,
                                   std::vector<NewInitializer>& initializers, INode& node) {
  if (isArray) {
    if (!initializers.empty()) context.AddError("array can't have values, use [ ... , ... ]", &node);
    if (arguments.size() != 1) {
      context.AddError("can only take size as argument", &node);
      return;
    }
    if (!arguments[0]) return;
    CheckConversion(context, &IntType, arguments[0]->GetType(), &node, false);
    return;
  }
  OverloadNode* set = ConstructorSet(*this);
  if (!set) {
    context.AddError("no constructor found", &node);
    return;
  }
  if (!OverloadNode::MatchConstructor(*set, arguments)) {
    context.AddError("no overloaded constructor found", &node);
    return;
  }
  for (NewInitializer& entry : initializers) {
    VariableDef* field = InitializedField(this, entry.name);
    if (!field) {
      context.AddError("can't resolve name", entry.value.get());
      continue;
    }
    if (entry.value && entry.value->kind == kAssignNode) continue;
    auto assignment = InitializerAssignment(*this, entry.name, std::move(entry.value));
    AssignNode& checked = *assignment;
    entry.value = std::move(assignment);
    ExpectedTypeScope expected(context, field->GetType());
    checked.TypeCheck(context);
  }
}

bool NewNode::TypeCheck(VariablesStack& context) {
  if (!type.Resolve(context, this)) return false;
  ClassDef* definition = type.definition;
  if (definition) {
    for (NewInitializer& entry : initializers) {
      if (!entry.value || entry.value->kind == kAssignNode) continue;
      VariableDef* field = InitializedField(definition, entry.name);
      if (!field) continue;
      ExpectedTypeScope expected(context, field->GetType());
      if (!entry.value->TypeCheck(context)) return false;
    }
  }
  if (!CheckArguments(arguments, context)) return false;
  if (!definition) {
    context.AddError("Type can't be nil on new", this);
    return false;
  }
  // int(x) and the like convert a number; there is nothing to construct. Anything else needs
  // a constructor of the kind's class, or it would make no value.
  if (type.kind >= kBoolKind && type.kind <= kEnumKind) {
    OverloadNode* set = ConstructorSet(*definition);
    if (!ConvertsNumber(arguments) && !(set && OverloadNode::MatchConstructor(*set, arguments)))
      context.AddError("no overloaded constructor found", this);
    return true;
  }
  definition->ResolveConstruction(context, arguments, initializers, *this);
  return true;
}

NodePtr NewNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<NewNode>(*this);
  copy->type = SubstituteType(type, names, types);
  for (const NodePtr& argument : arguments) copy->arguments.push_back(CloneChild(argument, names, types));
  for (const NewInitializer& entry : initializers)
    copy->initializers.push_back(NewInitializer{entry.name, CloneChild(entry.value, names, types)});
  return copy;
}

void NewNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  for (NodePtr& argument : arguments)
    if (argument) argument->Visit(this, callable);
  for (NewInitializer& entry : initializers)
    if (entry.value) entry.value->Visit(this, callable);
}

bool NewClassNode::TypeCheck(VariablesStack& context) {
  if (!classDef || classDef->kind != kClassDefNode) return false;
  auto& definition = static_cast<ClassDef&>(*classDef);
  if (!CheckArguments(arguments, context)) return false;
  const std::string& name = definition.Name();
  const bool registered = GameClasses().Find(name) != nullptr;
  if (!registered && type.kind == kVoidKind) {
    // From here on the run owns the class; the node only refers to it.
    context.localClasses[name] = &definition;
    context.runClasses.emplace_back(&definition);
  }
  type = bpType::Named(kClassKind, static_cast<uint16_t>(definition.nameId > 0 ? definition.nameId : 0));
  type.definition = &definition;
  definition.Resolve(context);
  definition.CheckFieldInitializers(context);
  definition.TypeCheck(context);
  if (OverloadNode* set = ConstructorSet(definition); set && !OverloadNode::MatchConstructor(*set, arguments))
    context.AddError("no overloaded constructor found", this);
  return true;
}

NodePtr NewClassNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<NewClassNode>(*this);
  if (classDef && classDef->kind == kClassDefNode) {
    const auto& definition = static_cast<const ClassDef&>(*classDef);
    static uint32_t copies = 0;
    char number[16];
    std::snprintf(number, sizeof number, "_%x", ++copies);
    const int32_t nameId = InternTypeName(definition.Name() + number);
    // The copy's receivers name the copy.
    std::vector<std::string> withClass = names;
    std::vector<bpType> withType = types;
    withClass.push_back(definition.Name());
    withType.push_back(bpType::Named(kClassKind, static_cast<uint16_t>(nameId > 0 ? nameId : 0)));
    copy->classDef = CopyClass(definition, nameId, withClass, withType);
  }
  for (const NodePtr& argument : arguments) copy->arguments.push_back(CloneChild(argument, names, types));
  return copy;
}

void NewClassNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  if (classDef) classDef->Visit(this, callable);
}
