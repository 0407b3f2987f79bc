// Calls: the order in which callee and arguments are checked, the types the arguments are
// expected to have, the constructor-call form T(a), suspending engine calls and the type
// passed to a static function called through it.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/member_resolution.h"
#include "script/ast/node_copy.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <algorithm>

namespace {

bool IsTypeValue(const bpType* type) { return type && type->kind == kTypeValueKind; }

bool IsFunctionType(const bpType& type) {
  return type.kind == kFuncPtrKind || type.kind == kMemFuncPtrKind || type.kind == kClosureKind;
}

/// The object of a call through an object (a member access on a value); none otherwise.
INode* ReceiverOf(const INode& callee) {
  // For value.Method() this gives the value; for Type.Method() it gives none, since a type is not
  // passed as the object. The callee's object has to be checked first, because its type decides.
  if (callee.kind != kIndexNode) return nullptr;
  INode* object = static_cast<const IndexNode&>(callee).object.get();
  return object && !IsTypeValue(object->GetType()) ? object : nullptr;
}

/// The generic method whose closure arguments may take their parameter types from the call,
/// and whether the callee has to wait for the arguments.
struct MethodCallPlan {
  bool argumentsFirst = false;
  /// The callee's object and selector are checked: the callee needs only its access checked,
  /// so that a chain a + a + ... checks each term once rather than twice for each "+".
  bool objectChecked = false;
  FunctionDef* candidate = nullptr;
};

// Checks the object and selector, then looks the member up to choose the order. Overload sets and
// generic methods without written template arguments wait for the arguments, whose types decide
// the binding; other callees go first, so that their parameter types can steer the arguments. If
// the object or selector fails, objectChecked stays false and CheckCallee runs the full check.
MethodCallPlan PrepareMethodCall(IndexNode& callee, VariablesStack& context, const NodeList& arguments) {
  MethodCallPlan plan;
  if (!callee.object || !callee.selector) return plan;
  {
    ExpectedTypeScope unsteered(context, nullptr);
    if (!callee.object->TypeCheck(context) || !callee.selector->TypeCheck(context)) return plan;
  }
  plan.objectChecked = true;
  const bpType* objectType = callee.object->GetType();
  if (!callee.isMemberAccess || !objectType->definition || callee.selector->kind != kStringNode) return plan;
  INode* member = FindMember(objectType->definition, static_cast<const StringNode&>(*callee.selector).text);
  if (!member) return plan;
  if (member->kind == kFunctionDefNode) {
    auto& function = static_cast<FunctionDef&>(*member);
    // A method that isn't generic, or whose template arguments are written out, has nothing to
    // infer, so the callee can go first.
    if (function.templateParameters.empty() || !callee.templateArgs.empty()) return plan;
    plan.argumentsFirst = true;
    plan.candidate = &function;
    return plan;
  }
  if (member->kind != kOverloadNode) return plan;
  plan.argumentsFirst = true;
  std::vector<const INode*> given;
  // The receiver counts as the first entry, in line with the declared parameters: a.F(x) gives two
  // entries, Type.F(x) one.
  if (!IsTypeValue(objectType)) given.push_back(callee.object.get());
  for (const NodePtr& argument : arguments) given.push_back(argument.get());
  const NodeList& overloads = static_cast<OverloadNode&>(*member).overloads;
  auto sameCount = [&](const NodePtr& each) {
    return each && each->kind == kFunctionDefNode && static_cast<FunctionDef&>(*each).parameters.size() == given.size();
  };
  // The search below serves only to tell apart overloads of the same length. With fewer than two
  // of them the arguments are checked without a candidate.
  if (std::count_if(overloads.begin(), overloads.end(), sameCount) < 2) return plan;
  int hits = 0;
  FunctionDef* hit = nullptr;
  for (const NodePtr& each : overloads) {
    if (!sameCount(each)) continue;
    auto& function = static_cast<FunctionDef&>(*each);
    for (size_t j = 0; j < given.size(); ++j) {
      const NodePtr& declared = function.parameters[j];
      if (!declared || declared->kind != kParamNode || !given[j] || given[j]->kind != kFunctionNode) continue;
      const bpType& type = static_cast<const bpParam&>(*declared).type;
      if (type.kind != kClosureKind) continue;
      // A closure type lists its parameters and then its return type, so a closure with one
      // parameter fits a type with two entries.
      if (static_cast<const FunctionNode&>(*given[j]).parameters.size() + 1 != type.templateArgs.size()) continue;
      ++hits;
      hit = &function;
    }
  }
  // Only a single match over all overloads and arguments names a candidate; with several, the
  // closures are left unsteered.
  if (hits == 1) plan.candidate = hit;
  return plan;
}

/// The closure type an untyped one-parameter closure argument is expected to have, when the
/// generic candidate's first template parameter can be read off the receiver; none otherwise.
bool InferClosureType(const FunctionDef& candidate, size_t position, const INode& argument, const INode& callee,
                      const NodeList& arguments, bpType& expected) {
  // Take a generic method on T[] with a Func<T,R> parameter, called on an int[]: the receiver
  // gives T as int, and the closure is expected to be Func<int,R>. Any shape that doesn't fit
  // returns false and leaves expected untouched.
  if (candidate.templateParameters.empty() || position >= candidate.parameters.size()) return false;
  if (argument.kind != kFunctionNode) return false;
  const auto& closure = static_cast<const FunctionNode&>(argument);
  if (closure.parameters.size() != 1 || !closure.parameters[0] || closure.parameters[0]->kind != kParamNode) return false;
  // A closure parameter written without a type has the void kind; one with a type of its own needs
  // no inference.
  if (static_cast<const bpParam&>(*closure.parameters[0]).type.kind != kVoidKind) return false;
  const NodePtr& declared = candidate.parameters[position];
  const NodePtr& receiver = candidate.parameters.front();
  if (!declared || declared->kind != kParamNode || !receiver || receiver->kind != kParamNode) return false;
  const bpType& parameter = static_cast<const bpParam&>(*declared).type;
  // Template parameters are recognised by interned name, so the closure's first parameter must be
  // the template parameter itself, not a type that contains it.
  const uint16_t first = static_cast<uint16_t>(std::max(0, InternTypeName(candidate.templateParameters[0])));
  if (parameter.kind != kClosureKind || parameter.templateArgs.empty() || parameter.templateArgs[0].nameId != first)
    return false;
  if (callee.kind != kIndexNode || !static_cast<const IndexNode&>(callee).object) return false;
  const bpType* actual = static_cast<const IndexNode&>(callee).object->GetType();
  // Through a type there is no receiver, so the first argument stands in for the candidate's first
  // parameter.
  if (IsTypeValue(actual)) {
    if (arguments.empty() || !arguments[0]) return false;
    actual = arguments[0]->GetType();
  }
  const bpType* inferred = MatchTemplateParameter(static_cast<const bpParam&>(*receiver).type, *actual, first);
  if (!inferred) return false;
  expected = parameter;
  // Only the first entry is filled in; the rest, such as the return type, stay as the method
  // declares them.
  expected.templateArgs[0] = *inferred;
  return true;
}

/// A static function whose first parameter is a type, called through a type with that
/// parameter left out (E.Index("Name")), gets the type first: the enum whose items it reads.
void PassCallingType(const IndexNode& callee, NodeList& arguments) {
  // Runs after the callee is checked, as it reads the callee's type, and before the argument loop,
  // which then checks the inserted name like any other argument.
  const INode* object = callee.object.get();
  if (!object || object->kind != kVarNode || !IsTypeValue(object->GetType())) return;
  const bpType* type = callee.GetType();
  // The 2 stands for the omitted type and the return type. E.Index("Name") has one argument
  // against three entries: type, string, return. Once the type is inserted there are two
  // arguments, so a repeated check doesn't insert it again.
  if (!type || !IsFunctionType(*type) || type->templateArgs.size() != arguments.size() + 2) return;
  if (!IsTypeValue(&type->templateArgs[0])) return;
  auto named = MakeNode<VarNode>();
  named->name = static_cast<const VarNode&>(*object).name;
  arguments.insert(arguments.begin(), std::move(named));
}

bool CheckCallee(INode& callee, const MethodCallPlan& plan, VariablesStack& context) {
  // The cast holds because objectChecked is set only for plans made from an index node.
  if (plan.objectChecked) return CheckAccessOfChecked(static_cast<IndexNode&>(callee), context);
  return callee.TypeCheck(context);
}

}  // namespace

