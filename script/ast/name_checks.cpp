// Bare names: what a name in an expression stands for, its type, writing to it, its copies and
// the variable-use index.
#include "script/ast/built_nodes.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/node_copy.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <algorithm>

// Maps a first token to the VarNode most recently checked there. The pointers do not own their
// nodes, so ~VarNode has to take a node out before its memory goes.
TIntKeyMap<VarNode*>& VariableUseIndex() {
  // Never destroyed: names in tables that outlive it leave it at exit.
  static auto* index = new TIntKeyMap<VarNode*>(128);
  return *index;
}

VarNode::~VarNode() {
  if (range.firstToken < 0) return;
  auto& index = VariableUseIndex();
  // Another node with the same first token may have replaced this one in the index. Only an entry
  // that still points here is erased, so the other node's entry survives.
  if (auto* entry = index.Find(range.firstToken); entry && entry->value == this) index.Erase(range.firstToken);
}

namespace {

bool IsStaticMember(const INode& member) {
  switch (member.kind) {
    case kFunctionDefNode: return static_cast<const FunctionDef&>(member).isStatic != 0;
    case kFieldDefNode: return static_cast<const FieldDef&>(member).isStatic != 0;
    case kVariableDefNode: return static_cast<const VariableDef&>(member).isStatic != 0;
    default: return false;
  }
}

/// An overload set counts as static when its first function is.
bool IsStaticForClassStack(const INode& member) {
  // An empty set, or one whose first entry is null, counts as not static.
  if (member.kind != kOverloadNode) return IsStaticMember(member);
  const NodeList& overloads = static_cast<const OverloadNode&>(member).overloads;
  return !overloads.empty() && overloads.front() && IsStaticMember(*overloads.front());
}

/// object.name, the object a name marked to skip the member search.
NodePtr MemberStandIn(const std::string& object, const std::string& name, const SourceRange& range) {
  NodePtr access = MemberAccess(object, name, range);
  static_cast<VarNode&>(*static_cast<IndexNode&>(*access).object).noMemberLookup = 1;
  return access;
}

/// The class of the innermost "this" of the open scopes, as far as the function boundary.
ClassDef* ThisClass(const VariablesStack& context) {
  // Runs from the innermost scope outwards. The boundary flag is read after its scope has been
  // searched, so the scope at the boundary still counts. A "this" without a class definition does
  // not end the search.
  for (size_t i = context.parameterScopes.size(); i-- > 0;) {
    if (ScopeEntry* self = context.parameterScopes[i]->Find("this"); self && self->type.definition)
      return self->type.definition;
    if (context.functionBoundaries[i]) break;
  }
  return nullptr;
}

}  // namespace

