// Calls: of functions and of static, virtual, interface and native methods, of function
// pointers and closures; returns, closure values and creations, and the pass-through nodes.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/codegen/codegen_access.h"
#include "script/codegen/codegen_nodes.h"

namespace {

const bpType& ReturnTypeOf(const bpType& functionType) {
  return functionType.templateArgs.empty() ? VoidType : functionType.templateArgs.back();
}

const bpType* ParameterAt(const bpType& functionType, size_t index) {
  const std::vector<bpType>& types = functionType.templateArgs;
  return index + 1 < types.size() ? &types[index] : nullptr;
}

/// Equality and text of objects and raw pointers, which answer for null themselves.
bool AcceptsNullReceiver(const FunctionDef& method) {
  const ClassDef* owner = method.ownerClass;
  if (!owner) return false;
  auto* pointers = BasicTypeClasses().Find(kNativePtrKind);
  const bool pointer = pointers && pointers->value == owner;
  if (owner->nameId == kObjectName) return method.name == "ToString" || method.name == "Eq" || method.name == "Neq";
  return pointer && method.name == "ToString";
}

void Finish(MIRGenContext& context, MIR_op_t result, const bpType& returned, INode& node, const GenRequest& request) {
  context.value = result;
  context.owned = returned.IsRefCounted() && !returned.isRef ? 1 : 0;
  AdjustToInterface(context, *node.GetType(), request.expected, false);
}

// callee(arguments) of a value: a function pointer, or a closure whose code is its table's
// slot 2 and which is passed after the hidden result pointer.
bool GenerateValueCall(MIRGenContext& context, FunctionCallNode& call, const GenRequest& request) {
  const bpType& type = call.functionType;
  const bpType& returned = ReturnTypeOf(type);
  const MIR_op_t result = ResultOperand(context, returned, request.destination);
  std::vector<MIR_op_t> operands;
  MIR_reg_t closure = 0;
  GenerateNode(context, *call.callee);
  if (type.kind == kClosureKind) {
    closure = ValueRegister(context);
    EmitNullCheck(context, Reg(context, closure));
    const MIR_reg_t table = NewRegister(context, "vptr");
    Emit(context, MIR_MOV, Reg(context, table), Mem(context, MIR_T_I64, closure));
    Emit(context, MIR_MOV, Reg(context, table), Mem(context, MIR_T_I64, table, 16));
    operands.push_back(Reg(context, table));
  } else {
    // A function pointer held in storage may be null; calling it would end the program.
    if (RegisterOf(context.value)) EmitNullCheck(context, context.value);
    operands.push_back(context.value);
  }
  if (result.mode != MIR_OP_UNDEF) operands.push_back(result);
  if (closure) operands.push_back(Reg(context, closure));
  for (size_t n = 0; n < call.arguments.size(); ++n) {
    INode* argument = call.arguments[n].get();
    if (!argument) continue;
    GenRequest expected;
    expected.expected = ParameterAt(type, n);
    GenerateNode(context, *argument, expected);
    // The receiver of a member function pointer is the one argument that must not be null.
    if (n == 0 && type.kind == kMemFuncPtrKind && NeedsNullCheck(*argument->GetType()))
      EmitNullCheck(context, Reg(context, ValueRegister(context)));
    operands.push_back(context.value);
  }
  if (operands.front().mode != MIR_OP_UNDEF) EmitCall(context, PrototypeOfFunctionType(context, type), operands);
  Finish(context, result, returned, call, request);
  return false;
}

// The skipped arguments' temporaries are still released at the statement's end: the skip
// path nulls what they would have held.
void PlaceSkipLabel(MIRGenContext& context, MIR_label_t skip, size_t slotsBefore, size_t referencesBefore) {
  std::vector<const FrameSlotRecord*> slots;
  std::vector<MIR_reg_t> references;
  for (size_t n = slotsBefore; n < context.frameSlots.size(); ++n)
    if (context.frameSlots[n].statementLevel && context.frameSlots[n].release.mode != MIR_OP_UNDEF)
      slots.push_back(&context.frameSlots[n]);
  for (size_t n = referencesBefore; n < context.tempRefs.size(); ++n)
    if (context.tempRefs[n].statementLevel && RegisterOf(context.tempRefs[n].value))
      references.push_back(RegisterOf(context.tempRefs[n].value));
  if (slots.empty() && references.empty()) return Emit(context, skip);
  MIR_label_t end = MIR_new_label(context.mir);
  Emit(context, MIR_JMP, LabelOp(context, end));
  Emit(context, skip);
  for (const FrameSlotRecord* slot : slots) {
    const MIR_reg_t address = FrameAddress(context, slot->offset, "skipped");
    ForEachWord(slot->size, [&](int64_t offset, MIR_type_t type) {
      Emit(context, MIR_MOV, Mem(context, type, address, offset), Int(context, 0));
    });
  }
  for (MIR_reg_t reg : references) Emit(context, MIR_MOV, Reg(context, reg), Int(context, 0));
  Emit(context, end);
}

bool GenerateMethodCall(MIRGenContext& context, FunctionCallNode& call, IndexNode& access, INode& method,
                        const GenRequest& request) {
  const bpType& type = *method.GetType();
  FunctionDef* function = method.kind == kFunctionDefNode ? static_cast<FunctionDef*>(&method) : nullptr;
  // A static method named through an object takes no object, unless it is an extension's, whose
  // first parameter is the object: passed, it made a call that the module check refuses, and
  // the whole module lost its code.
  const bool staticThroughObject = function && function->isStatic && access.GetInstanceNode() &&
                                   type.templateArgs.size() == call.arguments.size() + 1;
  const bool throughType = !access.GetInstanceNode() || staticThroughObject;
  const bool checked = !(function && AcceptsNullReceiver(*function));
  INode* receiver = staticThroughObject ? nullptr
                   : throughType        ? (call.arguments.empty() ? nullptr : call.arguments[0].get())
                                        : access.object.get();
  // A struct behind a getter: the method changes a copy, which the setter stores back.
  MIR_reg_t held = 0;
  const bool writeBack = receiver && IsWrittenBack(receiver);
  if (writeBack) {
    GenerateByValue(context, *receiver);
    held = ValueRegister(context);
    bpType plain = *receiver->GetType();
    plain.isRef = 0;
    if (checked && NeedsNullCheck(plain)) EmitNullCheck(context, Reg(context, held));
  }
  const bpType& returned = ReturnTypeOf(type);
  const MIR_op_t result = ResultOperand(context, returned, request.destination);
  std::vector<MIR_op_t> operands{MIR_op_t{}};
  if (result.mode != MIR_OP_UNDEF) operands.push_back(result);
  MIR_reg_t object = 0;
  // a?.M(): a null a skips the call and its arguments.
  MIR_label_t skip = nullptr;
  const size_t slotsBefore = context.frameSlots.size();
  const size_t referencesBefore = context.tempRefs.size();
  if (!throughType) {
    if (held) {
      object = held;
    } else {
      GenerateNode(context, *access.object);
      object = ValueRegister(context);
      if (access.optionalChain) {
        skip = MIR_new_label(context.mir);
        Emit(context, MIR_BEQ, LabelOp(context, skip), Reg(context, object), Int(context, 0));
      } else if (checked && NeedsNullCheck(*access.object->GetType())) {
        EmitNullCheck(context, Reg(context, object));
      }
    }
    operands.push_back(Reg(context, object));
  }
  const size_t first = throughType ? 0 : 1;
  for (size_t n = 0; n < call.arguments.size(); ++n) {
    INode* argument = call.arguments[n].get();
    if (!argument) continue;
    if (throughType && n == 0 && held) {
      object = held;
      operands.push_back(Reg(context, held));
      continue;
    }
    GenRequest expected;
    expected.expected = ParameterAt(type, first + n);
    GenerateNode(context, *argument, expected);
    if (throughType && n == 0) {
      object = ValueRegister(context);
      if (type.kind == kMemFuncPtrKind && checked && NeedsNullCheck(*argument->GetType()))
        EmitNullCheck(context, Reg(context, object));
    }
    operands.push_back(context.value);
  }
  // An interface slot holds a thunk that finds the object's start itself.
  operands[0] = CalleeOperand(context, method, object);
  if (operands[0].mode != MIR_OP_UNDEF) EmitCall(context, PrototypeOfFunctionType(context, type), operands);
  if (writeBack) {
    LocalNode local;
    local.localIndex = static_cast<int32_t>(held);
    local.type = *receiver->GetType();
    local.type.isRef = 0;
    GenerateNodeStore(context, *receiver, local);
  }
  if (skip) PlaceSkipLabel(context, skip, slotsBefore, referencesBefore);
  Finish(context, result, returned, call, request);
  return false;
}

INode* CalledMethod(IndexNode& access) {
  if (access.lowered) return nullptr;
  INode* resolved = access.resolved;
  if (resolved && resolved->kind == kOverloadNode) resolved = static_cast<OverloadNode&>(*resolved).chosen;
  return resolved && (resolved->kind == kFunctionDefNode || resolved->kind == kIFunctionDefNode) ? resolved : nullptr;
}

bool GenerateCall(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& call = static_cast<FunctionCallNode&>(node);
  if (call.constructorCall) return GenerateNode(context, *call.constructorCall, request);
  INode* callee = Unwrapped(call.callee.get());
  context.value = MIR_op_t{};
  context.owned = 0;
  if (!callee) return false;
  if (callee->kind == kIndexNode) {
    auto& access = static_cast<IndexNode&>(*callee);
    if (INode* method = CalledMethod(access)) {
      FunctionDef* function = BoundFunction(method);
      if (function && OperatorCode(*function)) return GenerateOperator(context, call, access, *function, request);
      return GenerateMethodCall(context, call, access, *method, request);
    }
  }
  return GenerateValueCall(context, call, request);
}

bool GenerateReturn(MIRGenContext& context, INode& node, const GenRequest&) {
  auto& statement = static_cast<ReturnNode&>(node);
  const bpType& type = context.returnType;
  MIR_op_t value{};
  if (statement.value) {
    GenRequest request;
    request.expected = &type;
    // Inline values are built straight in the caller's block.
    if (IsInlineValue(type)) request.destination = context.resultPointer;
    GenerateNode(context, *statement.value, request);
    value = context.value;
    if (type.IsRefCounted() && !type.isRef) {
      if (!context.owned || !TakeStatementTemporary(context, value)) EmitAcquire(context, value, false, &type);
    }
  }
  EmitFunctionCleanup(context);
  if (IsInlineValue(type) || value.mode == MIR_OP_UNDEF) Emit(context, MIR_new_ret_insn(context.mir, 0));
  else Emit(context, MIR_new_ret_insn(context.mir, 1, value));
  context.value = MIR_op_t{};
  return false;
}

bool GenerateClosureValue(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& closure = static_cast<FunctionNode&>(node);
  if (closure.objectCreation && (!closure.captures.empty() || closure.staticFunction))
    return GenerateNode(context, *closure.objectCreation, request);
  context.value = FunctionItemOperand(context, closure);
  context.owned = 0;
  return false;
}

bool GenerateNewClass(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& creation = static_cast<NewClassNode&>(node);
  if (creation.type.definition)
    GenerateConstruction(context, *creation.type.definition, creation.arguments, request.destination, false, request.expected);
  return false;
}

bool GenerateDefault(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& value = static_cast<DefaultNode&>(node);
  if (value.lowered) return GenerateNode(context, *value.lowered, request);
  DefaultValue(context, value.type, request.destination);
  return false;
}

bool GenerateChosen(MIRGenContext& context, INode& node, const GenRequest& request) {
  INode* chosen = static_cast<OverloadNode&>(node).chosen;
  return chosen ? GenerateNode(context, *chosen, request) : false;
}

}  // namespace

void InstallCallNodeGenerators() {
  SetNodeGenerator(kFunctionCallNode, GenerateCall);
  SetNodeGenerator(kReturnNode, GenerateReturn);
  SetNodeGenerator(kFunctionNode, GenerateClosureValue);
  SetNodeGenerator(kNewClassNode, GenerateNewClass);
  SetNodeGenerator(kDefaultNode, GenerateDefault);
  SetNodeGenerator(kOverloadNode, GenerateChosen);
}
