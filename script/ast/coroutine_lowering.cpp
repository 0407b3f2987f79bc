// A checked coroutine becomes a state-machine class: its variables are fields, its body the
// states of "Resume", and the function itself creates the machine.
#include "script/ast/coroutine_lowering.h"

#include "script/ast/built_nodes.h"
#include "script/ast/class_def.h"
#include "script/ast/closure_lowering.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <algorithm>
#include <iterator>
#include <memory>

bool IsCoroutineType(const bpType& type) {
  return type.nameId == kCoroutineVoidName || type.nameId == kCoroutineName;
}

namespace {

/// What the lowering can't carry over: reported, and the function left as it is.
bool CanLower(const FunctionDef& function, VariablesStack& context) {
  if (!function.ownerClass) {
    context.AddError("only functions of a class can suspend", &function);
    return false;
  }
  bool fits = true;
  for (const NodePtr& node : function.parameters) {
    if (!node || node->kind != kParamNode || !static_cast<const bpParam&>(*node).type.isRef) continue;
    context.AddError(FormatNameMessage("a coroutine can't keep the ref parameter %s", static_cast<const bpParam&>(*node).name),
                     node.get());
    fits = false;
  }
  return fits;
}

/// The class with its constructor, destructor, "__state" and an empty "Resume".
FunctionDef& MakeMachineClass(FunctionDef& function, StateMachine& machine, VariablesStack& context) {
  auto made = MakeNode<ClassDef>();
  ClassDef& machineClass = *made;
  const std::string name = MadeClassName("StateMachine", context);
  machineClass.nameId = InternTypeName(name);
  if (machine.coroutineTyped) machineClass.baseNames.push_back(function.returnType.ToString(true));
  auto constructors = MakeNode<OverloadNode>();
  Owned<FunctionDef> constructor = BuiltMember(machineClass, kConstructorFunction);
  constructor->body = MakeNode<BlockNode>();
  constructors->overloads.push_back(std::move(constructor));
  machineClass.constructors = std::move(constructors);
  machineClass.destructor = BuiltMember(machineClass, kDestructorFunction);
  Owned<FunctionDef> resume = BuiltMember(machineClass, kOrdinaryFunction);
  resume->name = "Resume";
  resume->isVirtual = machine.coroutineTyped ? 0 : 1;
  resume->isOverride = machine.coroutineTyped ? 1 : 0;
  resume->returnType = machine.coroutineTyped ? BoolType : VoidType;
  resume->returnType.definition = nullptr;
  resume->functionType = bpType(kMemFuncPtrKind);
  resume->parameters.push_back(BuiltParameter(ClassTypeOf(machineClass), "this"));
  resume->body = MakeNode<BlockNode>();
  resume->stateMachine = &machine;
  FunctionDef& method = *resume;
  machineClass.methods.push_back(std::move(resume));
  auto state = MakeNode<VariableDef>();
  state->name = "__state";
  state->type = std::make_unique<bpType>(IntType);
  state->type->definition = nullptr;
  machineClass.fields.push_back(std::move(state));
  machine.fieldNames.insert("__state");
  machine.machineClass = &machineClass;
  context.localClasses[name] = &machineClass;
  context.runClasses.push_back(std::move(made));
  return method;
}

/// A closure kept in a field captures the machine: the field lets it go where the coroutine
/// ends, so the two don't keep each other alive. Closures handed out keep their machine.
void ReleaseClosures(StateMachine& machine) {
  std::vector<std::string> closures;
  for (const NodePtr& node : machine.machineClass->fields) {
    const auto* field = node && node->kind == kVariableDefNode ? static_cast<const VariableDef*>(node.get()) : nullptr;
    if (field && field->type && field->type->kind == kClosureKind) closures.push_back(field->name);
  }
  for (auto [block, marker] : machine.endings) {
    // Clang 14 captures no structured binding.
    auto at = std::find_if(block->statements.begin(), block->statements.end(),
                           [end = marker](const NodePtr& each) { return each.get() == end; });
    if (at == block->statements.end()) continue;
    NodeList releases;
    for (const std::string& name : closures) {
      auto release = MakeNode<AssignNode>();
      release->target = NameReference(name);
      release->value = MakeNode<NullNode>();
      releases.push_back(std::move(release));
    }
    at = block->statements.erase(at);
    block->statements.insert(at, std::make_move_iterator(releases.begin()), std::make_move_iterator(releases.end()));
  }
  machine.endings.clear();
}

/// switch (__state) { case 0: ... }, in the endless dispatch loop when states jump.
void BuildDispatch(FunctionDef& resume, StateMachine& machine) {
  auto dispatch = MakeNode<SwitchNode>();
  dispatch->value = NameReference("__state");
  for (size_t i = 0; i < machine.states.size(); ++i) {
    NodeList values;
    values.push_back(MakeNode<IntNode>(static_cast<int32_t>(i)));
    dispatch->caseValues.push_back(std::move(values));
    dispatch->caseBlocks.push_back(std::move(machine.states[i]));
  }
  machine.states.clear();
  machine.fill.clear();
  auto& body = static_cast<BlockNode&>(*resume.body);
  if (machine.needsDispatchLoop) {
    auto loop = MakeNode<ForNode>();
    auto inner = MakeNode<BlockNode>();
    inner->statements.push_back(std::move(dispatch));
    inner->statements.push_back(MakeNode<BreakNode>());
    loop->body = std::move(inner);
    body.statements.push_back(std::move(loop));
  } else {
    body.statements.push_back(std::move(dispatch));
  }
  if (machine.coroutineTyped) {
    auto finished = MakeNode<ReturnNode>();
    finished->value = MakeNode<BoolNode>();
    body.statements.push_back(std::move(finished));
  }
}

}  // namespace

void LowerCoroutine(FunctionDef& function, VariablesStack& context) {
  if (!function.body || function.body->kind != kBlockNode || !CanLower(function, context)) return;
  // The record lives as long as the run; the function forgets it when the run ends.
  auto owned = std::make_shared<StateMachine>();
  StateMachine& machine = *owned;
  context.undoOnEnd.push_back([owned, &function] {
    if (function.stateMachine == owned.get()) function.stateMachine = nullptr;
  });
  machine.coroutineTyped = IsCoroutineType(function.returnType);
  FunctionDef& resume = MakeMachineClass(function, machine, context);
  function.sourceBody = function.body->Clone({}, {});
  function.stateMachine = &machine;
  static_cast<BlockNode&>(*function.body).CreateStateMachine(function, context, machine, -1, -1, false, -1);
  ReleaseClosures(machine);
  BuildDispatch(resume, machine);
  machine.dropped.clear();
  machine.machineClass->Resolve(context);
  machine.machineClass->TypeCheck(context);
  function.checked = 0;
  function.TypeCheck(context);
}
