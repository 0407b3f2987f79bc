// A coroutine's body split into numbered states: each suspension point closes a state, and
// loops, branches and switches holding one become states that jump to each other through
// the dispatch loop of "Resume".
#include "script/ast/built_nodes.h"
#include "script/ast/class_def.h"
#include "script/ast/coroutine_hoisting.h"
#include "script/ast/coroutine_lowering.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

/// Where breaks and continues of the statements being moved go.
struct Targets {
  int32_t continueState = -1;
  int32_t breakState = -1;
  bool insideLoop = false;
  bool nested = false;  ///< not the function's own block: a suspension there leaves "Resume"
};

/// The node as a block: a single statement gets a block of its own.
BlockNode& AsBlock(NodePtr& node) {
  if (!node || node->kind != kBlockNode) {
    auto block = MakeNode<BlockNode>();
    if (node) {
      block->range = node->range;
      block->statements.push_back(std::move(node));
    }
    node = std::move(block);
  }
  return static_cast<BlockNode&>(*node);
}

class StateSplitter {
public:
  StateSplitter(VariablesStack& context, StateMachine& machine, const SourceRange& where)
      : context_(context), machine_(machine), where_(where) {}

  void Prologue(FunctionDef& function, BlockNode& body) {
    auto creation = MakeNode<NewNode>();
    creation->type = ClassTypeOf(*machine_.machineClass);
    for (NodePtr& node : function.parameters) {
      if (!node || node->kind != kParamNode) continue;
      auto& parameter = static_cast<bpParam&>(*node);
      const std::string field = HoistVariable(machine_, parameter.name, &parameter.type);
      machine_.parameterFields[parameter.name] = field;
      creation->initializers.push_back(NewInitializer{field, NameReference(parameter.name)});
      machine_.hoistedParameters.push_back(&parameter);
    }
    NodePtr start;
    if (machine_.coroutineTyped) {
      auto result = MakeNode<ReturnNode>();
      result->value = std::move(creation);
      start = std::move(result);
    } else {
      auto call = MakeNode<FunctionCallNode>();
      call->range = body.range;
      call->callee = MemberOf(std::move(creation), "Resume", body.range);
      start = std::move(call);
    }
    body.statements.insert(body.statements.begin(), std::move(start));
    machine_.currentState = NewState();
  }

  /// Where the coroutine has run to its end.
  void End() { MarkEnding(); }

  /// Moves the statements from position first on; the block keeps the ones before.
  void Split(BlockNode& source, size_t first, const Targets& targets) {
    NodeList taken;
    for (size_t i = first; i < source.statements.size(); ++i) taken.push_back(std::move(source.statements[i]));
    source.statements.resize(std::min(first, source.statements.size()));
    for (NodePtr& statement : taken)
      if (statement) Handle(std::move(statement), source, targets);
  }

private:
  int32_t NewState() {
    auto block = MakeNode<BlockNode>();
    machine_.fill.push_back(block.get());
    machine_.states.push_back(std::move(block));
    return static_cast<int32_t>(machine_.states.size()) - 1;
  }
  int32_t NextStateNumber() const { return static_cast<int32_t>(machine_.states.size()); }
  BlockNode& Current() { return *machine_.fill[static_cast<size_t>(machine_.currentState)]; }
  void Append(NodePtr statement) { Current().statements.push_back(std::move(statement)); }

  void MarkEnding() {
    auto marker = MakeNode<BlockNode>();
    machine_.endings.emplace_back(&Current(), marker.get());
    Append(std::move(marker));
  }

  NodePtr SetState(int32_t state) const {
    auto store = MakeNode<AssignNode>();
    store->range = where_;
    store->target = NameReference("__state");
    store->value = MakeNode<IntNode>(state);
    return store;
  }
  void Jump(BlockNode& block, int32_t state) {
    block.statements.push_back(SetState(state));
    auto next = MakeNode<ContinueNode>();
    next->range = where_;
    block.statements.push_back(std::move(next));
  }
  /// Leaves "Resume" from a nested block; a coroutine-typed one answers that nothing was produced.
  NodePtr LeaveResume() const {
    auto leave = MakeNode<ReturnNode>();
    leave->range = where_;
    if (machine_.coroutineTyped) leave->value = MakeNode<BoolNode>();
    return leave;
  }
  /// if (c.Not()) jump to the state.
  void ExitUnless(BlockNode& block, NodePtr condition, int32_t state) {
    auto negated = MakeNode<FunctionCallNode>();
    negated->range = where_;
    negated->callee = MemberOf(std::move(condition), "Not", where_);
    auto exit = MakeNode<BranchNode>();
    exit->condition = std::move(negated);
    auto leave = MakeNode<BlockNode>();
    Jump(*leave, state);
    exit->thenBlock = std::move(leave);
    block.statements.push_back(std::move(exit));
  }