// A call takes one of three paths: a type as callee becomes a construction; a callee that can be
// bound alone is checked first and steers its arguments; otherwise the arguments are checked first
// and the callee is bound with them at hand. The last two meet in CheckCallArguments.
bool FunctionCallNode::TypeCheck(VariablesStack& context) {
  if (!callee) return false;
  if (callee->kind == kVarNode) {
    auto& name = static_cast<VarNode&>(*callee);
    // The flag is raised for this one check and lowered before the failure return, so that it
    // doesn't stick to the node.
    name.isCallee = 1;
    const bool found = name.TypeCheck(context);
    name.isCallee = 0;
    if (!found) return false;
    if (name.member) {
      NodePtr replacement = std::move(name.member);
      // A name that stands for a member gives way to the member access. The old node is kept in
      // writtenCallee, and that also keeps the reference "name" valid for the test of suspends
      // below.
      writtenCallee = std::move(callee);
      callee = std::move(replacement);
    }
    if (name.suspends) {
      // A suspending call gets a null node as its first argument. The flag keeps a repeated check
      // from adding a second one, and the enclosing function, if there is one, becomes a
      // coroutine.
      if (!suspendArgumentAdded) arguments.insert(arguments.begin(), MakeNode<NullNode>());
      suspendArgumentAdded = 1;
      if (INode* function = context.InnermostStatement(kFunctionDefNode)) static_cast<FunctionDef&>(*function).isCoroutine = 1;
    }
    if (IsTypeValue(callee->GetType())) return CheckConstructorForm(context);
  }
  MethodCallPlan plan;
  if (callee->kind == kIndexNode) plan = PrepareMethodCall(static_cast<IndexNode&>(*callee), context, arguments);
  if (callee->kind == kIndexNode && !plan.argumentsFirst) {
    {
      ExpectedTypeScope unsteered(context, nullptr);
      if (!CheckCallee(*callee, plan, context)) return false;
    }
    PassCallingType(static_cast<IndexNode&>(*callee), arguments);
    const bpType calleeType = *callee->GetType();
    // With a receiver, entry 0 of the callee's type belongs to it, so argument i is expected to
    // have the type of entry i + 1.
    const size_t skip = ReceiverOf(*callee) ? 1 : 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
      if (!arguments[i]) return false;
      const bool known = calleeType.templateArgs.size() > i + skip;
      ExpectedTypeScope expected(context, known ? &calleeType.templateArgs[i + skip] : nullptr);
      if (!arguments[i]->TypeCheck(context)) return false;
    }
  } else {
    // Counts in the candidate's parameters, where a receiver takes position 0, so the first
    // written argument of a.F(x) is matched with parameter 1.
    size_t position = ReceiverOf(*callee) ? 1 : 0;
    for (NodePtr& argument : arguments) {
      if (!argument) return false;
      bpType inferred;
      const bool steered =
          plan.candidate && InferClosureType(*plan.candidate, position++, *argument, *callee, arguments, inferred);
      // The call's own expected type says nothing of its arguments.
      ExpectedTypeScope expected(context, steered ? &inferred : nullptr);
      if (!argument->TypeCheck(context)) return false;
    }
    BorrowedNodes given;
    // The list is in parameter order with the receiver first. The nodes still belong to the call.
    if (INode* receiver = ReceiverOf(*callee)) given.Add(receiver);
    for (NodePtr& argument : arguments) given.Add(argument.get());
    ExpectedTypeScope unsteered(context, nullptr);
    // The callee's check finds the arguments here. It is a stack because calls nest, so the entry
    // is popped before the result is tested; a failure must not leave a pointer to the local list
    // behind.
    context.callArguments.push_back(&given.list);
    const bool checked = CheckCallee(*callee, plan, context);
    context.callArguments.pop_back();
    if (!checked) return false;
  }
  return CheckCallArguments(context);
}

