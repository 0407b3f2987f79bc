// while, do-while, for, and foreach over arrays, enumerators and indexable objects.
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/codegen/codegen_access.h"
#include "script/codegen/codegen_control.h"
#include "script/codegen/codegen_nodes.h"

#include <algorithm>

namespace {

/// An expression statement of the loop's own, whose temporaries go with each run of it.
void GenerateStatement(MIRGenContext& context, INode* statement) {
  if (!statement) return;
  ++context.statementDepth;
  GenerateNode(context, *statement);
  EndStatement(context);
}

bool GenerateWhile(MIRGenContext& context, INode& node, const GenRequest&) {
  auto& loop = static_cast<WhileNode&>(node);
  MIR_label_t body = MIR_new_label(context.mir);
  MIR_label_t end = MIR_new_label(context.mir);
  MIR_label_t test = MIR_new_label(context.mir);
  {
    JumpTargetScope target(context, node, end, test);
    if (loop.isDoWhile) {
      Emit(context, body);
      GenerateScoped(context, loop.body.get());
      Emit(context, test);
      GenerateCondition(context, loop.condition.get(), body, end, true);
    } else {
      Emit(context, test);
      GenerateCondition(context, loop.condition.get(), body, end);
      Emit(context, body);
      GenerateScoped(context, loop.body.get());
      Emit(context, MIR_JMP, LabelOp(context, test));
    }
  }
  Emit(context, end);
  context.value = MIR_op_t{};
  context.owned = 0;
  return false;
}

bool GenerateFor(MIRGenContext& context, INode& node, const GenRequest&) {
  auto& loop = static_cast<ForNode&>(node);
  MIR_label_t end = MIR_new_label(context.mir);
  MIR_label_t step = MIR_new_label(context.mir);
  MIR_label_t body = MIR_new_label(context.mir);
  MIR_label_t test = MIR_new_label(context.mir);
  OpenTempScope(context);
  for (NodePtr& initializer : loop.initializers) GenerateStatement(context, initializer.get());
  {
    JumpTargetScope target(context, node, end, step);
    Emit(context, test);
    if (loop.condition) GenerateCondition(context, loop.condition.get(), body, end);
    Emit(context, body);
    GenerateScoped(context, loop.body.get());
    Emit(context, step);
    GenerateStatement(context, loop.increment.get());
    Emit(context, MIR_JMP, LabelOp(context, test));
  }
  Emit(context, end);
  CloseTempScope(context);
  context.value = MIR_op_t{};
  context.owned = 0;
  return false;
}

/// The collection's value in the loop's own register, which holds a reference of its own.
void HoldCollection(MIRGenContext& context, INode& collection, const bpType& type, MIR_op_t held) {
  GenRequest request;
  request.expected = &type;
  request.destination = RegisterOf(held);
  GenerateNode(context, collection, request);
  const MIR_op_t value = context.value.mode == MIR_OP_UNDEF ? Int(context, 0) : context.value;
  const bool landed = RegisterOf(value) == RegisterOf(held);
  if (!landed) Emit(context, MIR_MOV, held, value);
  const bool isNull = value.mode == MIR_OP_INT;
  if (isNull || (landed && context.owned) || (!landed && context.owned && TakeStatementTemporary(context, value))) return;
  EmitAcquire(context, held, false, &type);
}

// A loop over indices 0 .. upper-1: its labels and registers.
struct TCountedLoop {
  MIR_label_t top, end, next;
  MIR_op_t index, upper;
};

TCountedLoop BeginCountedLoop(MIRGenContext& context) {
  TCountedLoop counted{MIR_new_label(context.mir), MIR_new_label(context.mir), MIR_new_label(context.mir), {}, {}};
  OpenTempScope(context);
  counted.index = Reg(context, NewRegister(context, "index"));
  counted.upper = Reg(context, NewRegister(context, "upper"));
  Emit(context, MIR_MOV, counted.index, Int(context, 0));
  return counted;
}

// The body with item as the loop variable, inside the iteration's temporaries scope.
void GenerateCountedBody(MIRGenContext& context, ForeachNode& loop, const MIR_op_t& item) {
  context.loopRegisters.emplace_back(&loop, RegisterOf(item));
  GenerateScoped(context, loop.body.get());
  context.loopRegisters.pop_back();
  CloseTempScope(context);
}

void EndCountedLoop(MIRGenContext& context, const TCountedLoop& counted) {
  Emit(context, counted.next);
  Emit(context, MIR_ADD, counted.index, counted.index, Int(context, 1));
  Emit(context, MIR_BLTS, LabelOp(context, counted.top), counted.index, counted.upper);
  Emit(context, counted.end);
  CloseTempScope(context);
}

void GenerateArrayForeach(MIRGenContext& context, ForeachNode& loop, const bpType& type) {
  const bpType element = type.templateArgs.empty() ? loop.elementType : type.templateArgs[0];
  const TCountedLoop counted = BeginCountedLoop(context);
  const MIR_op_t& index = counted.index;
  const MIR_op_t& upper = counted.upper;
  const MIR_op_t array = ResultOperand(context, type, kNoDestination, "feobj", false, true);
  HoldCollection(context, *loop.collection, type, array);
  EmitNullCheck(context, array);
  Emit(context, MIR_MOV, upper, Mem(context, MIR_T_I64, RegisterOf(array), 16));
  Emit(context, MIR_BGES, LabelOp(context, counted.end), index, upper);
  {
    JumpTargetScope target(context, loop, counted.end, counted.next);
    Emit(context, counted.top);
    OpenTempScope(context);
    const MIR_op_t item = ResultOperand(context, element, kNoDestination, "lobj", false, true);
    const MIR_reg_t address = ElementAddress(context, RegisterOf(array), index, ValueSize(element), "idx");
    if (IsInlineValue(element)) {
      EmitStructClone(context, item, Reg(context, address), element);
    } else {
      EmitLoad(context, element.kind, address, 0, item);
      if (element.IsRefCounted() && !element.isRef) EmitAcquire(context, item, false, &element);
    }
    GenerateCountedBody(context, loop, item);
  }
  EndCountedLoop(context, counted);
}

const bpType& ReturnOf(INode& method) {
  const std::vector<bpType>& types = method.GetType()->templateArgs;
  return types.empty() ? VoidType : types.back();
}

bool IsScriptMethod(const INode* method) {
  return method && (method->kind == kFunctionDefNode || method->kind == kIFunctionDefNode);
}

/// A count held in a property, which its getter reads.
bool IsCountProperty(const INode* member) { return member && member->kind == kFieldDefNode; }

bool IsStaticMember(const INode& member) {
  if (IsCountProperty(&member)) return static_cast<const FieldDef&>(member).isStatic;
  return member.kind == kFunctionDefNode && static_cast<const FunctionDef&>(member).isStatic;
}

/// method(arguments) on the receiver into result, dispatched as a call through the receiver
/// is; a static method takes no receiver.
void EmitReceiverCall(MIRGenContext& context, INode& method, MIR_op_t receiver, MIR_op_t result,
                      std::vector<MIR_op_t> arguments = {}) {
  std::vector<MIR_op_t> operands{MIR_op_t{}, result};
  if (IsStaticMember(method)) {
    operands[0] = CalleeOperand(context, method, 0);
  } else {
    EmitNullCheck(context, receiver);
    operands[0] = CalleeOperand(context, method, RegisterOf(receiver));
    operands.push_back(receiver);
  }
  if (operands[0].mode == MIR_OP_UNDEF) return;
  operands.insert(operands.end(), arguments.begin(), arguments.end());
  EmitCall(context, PrototypeOfFunctionType(context, *method.GetType()), operands);
}

// The loop variable is the enumerator that GetEnumerator gives; MoveNext tells whether it has
// an element.
void GenerateEnumeratorForeach(MIRGenContext& context, ForeachNode& loop, const bpType& type) {
  MIR_label_t end = MIR_new_label(context.mir);
  MIR_label_t next = MIR_new_label(context.mir);
  OpenTempScope(context);
  ++context.statementDepth;
  const MIR_op_t walked = ResultOperand(context, type, kNoDestination, "enumerator", false, true);
  HoldCollection(context, *loop.collection, type, walked);
  const MIR_op_t enumerator = ResultOperand(context, ReturnOf(*loop.getEnumerator), kNoDestination, "enumerated", false, true);
  EmitReceiverCall(context, *loop.getEnumerator, walked, enumerator);
  EndStatement(context);
  {
    JumpTargetScope target(context, loop, end, next);
    Emit(context, next);
    const MIR_op_t more = Reg(context, NewRegister(context, "more"));
    EmitReceiverCall(context, *loop.moveNext, enumerator, more);
    Emit(context, MIR_BF, LabelOp(context, end), more);
    context.loopRegisters.emplace_back(&loop, RegisterOf(enumerator));
    GenerateScoped(context, loop.body.get());
    context.loopRegisters.pop_back();
    Emit(context, MIR_JMP, LabelOp(context, next));
  }
  Emit(context, end);
  CloseTempScope(context);
}

// Len() or the property Len gives the count, once; Index(i) each element.
void GenerateIndexedForeach(MIRGenContext& context, ForeachNode& loop, const bpType& type) {
  const TCountedLoop counted = BeginCountedLoop(context);
  const MIR_op_t& index = counted.index;
  const MIR_op_t& upper = counted.upper;
  MIR_op_t held{};
  if (!IsStaticMember(*loop.lenMember) || !IsStaticMember(*loop.indexMember)) {
    held = ResultOperand(context, type, kNoDestination, "feobj", false, true);
    HoldCollection(context, *loop.collection, type, held);
  }
  if (IsCountProperty(loop.lenMember)) {
    const auto& count = static_cast<const FieldDef&>(*loop.lenMember);
    if (!count.isStatic) EmitNullCheck(context, held);
    EmitGetterCall(context, count, count.isStatic ? 0 : RegisterOf(held), count.isStatic ? nullptr : &type, count.type, upper);
  } else {
    EmitReceiverCall(context, *loop.lenMember, held, upper);
  }
  Emit(context, MIR_BGES, LabelOp(context, counted.end), index, upper);
  {
    JumpTargetScope target(context, loop, counted.end, counted.next);
    Emit(context, counted.top);
    OpenTempScope(context);
    const MIR_op_t item = ResultOperand(context, ReturnOf(*loop.indexMember), kNoDestination, "lobj", false, true);
    EmitReceiverCall(context, *loop.indexMember, held, item, {index});
    GenerateCountedBody(context, loop, item);
  }
  EndCountedLoop(context, counted);
}

bool GenerateForeach(MIRGenContext& context, INode& node, const GenRequest&) {
  auto& loop = static_cast<ForeachNode&>(node);
  context.value = MIR_op_t{};
  context.owned = 0;
  const bpType* type = loop.collection ? loop.collection->GetType() : nullptr;
  if (type && type->kind == kRangeKind && !type->isRef) GenerateRangeForeach(context, loop);
  else if (type && loop.getEnumerator && loop.moveNext) GenerateEnumeratorForeach(context, loop, *type);
  else if (type && type->kind == kArrayKind && !type->isRef) GenerateArrayForeach(context, loop, *type);
  else if (type && (IsScriptMethod(loop.lenMember) || IsCountProperty(loop.lenMember)) && IsScriptMethod(loop.indexMember))
    GenerateIndexedForeach(context, loop, *type);
  context.value = MIR_op_t{};
  context.owned = 0;
  return false;
}

}  // namespace

MIR_reg_t LoopRegister(const MIRGenContext& context, const INode& loop) {
  auto found = std::find_if(context.loopRegisters.rbegin(), context.loopRegisters.rend(),
                            [&loop](const auto& entry) { return entry.first == &loop; });
  return found == context.loopRegisters.rend() ? 0 : found->second;
}

void InstallLoopNodeGenerators() {
  SetNodeGenerator(kWhileNode, GenerateWhile);
  SetNodeGenerator(kForNode, GenerateFor);
  SetNodeGenerator(kForeachNode, GenerateForeach);
}
