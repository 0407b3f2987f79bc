// A closure lowered into a scope class: one field per capture set by the constructor, and a
// "Call" that passes the parameters and the fields on to the closure's body as a static
// function.
#include "script/ast/closure_lowering.h"

#include "script/ast/built_nodes.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variables_stack.h"

#include <cstdio>

namespace {

// Rewrites a closure as a class, so that its captures live in an object's fields. LowerClosure
// moves the body into a static function, builds a constructor that stores the captures and a
// "Call" that forwards to that function, then registers, resolves and checks the class.
// CreateScopeObject builds the expression that creates the object where the closure stood.
// Parameters come first and captures after them throughout, and the constructor, the fields and
// the creation arguments must keep the captures in one order.
Owned<BlockNode> EmptyBlock(const SourceRange& range) {
  auto block = MakeNode<BlockNode>();
  block->range = range;
  return block;
}

/// False for a generic parameter the expected type still names (the R of Func<T, R>): the
/// body's returns decide instead.
bool NamesKnownType(const bpType& type, VariablesStack& context) {
  // Types that are not classes, have no name or already have a definition count as known; the rest
  // must be found by name.
  if (type.kind != kClassKind || type.nameId == 0 || type.definition) return true;
  return FindClassByName(TypeNameById(type.nameId), context).definition != nullptr;
}

// Looks through the local, library and game tables, so a made name cannot hide a class in any of
// them.
bool NameInUse(const std::string& name, const VariablesStack& context) {
  return context.localClasses.Find(name) || LibraryClasses().Find(name) || GameClasses().Find(name);
}

}  // namespace

std::string MadeClassName(const char* prefix, VariablesStack& context) {
  for (;;) {
    char number[16];
    // The counter is raised on every attempt and written in hexadecimal, so a count that rises
    // from 9 to 10 gives "ScopeNodea". It lives in the context, so later calls do not start over.
    std::snprintf(number, sizeof number, "%x", ++context.madeNames);
    std::string name = std::string(prefix) + number;
    if (!NameInUse(name, context)) return name;
  }
}

// The scope class must be set. Arguments are the captures' own names, checked in the scope that
// encloses the closure: captures this and n are passed as (this, n).
void CreateScopeObject(FunctionNode& closure, VariablesStack& context) {
  auto creation = MakeNode<NewNode>();
  creation->range = closure.range;
  creation->type = ClassTypeOf(*closure.scopeClass);
  for (const NodePtr& node : closure.captures)
    if (node && node->kind == kCaptureNode)
      creation->arguments.push_back(NameReference(static_cast<const bpCapture&>(*node).name, closure.range));
  closure.objectCreation = std::move(creation);
  closure.objectCreation->TypeCheck(context);
}

