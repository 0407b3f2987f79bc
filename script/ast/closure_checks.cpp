// Closures: captures bound to the enclosing scopes, parameter types from the context, the
// function-pointer form, method references, and the closure's copies and walks.
#include "script/ast/class_def.h"
#include "script/ast/closure_lowering.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/node_copy.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

namespace {

// Type-checks closures and decides which form each one takes. FunctionNode::TypeCheck binds the
// captures to the enclosing scopes first, then either checks the closure in place as a function
// pointer or has LowerClosure turn it into a scope class with an object that holds the captures.
// Method references share one scope class per method, remembered on the method until the run ends.
// Lowering moves the body out of the closure, so repeated checks, copies and walks must cope with
// a closure whose body is null.
bpParam* AsParameter(const NodePtr& node) {
  return node && node->kind == kParamNode ? static_cast<bpParam*>(node.get()) : nullptr;
}

// A void type without a name means that no type was written; a named type counts even before it is
// resolved.
bool HasType(const bpType& type) { return type.kind != kVoidKind || type.nameId != 0; }

// Gives null when nothing is expected or when another kind is, so callers can test the pointer
// alone.
const bpType* ExpectedOf(const VariablesStack& context, uint8_t kind) {
  return context.expectedType && context.expectedType->kind == kind ? context.expectedType : nullptr;
}

// The type's kind doubles as the mark of a finished check, so a second call neither registers the
// closure again nor checks its body twice. Errors go to the context; the result is true even when
// a parameter has no type.
bool CheckAsFunctionPointer(FunctionNode& closure, VariablesStack& context) {
  if (closure.type.kind == kFuncPtrKind) return true;
  const bpType* expected = ExpectedOf(context, kFuncPtrKind);
  FunctionNode::RegisterWithClass(context, closure);
  context.enclosingStatements.push_back(&closure);
  context.OpenScope(true);
  int32_t declared = 0;
  for (size_t i = 0; i < closure.parameters.size(); ++i) {
    bpParam* parameter = AsParameter(closure.parameters[i]);
    if (!parameter) continue;
    // Each untyped parameter takes the expected parameter at its own position.
    if (!HasType(parameter->type) && expected && i + 1 < expected->templateArgs.size())
      parameter->type = expected->templateArgs[i];
    if (HasType(parameter->type)) parameter->type.Resolve(context, parameter);
    if (HasType(parameter->type)) {
      // Indices count the parameters that have a type, so one that failed to resolve leaves no
      // gap.
      context.DeclareParameter(*parameter, parameter->type, declared++, parameter->name);
    } else {
      context.AddError("Can't resolve type of param", &closure);
    }
  }
  if (closure.body) {
    // The type expected of the closure must not steer the expressions inside its body.
    ExpectedTypeScope unsteered(context, nullptr);
    closure.body->TypeCheck(context);
  }
  context.CloseScope();
  // Built after the body's check, because AdoptReturnType can settle the return type during it.
  // Parameters int and float with a bool result give [int, float, bool].
  closure.type = bpType(kFuncPtrKind);
  for (const NodePtr& node : closure.parameters)
    if (bpParam* parameter = AsParameter(node); parameter && HasType(parameter->type))
      closure.type.templateArgs.push_back(parameter->type);
  closure.type.templateArgs.push_back(closure.returnType);
  context.enclosingStatements.pop_back();
  return true;
}

// Handles closures with exactly one parameter. Other counts return without an error, and their
// untyped parameters stay untyped.
void InferSingleParameter(FunctionNode& closure, VariablesStack& context) {
  if (closure.parameters.size() != 1) return;
  bpParam* parameter = AsParameter(closure.parameters[0]);
  if (!parameter) return;
  if (HasType(parameter->type)) {
    parameter->type.Resolve(context, parameter);
  } else if (const bpType* expected = ExpectedOf(context, kClosureKind); expected && !expected->templateArgs.empty()) {
    // The expected type is copied, so resolving the parameter leaves the context's own type
    // unchanged.
    parameter->type = expected->templateArgs[0];
    if (HasType(parameter->type)) parameter->type.Resolve(context, parameter);
  }
  if (!HasType(parameter->type)) context.AddError("Can't resolve type of param from context", &closure);
}

/// The call a method reference forwards to: its body, or the value its body returns.
FunctionCallNode* ForwardedCall(const FunctionNode& closure) {
  INode* body = closure.body.get();
  if (body && body->kind == kReturnNode) body = static_cast<ReturnNode*>(body)->value.get();
  return body && body->kind == kFunctionCallNode ? static_cast<FunctionCallNode*>(body) : nullptr;
}

/// The object type and the method, with a generic method's template arguments, so that each
/// instance gets a class of its own.
std::string MethodReferenceName(const IndexNode& callee) {
  // For an object type printed as Foo, a method Add and the argument int, the name is
  // "Foo_Add<int>"; without template arguments it ends at "Foo_Add".
  std::string name = callee.object ? callee.object->GetType()->ToString(true) : std::string();
  name += "_";
  if (callee.selector && callee.selector->kind == kStringNode) name += static_cast<const StringNode&>(*callee.selector).text;
  if (callee.templateArgs.empty()) return name;
  name += "<";
  for (size_t i = 0; i < callee.templateArgs.size(); ++i) name.append(i ? "," : "").append(callee.templateArgs[i].ToString());
  return name + ">";
}

/// Whether the class's fields take the closure's captures, in order.
bool FitsCaptures(const ClassDef& scope, const FunctionNode& closure) {
  // Count, order and types must match, while names are not compared: fields (int, Foo) accept
  // captures (int, Foo) but not (Foo, int).
  if (scope.fields.size() != closure.captures.size()) return false;
  for (size_t i = 0; i < scope.fields.size(); ++i) {
    const auto* field = scope.fields[i] && scope.fields[i]->kind == kVariableDefNode ? static_cast<const VariableDef*>(scope.fields[i].get()) : nullptr;
    const auto* capture = closure.captures[i] && closure.captures[i]->kind == kCaptureNode ? static_cast<const bpCapture*>(closure.captures[i].get()) : nullptr;
    if (!field || !capture || !field->type || !TypesEqual(*field->type, capture->type)) return false;
  }
  return true;
}

/// False when the forwarded call does not check; true once the closure is lowered or uses the
/// method's class; and true, doing nothing, for a body that is not a method call.
bool CheckMethodReference(FunctionNode& closure, VariablesStack& context, bool& handled) {
  FunctionCallNode* call = ForwardedCall(closure);
  handled = call != nullptr;
  if (!call) return true;
  // The body is checked here ahead of any lowering, because the method is known only once the
  // call's callee has been resolved.
  context.enclosingStatements.push_back(&closure);
  context.OpenScope(true);
  for (size_t i = 0; i < closure.parameters.size(); ++i)
    if (bpParam* parameter = AsParameter(closure.parameters[i]))
      context.DeclareParameter(*parameter, parameter->type, static_cast<int32_t>(i), parameter->name);
  for (const NodePtr& node : closure.captures)
    if (node && node->kind == kCaptureNode) bpCapture::Declare(static_cast<const bpCapture&>(*node), context);
  // The result is kept until the scope and the statement stack are restored, so a failed check
  // leaves both balanced.
  bool checked;
  {
    ExpectedTypeScope unsteered(context, nullptr);
    checked = closure.body->TypeCheck(context);
  }
  context.CloseScope();
  context.enclosingStatements.pop_back();
  if (!checked) return false;
  // A callee that is not a member access, such as a plain function, is handed back to
  // FunctionNode::TypeCheck, which lowers the closure in the ordinary way.
  if (!call->callee || call->callee->kind != kIndexNode) {
    handled = false;
    return true;
  }
  auto& callee = static_cast<IndexNode&>(*call->callee);
  // Stays null when the member access did not lead to a function definition; the closure is then
  // lowered without being remembered for reuse.
  FunctionDef* method = callee.resolved && callee.resolved->kind == kFunctionDefNode
                            ? static_cast<FunctionDef*>(callee.resolved)
                            : nullptr;
  const std::string className = "ScopeNode" + MethodReferenceName(callee);
  if (method && method->referenceScopeClass && !FitsCaptures(*method->referenceScopeClass, closure)) {
    // Reached through another receiver (a coroutine's machine): a class of its own.
    LowerClosure(closure, context, MadeClassName(className.c_str(), context));
    return true;
  }
  if (method && method->referenceScopeClass) {
    // A later reference to the same method needs just a new object of the existing class, filled
    // with this closure's captures.
    closure.scopeClass = method->referenceScopeClass;
    CreateScopeObject(closure, context);
    closure.type = bpType(kClosureKind);
    for (const NodePtr& node : closure.parameters)
      if (bpParam* parameter = AsParameter(node)) closure.type.templateArgs.push_back(parameter->type);
    closure.type.templateArgs.push_back(method->returnType);
    closure.type.Resolve(context, &closure);
    // The shared class already has a forwarding body in its "Call", so this copy is dropped. Later
    // checks are stopped by objectCreation before they would notice the null body.
    closure.body.reset();
    return true;
  }
  // The first reference lowers the closure and leaves its class on the method for the next one.
  ClassDef& made = LowerClosure(closure, context, className);
  if (method) {
    method->referenceScopeClass = &made;
    // The class is the run's: a later run makes its own.
    context.undoOnEnd.push_back([method] { method->referenceScopeClass = nullptr; });
  }
  return true;
}

}  // namespace

