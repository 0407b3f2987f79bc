// Assignment, the conditional and the null-coalescing expression: checks, copies and walks.
#include "script/ast/class_def.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/node_copy.h"
#include "script/ast/type_checks.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

namespace {

// An access that hasn't been resolved yet counts as no property, so this is useful only after a
// first type check.
bool ResolvedToProperty(const IndexNode& access) { return access.resolved && access.resolved->kind == kFieldDefNode; }

/// Reference requests before the target's second check; "Newindex" writes take none, and
/// neither does a name that can't be written, so that the write check says why.
void RequestReference(INode& target, VariablesStack& context) {
  if (target.kind == kIndexNode) {
    auto& access = static_cast<IndexNode&>(target);
    if (ResolvedToProperty(access)) return;
    const bpType* objectType = access.object ? access.object->GetType() : nullptr;
    // Arrays and types with a "Refindex" member can hand out a reference to an element. Other
    // index writes go without one, unless the access names a member.
    const bool refIndex = objectType && (objectType->kind == kArrayKind ||
                                         (objectType->definition && FindMember(objectType->definition, "Refindex")));
    if (access.isMemberAccess || refIndex) access.wantRef = 1;
  } else if (target.kind == kVarNode) {
    auto& name = static_cast<VarNode&>(target);
    // A plain name can stand for a member, in which case the access behind it decides whether it
    // is a property.
    const bool property = name.member && name.member->kind == kIndexNode &&
                          ResolvedToProperty(static_cast<IndexNode&>(*name.member));
    // Asked quietly, so no error is added here; the later check in AssignNode::TypeCheck reports
    // it.
    if (!property && name.CheckAssignable(context, true)) name.refRequested = 1;
  }
}

// The kinds whose assignment goes through an "Assign" member; for any other kind the check ends
// after the conversion.
bool HasAssignMember(uint8_t kind) {
  return kind == kStringKind || kind == kClassKind || kind == kStructKind || kind == kArrayKind ||
         kind == kClosureKind || kind == kRangeKind;
}

}  // namespace

bool AssignNode::TypeCheck(VariablesStack& context) {
  // Cleared first, so that a repeated check that fails early doesn't leave the method of the
  // previous run behind.
  assignMethod = nullptr;
  if (!target || !value) return false;
  if (target->kind == kIndexNode || target->kind == kVarNode) {
    // Index accesses and names are checked twice. The first pass resolves them, which
    // RequestReference relies on, and the second takes the requested reference into account.
    if (!target->TypeCheck(context)) return false;
    RequestReference(*target, context);
  }
  if (!target->TypeCheck(context) || !target->CheckAssignable(context, false)) return false;
  // An index access that resolved to a function writes through that function, so it needs no
  // "Assign" member below.
  const bool indexerWrite = target->kind == kIndexNode && static_cast<IndexNode&>(*target).resolved &&
                            static_cast<IndexNode&>(*target).resolved->kind == kFunctionDefNode;
  // A copy, because the scope below points to it and the target is checked once more later. A
  // target without a type counts as void.
  bpType expected = target->GetType() ? *target->GetType() : VoidType;
  {
    // The value sees the target's type only while it is checked itself; the scope closes before
    // the conversion.
    ExpectedTypeScope scope(context, &expected);
    if (!value->TypeCheck(context)) return false;
  }
  bpType plain = expected;
  // The value is measured against the plain type, so it need not be a reference even when the
  // target is one.
  plain.isRef = 0;
  CheckConversion(context, &plain, value->GetType(), this, false);
  if (indexerWrite || !HasAssignMember(expected.kind)) return true;
  if (!target->TypeCheck(context)) return false;
  assignMethod = expected.definition ? FindMember(expected.definition, "Assign") : nullptr;
  // The error is recorded but the check still succeeds, so checking goes on with whatever follows.
  if (!assignMethod) context.AddError("left has no assign operator", this);
  return true;
}

NodePtr AssignNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<AssignNode>(*this);
  copy->target = CloneChild(target, names, types);
  copy->value = CloneChild(value, names, types);
  return copy;
}

void AssignNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  // The value is walked before the target, although the target stands first in the assignment.
  if (value) value->Visit(this, callable);
  if (target) target->Visit(this, callable);
}

bool TernaryNode::TypeCheck(VariablesStack& context) {
  if (!condition || !whenTrue || !whenFalse) return false;
  if (!condition->TypeCheck(context) || !whenTrue->TypeCheck(context) || !whenFalse->TypeCheck(context)) return false;
  CheckConversion(context, &BoolType, condition->GetType(), condition.get(), false);
  // The first branch sets the type of the whole expression, as GetType() reports it. With a string
  // in whenTrue and null in whenFalse, null is checked against string, not the other way round.
  CheckConversion(context, whenTrue->GetType(), whenFalse->GetType(), whenFalse.get(), false);
  return true;
}

// Either branch may end up as the target, so both have to be assignable. A refused first branch
// ends the test, and the second is then not asked.
bool TernaryNode::CheckAssignable(VariablesStack& context, bool quiet) {
  if (!whenTrue || !whenFalse) return INode::CheckAssignable(context, quiet);
  return whenTrue->CheckAssignable(context, quiet) && whenFalse->CheckAssignable(context, quiet);
}

const bpType* TernaryNode::GetType() const { return whenTrue ? whenTrue->GetType() : &VoidType; }

NodePtr TernaryNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<TernaryNode>(*this);
  copy->condition = CloneChild(condition, names, types);
  copy->whenTrue = CloneChild(whenTrue, names, types);
  copy->whenFalse = CloneChild(whenFalse, names, types);
  return copy;
}

void TernaryNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  // The condition is walked last, after both branches.
  for (NodePtr* child : {&whenTrue, &whenFalse, &condition})
    if (*child) (*child)->Visit(this, callable);
}

bool OptNode::TypeCheck(VariablesStack& context) {
  eqMethod = nullptr;
  if (!value || !fallback || !value->TypeCheck(context) || !fallback->TypeCheck(context)) return false;
  const bpType* tested = value->GetType();
  // The value is compared with null, so null has to convert to its type.
  CheckConversion(context, tested, &NullType, fallback.get(), false);
  // The "Eq" lookup below needs a class definition, so a type without one ends the check with an
  // error.
  if (!tested || !tested->definition) {
    context.AddError("node has no class", this);
    return false;
  }
  eqMethod = FindMember(tested->definition, "Eq");
  // The fallback has to fit the value's type, because GetType() gives that type for the whole
  // expression.
  CheckConversion(context, tested, fallback->GetType(), fallback.get(), false);
  return true;
}

const bpType* OptNode::GetType() const { return value ? value->GetType() : &VoidType; }

NodePtr OptNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<OptNode>(*this);
  copy->value = CloneChild(value, names, types);
  copy->fallback = CloneChild(fallback, names, types);
  return copy;
}

void OptNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  if (value) value->Visit(this, callable);
  if (fallback) fallback->Visit(this, callable);
}