ClassDef& LowerClosure(FunctionNode& closure, VariablesStack& context, const std::string& className) {
  const SourceRange where = closure.range;
  // Read before the body is moved out below, which leaves the closure's own body null.
  const SourceRange bodyRange = closure.body ? closure.body->range : where;
  auto staticFunction = MakeNode<FunctionNode>();
  staticFunction->range = where;
  // Makes the type check treat this node as a function pointer; otherwise it would be lowered into
  // a class again.
  staticFunction->isFunctionPointer = 1;
  staticFunction->body = std::move(closure.body);
  for (const NodePtr& node : closure.parameters)
    if (node && node->kind == kParamNode) {
      const auto& parameter = static_cast<const bpParam&>(*node);
      staticFunction->parameters.push_back(BuiltParameter(parameter.type, parameter.name, node->range));
    }
  // A non-owning pointer: the node goes to the forwarding call further down and lives as long as
  // the scope class.
  closure.staticFunction = staticFunction.get();

  auto made = MakeNode<ClassDef>(where);
  ClassDef& scope = *made;
  scope.isNative = 0;
  scope.nameId = InternTypeName(className);
  closure.scopeClass = &scope;
  auto constructors = MakeNode<OverloadNode>();
  Owned<FunctionDef> constructor = BuiltMember(scope, kConstructorFunction);
  constructor->body = EmptyBlock(where);
  // Keeps the constructor reachable after its owner moves into the overload set. Supplying one
  // also keeps ClassDef::Resolve from adding an implicit constructor.
  FunctionDef& construct = *constructor;
  constructors->overloads.push_back(std::move(constructor));
  scope.constructors = std::move(constructors);
  scope.destructor = BuiltMember(scope, kDestructorFunction);

  Owned<FunctionDef> call = BuiltMember(scope, kOrdinaryFunction, where);
  call->name = "Call";
  call->isVirtual = 1;
  call->functionType = closure.type;
  call->functionType.kind = kMemFuncPtrKind;
  call->body = EmptyBlock(where);
  call->returnType = closure.returnType;
  // The expected type's last argument is its return type. [int, bool] makes "Call" return bool,
  // while [int, R] with an unknown R leaves the closure's own return type in place.
  if (const bpType* expected = context.expectedType;
      expected && !expected->templateArgs.empty() && NamesKnownType(expected->templateArgs.back(), context))
    call->returnType = expected->templateArgs.back();
  call->parameters.push_back(BuiltParameter(ClassTypeOf(scope), "this"));
  auto forwarding = MakeNode<FunctionCallNode>();
  forwarding->range = bodyRange;
  for (const NodePtr& node : closure.parameters)
    if (node && node->kind == kParamNode) {
      const auto& parameter = static_cast<const bpParam&>(*node);
      call->parameters.push_back(BuiltParameter(parameter.type, parameter.name, where));
      forwarding->arguments.push_back(NameReference(parameter.name));
    }
  auto& constructorBody = static_cast<BlockNode&>(*construct.body);
  for (const NodePtr& node : closure.captures) {
    if (!node || node->kind != kCaptureNode) continue;
    const auto& capture = static_cast<const bpCapture&>(*node);
    // A captured "this" is stored as "_this", because "this" inside the scope class's methods is
    // the scope object.
    const std::string field = capture.name == "this" ? "_this" : capture.name;
    auto variable = MakeNode<VariableDef>();
    variable->range = where;
    variable->name = field;
    variable->type = std::make_unique<bpType>(capture.type);
    variable->offset = -1;
    variable->referenceMode = capture.referenceMode;
    scope.fields.push_back(std::move(variable));
    construct.parameters.push_back(BuiltParameter(capture.type, field, where));
    auto store = MakeNode<AssignNode>();
    store->range = where;
    store->target = MemberAccess("this", field, where);
    store->value = NameReference(field, where);
    constructorBody.statements.push_back(std::move(store));
    // The static function keeps the captured name, "this" included, so the body's text still finds
    // it, while "Call" passes the field's value in that position.
    staticFunction->parameters.push_back(BuiltParameter(capture.type, capture.name, where));
    forwarding->arguments.push_back(MemberAccess("this", field, SourceRange{}));
  }
  forwarding->callee = std::move(staticFunction);
  auto result = MakeNode<ReturnNode>();
  result->range = bodyRange;
  result->value = std::move(forwarding);
  static_cast<BlockNode&>(*call->body).statements.push_back(std::move(result));
  FunctionDef& method = *call;
  scope.methods.push_back(std::move(call));

  // The name table holds a plain pointer and runClasses takes ownership; moving the owner does not
  // move the class, so scope stays valid.
  context.localClasses[className] = &scope;
  context.runClasses.push_back(std::move(made));
  scope.Resolve(context);
  // An undecided return type is marked for inference before the check. If the check finds nothing
  // to infer from, it becomes void.
  if (method.returnType.kind == kVoidKind && method.returnType.nameId == 0) method.returnType = bpType(kInferKind);
  scope.TypeCheck(context);
  if (method.returnType.kind == kInferKind) method.returnType = VoidType;
  closure.returnType = method.returnType;
  closure.returnTypeKnown = 1;
  // The method's function type was copied before the return type was settled, so its last argument
  // is brought up to date.
  if (!method.functionType.templateArgs.empty()) method.functionType.templateArgs.back() = method.returnType;
  // Comes after the class is resolved and checked, so that the creation is checked against a
  // finished constructor.
  CreateScopeObject(closure, context);
  {
    ExpectedTypeScope none(context, nullptr);
    // Makes sure the static function's return type is settled before it is read below; if it has
    // been checked already, this does nothing.
    closure.staticFunction->TypeCheck(context);
  }
  closure.type = bpType(kClosureKind);
  for (const NodePtr& node : closure.parameters)
    if (node && node->kind == kParamNode) closure.type.templateArgs.push_back(static_cast<const bpParam&>(*node).type);
  closure.type.templateArgs.push_back(closure.staticFunction->returnType);
  closure.type.Resolve(context, &closure);
  return scope;
}