bool FunctionNode::TypeCheck(VariablesStack& context) {
  // Captures are numbered after the parameters: with two parameters, the first capture gets index
  // 2. LowerClosure appends them to the static function's parameters in that same order.
  for (size_t k = 0; k < captures.size(); ++k) {
    if (!captures[k] || captures[k]->kind != kCaptureNode) continue;
    if (!bpCapture::Resolve(static_cast<bpCapture&>(*captures[k]), context, *this,
                            static_cast<int32_t>(parameters.size() + k)))
      return false;
  }
  if (isFunctionPointer || ExpectedOf(context, kFuncPtrKind)) return CheckAsFunctionPointer(*this, context);
  // An earlier check has already lowered the closure. Full lowering sets both members, while reuse
  // of a method's class sets just objectCreation, so both are tested, and before the body, which
  // is null by then.
  if (staticFunction || objectCreation) return true;
  if (!body) return false;
  InferSingleParameter(*this, context);
  for (NodePtr& node : parameters)
    if (bpParam* parameter = AsParameter(node); parameter && HasType(parameter->type))
      parameter->type.Resolve(context, parameter);
  if (isMethodReference) {
    bool handled = false;
    if (!CheckMethodReference(*this, context, handled)) return false;
    if (handled) return true;
  }
  LowerClosure(*this, context, MadeClassName("ScopeNode", context));
  return true;
}