  /// Lowers a nested block into the block, which stands for the current state meanwhile.
  void SplitInto(BlockNode& into, NodePtr& nested, const Targets& targets) {
    const int32_t state = machine_.currentState;
    BlockNode* own = machine_.fill[static_cast<size_t>(state)];
    machine_.fill[static_cast<size_t>(state)] = &into;
    Split(AsBlock(nested), 0, targets);
    machine_.fill[static_cast<size_t>(state)] = own;
  }

  void Handle(NodePtr statement, BlockNode& source, const Targets& targets) {
    const StatementScan scan = ScanStatement(*statement, &source, context_, machine_);
    INode& node = *statement;
    switch (node.kind) {
      case kVarDefNode: return HoistLocal(std::move(statement));
      case kFunctionCallNode:
        if (IsSuspendingCall(node)) return Suspend(std::move(statement), targets);
        break;
      case kReturnNode:
        if (static_cast<ReturnNode&>(node).isYield) return YieldReturn(std::move(statement));
        break;
      case kBreakNode:
        if (static_cast<BreakNode&>(node).isYield) return YieldBreak(std::move(statement), targets);
        if (targets.breakState >= 0) return Leave(std::move(statement), targets.breakState);
        break;
      case kContinueNode:
        if (targets.continueState >= 0) return Leave(std::move(statement), targets.continueState);
        break;
      case kWhileNode:
        if (scan.hasSuspension) return LowerWhile(std::move(statement), scan);
        break;
      case kForNode:
        if (scan.hasSuspension) return LowerFor(std::move(statement), source);
        break;
      case kBranchNode:
        if (scan.hasSuspension) return LowerBranch(std::move(statement), targets);
        if (targets.insideLoop) RedirectJumps(node, targets);
        break;
      case kSwitchNode:
        if (scan.hasSuspension) return LowerSwitch(std::move(statement), targets);
        if (targets.insideLoop) RedirectJumps(node, targets);
        break;
      case kBlockNode:
        if (scan.hasSuspension) {
          Split(static_cast<BlockNode&>(node), 0, targets);
          machine_.dropped.push_back(std::move(statement));
          return;
        }
        if (targets.insideLoop) RedirectJumps(node, targets);
        break;
      case kForeachNode:
        if (scan.hasSuspension) context_.AddError("foreach cannot be used with states inside", &node);
        break;
      default: break;
    }
    Append(std::move(statement));
  }

  void HoistLocal(NodePtr statement) {
    auto& definition = static_cast<VarDefNode&>(*statement);
    const std::string field = HoistVariable(machine_, definition.name, definition.type.get());
    machine_.localFields[&definition] = field;
    machine_.hoistedLocals.push_back(&definition);
    if (definition.initializer) {
      // Placed at the declaration, so that a report about the value names its line.
      auto store = MakeNode<AssignNode>();
      store->range = definition.range;
      store->target = NameReference(field, where_);
      store->value = std::move(definition.initializer);
      Append(std::move(store));
    }
    machine_.dropped.push_back(std::move(statement));
  }

  void Suspend(NodePtr statement, const Targets& targets) {
    auto& call = static_cast<FunctionCallNode&>(*statement);
    Append(SetState(NextStateNumber()));
    // The placeholder the check (or the stored form) put first becomes the machine, which the
    // engine resumes; a call without one keeps its own arguments after it.
    if (!call.arguments.empty() && call.arguments[0] && call.arguments[0]->kind == kNullNode)
      call.arguments[0] = NameReference("this");
    else
      call.arguments.insert(call.arguments.begin(), NameReference("this"));
    call.suspendArgumentAdded = 1;
    Append(std::move(statement));
    if (targets.nested) Append(LeaveResume());
    machine_.currentState = NewState();
  }