bool FunctionCallNode::CheckConstructorForm(VariablesStack& context) {
  // A repeated check keeps the creation already built.
  if (constructorCall) return true;
  auto creation = MakeNode<NewNode>();
  creation->range = range;
  const std::string& name = TypeNameById(callee->GetType()->nameId);
  // A basic type such as int takes its kind straight from the table and needs no definition.
  if (auto* basic = BasicTypeNames().Find(name)) {
    creation->type = bpType(static_cast<uint8_t>(basic->value));
  } else {
    // Starts out as a class type, and Resolve corrects the kind in place from the definition.
    // Whatever is not a struct after that lives on the heap and is refused here.
    creation->type = bpType::Named(kClassKind, static_cast<uint16_t>(std::max(0, InternTypeName(name))));
    if (!creation->type.Resolve(context, this)) return false;
    if (creation->type.kind != kStructKind) {
      context.AddError("refcount type must be instantiated with new", this);
      return false;
    }
  }
  // The creation lists the call's own argument nodes; the call frees them, once.
  for (NodePtr& argument : arguments) creation->arguments.emplace_back(argument.get());
  constructorCall = std::move(creation);
  return constructorCall->TypeCheck(context);
}

bool FunctionCallNode::CheckCallArguments(VariablesStack& context) {
  const bpType type = *callee->GetType();
  // Even a function without parameters has its return type in the list, so an empty list can't be
  // called. The test also guards the read of entry 0 below.
  if (!IsFunctionType(type) || type.templateArgs.empty()) {
    context.AddError("can't call on left node", this);
    return false;
  }
  INode* receiver = callee->GetInstanceNode();
  // A value-type method receives its object by reference.
  if (receiver && type.templateArgs[0].isRef && !receiver->GetType()->isRef) {
    if (receiver->kind == kIndexNode) {
      // The receiver was checked before it was known that the method wants a reference. The
      // request is set now and the node is checked again to take it into account; a name node gets
      // the same treatment below.
      static_cast<IndexNode&>(*receiver).wantRef = 1;
      static_cast<IndexNode&>(*receiver).writeBack = 1;
      if (!receiver->TypeCheck(context)) return false;
    } else if (receiver->kind == kVarNode) {
      static_cast<VarNode&>(*receiver).refRequested = 1;
      if (!receiver->TypeCheck(context)) return false;
    }
  }
  // The receiver is passed only if the type has room for it: a.F(x) has one argument and three
  // entries, for object, x and return. A closure held in a member is called without the object it
  // was read from.
  BorrowedNodes given;
  if (receiver && !IsTypeValue(receiver->GetType()) && type.kind != kClosureKind &&
      type.templateArgs.size() == arguments.size() + 2)
    given.Add(receiver);
  for (NodePtr& argument : arguments) given.Add(argument.get());
  CheckArguments(context, type, given.list, this, false);
  // Kept for GetType, which reads the return type from its end; resolving binds the types to their
  // definitions.
  functionType = type;
  functionType.Resolve(context, this);
  return true;
}

// Gives void until the call has been checked. The pointer leads into this node, so it should not
// be held across another check.
const bpType* FunctionCallNode::GetType() const {
  if (constructorCall) return constructorCall->GetType();
  return functionType.templateArgs.empty() ? &VoidType : &functionType.templateArgs.back();
}

NodePtr FunctionCallNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<FunctionCallNode>(*this);
  copy->executable = 1;
  // Copies the callee as it stands now, which after a check may be the member access rather than
  // the written name.
  copy->callee = CloneChild(callee, names, types);
  for (const NodePtr& argument : arguments)
    if (NodePtr copied = CloneChild(argument, names, types)) copy->arguments.push_back(std::move(copied));
  // Goes with the copied arguments: if they already include the added null node, checking the copy
  // must not add another.
  copy->suspendArgumentAdded = suspendArgumentAdded;
  return copy;
}

// Reports the call before its parts, then the callee, then the arguments in order. A construction
// isn't visited on its own, but its arguments are reached here because they are the same nodes.
void FunctionCallNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  if (!callee) return;
  callable(parent, this);
  callee->Visit(this, callable);
  for (NodePtr& argument : arguments)
    if (argument) argument->Visit(this, callable);
}