// The first return settles the type and later ones must convert to it: after an int, a float is
// checked against int. A null type on the first return means void.
void FunctionNode::AdoptReturnType(const bpType* returned, VariablesStack& context, const INode* node) {
  if (returnTypeKnown) {
    CheckConversion(context, &returnType, returned, node, false);
    return;
  }
  returnType = returned ? *returned : VoidType;
  returnTypeKnown = 1;
}

// The class stores a plain pointer and does not own the closure. Outside a class nothing is
// registered.
void FunctionNode::RegisterWithClass(VariablesStack& context, FunctionNode& closure) {
  if (!context.classStack.empty() && context.classStack.back()) context.classStack.back()->closures.push_back(&closure);
}

NodePtr FunctionNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<FunctionNode>(*this);
  // The body comes from WrittenBody and not from the member, which lowering leaves null.
  if (const INode* written = WrittenBody()) copy->body = written->Clone(names, types);
  for (const NodePtr& parameter : parameters) copy->parameters.push_back(CloneChild(parameter, names, types));
  for (const NodePtr& capture : captures) copy->captures.push_back(CloneChild(capture, names, types));
  return copy;
}

void FunctionNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  if (body) {
    // Before lowering the closure still holds its body. Afterwards the walk looks in the scope
    // class's last method: first statement, return value, call, callee, body. If that shape does
    // not match, the first statement itself is visited, with this closure as the parent either
    // way.
    body->Visit(this, callable);
  } else if (scopeClass && !scopeClass->methods.empty() && scopeClass->methods.back() &&
             scopeClass->methods.back()->kind == kFunctionDefNode) {
    INode* method = static_cast<FunctionDef&>(*scopeClass->methods.back()).body.get();
    auto* block = method && method->kind == kBlockNode ? static_cast<BlockNode*>(method) : nullptr;
    INode* first = block && !block->statements.empty() ? block->statements[0].get() : nullptr;
    INode* call = first && first->kind == kReturnNode ? static_cast<ReturnNode*>(first)->value.get() : nullptr;
    INode* callee = call && call->kind == kFunctionCallNode ? static_cast<FunctionCallNode*>(call)->callee.get() : nullptr;
    if (callee && callee->kind == kFunctionNode && static_cast<FunctionNode*>(callee)->body)
      static_cast<FunctionNode*>(callee)->body->Visit(this, callable);
    else if (first)
      first->Visit(this, callable);
  }
  for (NodePtr& parameter : parameters)
    if (parameter) parameter->Visit(this, callable);
  for (NodePtr& capture : captures)
    if (capture) capture->Visit(this, callable);
}

// The walk goes from the innermost scope outwards, parameters before locals at each level, so
// a capture binds the name the closure's own text would see there.
bool bpCapture::Resolve(bpCapture& capture, VariablesStack& context, FunctionNode& closure, int32_t index) {
  capture.index = index;
  // Both scope lists are read with the same index, so they must stay the same length.
  for (size_t i = context.localScopes.size(); i-- > 0;) {
    if (ScopeEntry* entry = context.parameterScopes[i]->Find(capture.name)) {
      capture.type = entry->type;
      capture.definition = entry->node;
      // Set for a captured parameter; a captured local is identified by its definition.
      capture.sourceIndex = entry->index;
      return true;
    }
    if (VarDefNode** local = context.localScopes[i]->Find(capture.name)) {
      capture.definition = *local;
      // A local whose type is not known yet does not end the search, which goes on in the outer
      // scopes.
      if (const bpType* type = (*local)->GetType(); type && HasType(*type)) {
        capture.type = *type;
        return true;
      }
    }
  }
  context.AddError(FormatNameMessage("Could not resolve %s for capturing", capture.name), &closure);
  return false;
}

// Must follow a successful Resolve, which supplies the type and the index used here.
void bpCapture::Declare(const bpCapture& capture, VariablesStack& context) {
  context.DeclareParameter(capture, capture.type, capture.index, capture.name);
}

// The substitution lists are not needed: checking the copied closure resolves its captures again
// and takes their types from the scopes around it.
NodePtr bpCapture::Clone(const std::vector<std::string>&, const std::vector<bpType>&) const {
  auto copy = CopyOf<bpCapture>(*this);
  copy->name = name;
  copy->isQualified = isQualified;
  copy->referenceMode = referenceMode;
  return copy;
}
