// x is T and x as T: class tests and casts, boxing into object and unboxing out of it.
#include "script/ast/box_info.h"
#include "script/ast/class_def.h"
#include "script/ast/node_copy.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

namespace {

bool IsReferenceKind(uint8_t kind) { return kind == kClassKind || kind == kArrayKind; }

// The test is by name, so pobject and the classes derived from object do not count and cannot hold
// a box here.
bool IsObjectClass(const bpType& type) { return type.kind == kClassKind && type.nameId == kObjectName; }

// Serves both tests, which keep the same fields. The boxing fields are not set here, because
// TypeCheck works them out anew for the substituted type.
template <class Test>
NodePtr CopyTest(const Test& node, const std::vector<std::string>& names, const std::vector<bpType>& types) {
  auto copy = CopyOf<Test>(node);
  copy->executable = 1;
  if (node.type) copy->type = std::make_unique<bpType>(SubstituteType(*node.type, names, types));
  copy->name = node.name;
  copy->initializer = CloneChild(node.initializer, names, types);
  return copy;
}

}  // namespace

bool IsNode::TypeCheck(VariablesStack& context) {
  // Results of an earlier check are dropped first, so a node checked again cannot keep a box that
  // no longer applies.
  boxed = 0;
  boxInfo = nullptr;
  if (!name.empty()) context.DeclareLocal(*this, name);
  if (initializer) initializer->TypeCheck(context);
  if (type) type->Resolve(context, this);
  // A missing operand type becomes void, which matches none of the branches below, so the test
  // ends in the report.
  const bpType operand = initializer && initializer->GetType() ? *initializer->GetType() : VoidType;
  const bpType tested = type ? *type : VoidType;
  // An operand that is itself a type value is accepted whatever type it is tested against.
  bool accepted = operand.kind == kTypeValueKind;
  // Two classes or arrays pass even when unrelated. Testing an object for a boxable type sets
  // boxed, whereas a number tested against its own type fits no branch and is refused.
  if (IsReferenceKind(operand.kind) && IsReferenceKind(tested.kind)) {
    accepted = true;
  } else if (IsBoxableKind(tested.kind) && IsObjectClass(operand)) {
    boxed = 1;
    boxInfo = GetBoxInfo(tested);
    accepted = true;
  }
  if (accepted) return true;
  context.AddError("cannot check unrelated types", this);
  return false;
}

const bpType* IsNode::GetType() const { return &BoolType; }

NodePtr IsNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  return CopyTest(*this, names, types);
}

// Unlike the "is" test, this stops as soon as the type or the operand fails. It then tries plain
// references, boxing, unboxing and a cast to a base, and the first that fits decides.
bool AsNode::TypeCheck(VariablesStack& context) {
  boxing = 0;
  unboxing = 0;
  boxInfo = nullptr;
  if (!name.empty()) context.DeclareLocal(*this, name);
  if (!type || !type->Resolve(context, this)) return false;
  {
    // The target type is the expected one only while the operand is checked; the enclosing braces
    // end that before the casts are compared.
    ExpectedTypeScope expected(context, type.get());
    if (!initializer || !initializer->TypeCheck(context)) return false;
  }
  const bpType operand = initializer->GetType() ? *initializer->GetType() : VoidType;
  const bpType& target = *type;
  if (IsReferenceKind(operand.kind) && IsReferenceKind(target.kind)) return true;
  // A script-made address would be called as code: pointers do not become functions.
  const bool addressAsCode = operand.kind == kNativePtrKind && target.kind == kFuncPtrKind;
  // The box information follows the value inside the box: the operand's type when boxing into
  // object, the target's when unboxing below.
  if (!addressAsCode && IsBoxableKind(operand.kind) && IsObjectClass(target)) {
    boxing = 1;
    boxInfo = GetBoxInfo(operand);
    return true;
  }
  if (!addressAsCode && IsBoxableKind(target.kind) && IsObjectClass(operand)) {
    unboxing = 1;
    boxInfo = GetBoxInfo(target);
    return true;
  }
  // The last case goes upwards only: the operand's class must be the target's class or lead to it
  // through its bases and interfaces.
  if (!addressAsCode && operand.definition && target.definition &&
      FindBaseClass(*target.definition, *operand.definition).first)
    return true;
  context.AddError("types cannot be coerced", this);
  return false;
}

NodePtr AsNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  return CopyTest(*this, names, types);
}