  void YieldReturn(NodePtr statement) {
    auto& yield = static_cast<ReturnNode&>(*statement);
    Append(SetState(NextStateNumber()));
    if (yield.value) {
      auto store = MakeNode<AssignNode>();
      store->range = where_;
      store->target = NameReference("Current", where_);
      store->value = std::move(yield.value);
      Append(std::move(store));
    }
    auto produced = MakeNode<ReturnNode>();
    produced->range = where_;
    auto answer = MakeNode<BoolNode>();
    answer->range = where_;
    answer->value = 1;
    produced->value = std::move(answer);
    Append(std::move(produced));
    machine_.dropped.push_back(std::move(statement));
    machine_.currentState = NewState();
  }

  void YieldBreak(NodePtr statement, const Targets& targets) {
    MarkEnding();
    Append(SetState(NextStateNumber()));
    if (targets.nested) Append(LeaveResume());
    machine_.dropped.push_back(std::move(statement));
    machine_.currentState = NewState();
  }

  void Leave(NodePtr statement, int32_t state) {
    Jump(Current(), state);
    machine_.dropped.push_back(std::move(statement));
  }

  /// The end of the body goes on in the continue state, when there is one.
  void EnterContinueState(int32_t continueState) {
    if (continueState < 0) return;
    Jump(Current(), continueState);
    machine_.currentState = continueState;
  }

  void LowerWhile(NodePtr statement, const StatementScan& scan) {
    auto& loop = static_cast<WhileNode&>(*statement);
    machine_.needsDispatchLoop = 1;
    BlockNode& before = Current();
    const int32_t head = NewState();
    const int32_t after = NewState();
    if (loop.condition) ExitUnless(*machine_.fill[static_cast<size_t>(head)], std::move(loop.condition), after);
    const int32_t continueState = scan.hasContinue ? NewState() : -1;
    int32_t start = head;
    // A do-while's first pass skips the test: the body has a state of its own after it.
    if (loop.isDoWhile) {
      start = NewState();
      Jump(*machine_.fill[static_cast<size_t>(head)], start);
    }
    Jump(before, start);
    machine_.currentState = start;
    Split(AsBlock(loop.body), 0, Targets{continueState, after, true, true});
    EnterContinueState(continueState);
    Jump(Current(), head);
    machine_.currentState = after;
    machine_.dropped.push_back(std::move(statement));
  }

  void LowerFor(NodePtr statement, BlockNode& source) {
    auto& loop = static_cast<ForNode&>(*statement);
    machine_.needsDispatchLoop = 1;
    for (NodePtr& initializer : loop.initializers) {
      if (!initializer) continue;
      if (initializer->kind == kVarDefNode) HoistLocal(std::move(initializer));
      else Append(std::move(initializer));
    }
    const StatementScan scan = ScanStatement(loop, &source, context_, machine_);
    BlockNode& before = Current();
    const int32_t head = NewState();
    const int32_t after = NewState();
    Jump(before, head);
    if (loop.condition) ExitUnless(*machine_.fill[static_cast<size_t>(head)], std::move(loop.condition), after);
    const int32_t continueState = scan.hasContinue ? NewState() : -1;
    machine_.currentState = head;
    Split(AsBlock(loop.body), 0, Targets{continueState, after, true, true});
    EnterContinueState(continueState);
    if (loop.increment) Append(std::move(loop.increment));
    Jump(Current(), head);
    machine_.currentState = after;
    machine_.dropped.push_back(std::move(statement));
  }

  void LowerBranch(NodePtr statement, const Targets& outer) {
    auto& branch = static_cast<BranchNode&>(*statement);
    machine_.needsDispatchLoop = 1;
    const int32_t start = machine_.currentState;
    const Targets inner{outer.continueState, outer.breakState, outer.insideLoop, true};
    // An else-if is lowered as the if statement inside an else block.
    if (branch.elseBranch && branch.elseBranch->kind != kBlockNode) AsBlock(branch.elseBranch);
    auto lowered = MakeNode<BranchNode>();
    lowered->range = where_;
    lowered->condition = std::move(branch.condition);
    lowered->thenBlock = MakeNode<BlockNode>();
    if (branch.elseBranch) lowered->elseBranch = MakeNode<BlockNode>();
    BlockNode& thenBlock = static_cast<BlockNode&>(*lowered->thenBlock);
    BlockNode* elseBlock = static_cast<BlockNode*>(lowered->elseBranch.get());
    Append(std::move(lowered));
    const int32_t join = NewState();
    SplitInto(thenBlock, branch.thenBlock, inner);
    Jump(machine_.currentState == start ? thenBlock : Current(), join);
    machine_.currentState = start;
    if (elseBlock) {
      SplitInto(*elseBlock, branch.elseBranch, inner);
      Jump(machine_.currentState == start ? *elseBlock : Current(), join);
    } else {
      Jump(Current(), join);
    }
    machine_.currentState = join;
    machine_.dropped.push_back(std::move(statement));
  }