// The first match wins, in this order: open scopes, local classes, library classes, global
// variables, basic types with a member class, local enums, global enums, game classes, and last
// the members of the surrounding classes. A member is therefore hidden by anything of the same
// name found earlier. A failure is reported before false is returned.
bool VarNode::TypeCheck(VariablesStack& context) {
  if (keepsMember && member) return isCallee || member->TypeCheck(context);
  // A node can be checked more than once, so the results of an earlier pass are cleared before the
  // search.
  dereferences = 0;
  localVariable = nullptr;
  typeClass = nullptr;
  enumDef = nullptr;
  bindingNode = nullptr;
  type = bpType();
  if (range.firstToken >= 0) VariableUseIndex()[range.firstToken] = this;

  if (ScopeHit hit = context.FindInScopes(name)) {
    if (ScopeEntry* entry = hit.entry) {
      // A ref can be passed on only from an entry that is itself a ref; a by-value entry is
      // refused.
      if (refRequested && !entry->type.isRef) {
        context.AddError("arg cannot be converted to ref", this);
        return false;
      }
      type = entry->type;
      // Read as a value, a ref entry loses the ref mark in its type, and dereferences remembers
      // it. CheckAssignable needs that: a parameter declared as ref T then shows type T but can
      // still be written.
      if (!refRequested && type.isRef) {
        type.isRef = 0;
        dereferences = 1;
      }
      bindingNode = entry->node;
      parameterIndex = entry->index;
      return true;
    }
    localVariable = hit.local;
    auto& uses = localVariable->uses;
    // Keeps a repeated check from listing the same use twice.
    if (std::find(uses.begin(), uses.end(), this) == uses.end()) uses.push_back(this);
    // The node's own type stays at its reset value here, and GetType reads the type from the local
    // instead, so a type the local receives later is seen too.
    if (!refRequested) return true;
    type = localVariable->type ? localVariable->type->MakeRef() : VoidType.MakeRef();
    type.Resolve(context, this);
    return true;
  }

  // A class, basic type or enum named as a value: a type of kind 20.
  auto typeReference = [&](ClassDef* definition, EnumDef* enumeration = nullptr) {
    if (refRequested) {
      context.AddError("class cannot be converted to ref", this);
      return false;
    }
    typeClass = enumeration ? nullptr : definition;
    enumDef = enumeration;
    // The clamp turns a negative id into 0; cast directly, -1 would become 65535.
    type = bpType::Named(kTypeValueKind, static_cast<uint16_t>(std::max(0, InternTypeName(name))));
    type.definition = definition;
    type.enumDefinition = enumeration;
    return true;
  };
  // Enums share the class behind EnumType as their definition, while enumDef tells which enum was
  // named. typeClass stays null for them.
  auto enumReference = [&](EnumDef* definition) { return typeReference(EnumType.definition, definition); };

  if (auto* local = context.localClasses.Find(name)) return typeReference(local->value);
  if (auto* library = LibraryClasses().Find(name)) return typeReference(library->value);
  if (auto* global = GlobalVariables().Find(name)) {
    if (refRequested) {
      context.AddError("class cannot be converted to ref", this);
      return false;
    }
    type = global->value.type;
    globalAddress = global->value.address;
    suspends = global->value.suspends;
    type.Resolve(context, this);
    return true;
  }
  // A basic type without a member class does not end the search; the enums and later tables are
  // still tried.
  if (auto* basic = BasicTypeNames().Find(name)) {
    if (auto* members = BasicTypeClasses().Find(basic->value); members && members->value)
      return typeReference(members->value);
  }
  if (auto* local = context.localEnums.Find(name)) return enumReference(local->value);
  if (auto* global = GlobalEnums().Find(name)) return enumReference(global->value);
  if (auto* game = GameClasses().Find(name)) return typeReference(game->value);

  if (!noMemberLookup) {
    INode* found = nullptr;
    std::string owner;
    if (ClassDef* self = ThisClass(context)) {
      found = FindMember(self, name);
      // A static member is reached through the class name, an instance member through "this".
      if (found) owner = IsStaticMember(*found) ? self->Name() : std::string("this");
    }
    // Enclosing classes are tried from the innermost outwards, and only while nothing has been
    // found. No instance of them is at hand, so a non-static match is passed over and the next
    // class out is tried.
    for (size_t i = context.classStack.size(); !found && i-- > 0;) {
      ClassDef* enclosing = context.classStack[i];
      INode* candidate = enclosing ? FindMember(enclosing, name) : nullptr;
      if (candidate && IsStaticForClassStack(*candidate)) {
        found = candidate;
        owner = enclosing->Name();
      }
    }
    if (found) {
      if (!member) member = MemberStandIn(owner, name, range);
      static_cast<IndexNode&>(*member).wantRef = refRequested;
      return isCallee || member->TypeCheck(context);
    }
  }
  context.AddError(FormatNameMessage("Can't resolve %s", name), this);
  return false;
}

const bpType* VarNode::GetType() const {
  if (member) return member->GetType();
  if (typeClass) return &type;
  if (localVariable && type.kind == kVoidKind) return localVariable->type ? localVariable->type.get() : &VoidType;
  return &type;
}

// A member access decides for itself and a local can be written in any case. Anything else needs a
// non-void type that is a ref or was dereferenced, which rules out by-value parameters.
bool VarNode::CheckAssignable(VariablesStack& context, bool quiet) {
  if (member) return member->CheckAssignable(context, quiet);
  if (localVariable) return true;
  if (type.kind != kVoidKind && (type.isRef || dereferences)) return true;
  if (!quiet) context.AddError("value is not changable", this);
  return false;
}

NodePtr VarNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<VarNode>(*this);
  copy->name = name;
  // Compares with the original name, not the copy's, so a replacement is not replaced again: with
  // names T, U and types U, V, the name T becomes U and stays so. Names without a matching type
  // are left alone.
  for (size_t i = 0; i < names.size() && i < types.size(); ++i)
    if (names[i] == name) copy->name = types[i].ToString(false);
  // The request is renewed only where the ref was written in the source.
  if (writtenRef) {
    copy->writtenRef = 1;
    copy->refRequested = 1;
  }
  return copy;
}