  void LowerSwitch(NodePtr statement, const Targets& outer) {
    auto& written = static_cast<SwitchNode&>(*statement);
    machine_.needsDispatchLoop = 1;
    const int32_t start = machine_.currentState;
    const int32_t after = NewState();
    const Targets inner{outer.continueState, after, true, true};
    auto lowered = MakeNode<SwitchNode>();
    lowered->value = std::move(written.value);
    SwitchNode& cases = *lowered;
    Append(std::move(lowered));
    auto lowerCase = [&](NodePtr& block) {
      auto into = MakeNode<BlockNode>();
      BlockNode& target = *into;
      machine_.currentState = start;
      SplitInto(target, block, inner);
      Jump(machine_.currentState == start ? target : Current(), after);
      return into;
    };
    for (size_t i = 0; i < written.caseBlocks.size(); ++i) {
      cases.caseValues.push_back(i < written.caseValues.size() ? std::move(written.caseValues[i]) : NodeList());
      cases.caseBlocks.push_back(lowerCase(written.caseBlocks[i]));
    }
    if (written.defaultBlock) cases.defaultBlock = lowerCase(written.defaultBlock);
    machine_.currentState = start;
    Jump(Current(), after);
    machine_.currentState = after;
    machine_.dropped.push_back(std::move(statement));
  }

  /// Breaks and continues inside a statement moved whole that leave the lowered loop or
  /// switch around it become jumps; those of loops and switches inside it stay.
  void RedirectJumps(INode& statement, const Targets& targets) {
    std::unordered_set<const INode*> inside;
    std::vector<std::pair<BlockNode*, INode*>> leaving;
    statement.Visit(nullptr, [&](INode* parent, INode* node) {
      const int32_t kind = node->kind;
      if (kind == kWhileNode || kind == kForNode || kind == kForeachNode || kind == kSwitchNode || kind == kFunctionNode)
        inside.insert(node);
      if ((kind == kBreakNode || kind == kContinueNode) && parent && parent->kind == kBlockNode)
        leaving.emplace_back(static_cast<BlockNode*>(parent), node);
    });
    for (auto [block, jump] : leaving) {
      const bool isBreak = jump->kind == kBreakNode;
      if (isBreak && static_cast<BreakNode*>(jump)->isYield) continue;
      INode* target = isBreak ? static_cast<BreakNode*>(jump)->target : static_cast<ContinueNode*>(jump)->target;
      const int32_t state = isBreak ? targets.breakState : targets.continueState;
      if (!target || inside.count(target) || state < 0) continue;
      // Clang 14 captures no structured binding.
      auto at = std::find_if(block->statements.begin(), block->statements.end(),
                             [leaver = jump](const NodePtr& each) { return each.get() == leaver; });
      if (at == block->statements.end()) continue;
      machine_.dropped.push_back(std::move(*at));
      const auto index = at - block->statements.begin();
      block->statements.erase(at);
      BlockNode replacement;
      Jump(replacement, state);
      for (NodePtr& each : replacement.statements) each->range = SourceRange{};
      block->statements.insert(block->statements.begin() + index, std::make_move_iterator(replacement.statements.begin()),
                               std::make_move_iterator(replacement.statements.end()));
    }
  }

  VariablesStack& context_;
  StateMachine& machine_;
  SourceRange where_;
};

}  // namespace

void BlockNode::CreateStateMachine(FunctionDef& function, VariablesStack& context, StateMachine& machine,
                                   int32_t continueState, int32_t breakState, bool insideLoop, int32_t nextState) {
  StateSplitter splitter(context, machine, range);
  const bool topLevel = nextState == -1;
  if (topLevel) splitter.Prologue(function, *this);
  splitter.Split(*this, topLevel ? 1 : 0, Targets{continueState, breakState, insideLoop, !topLevel});
  if (topLevel) splitter.End();
}
