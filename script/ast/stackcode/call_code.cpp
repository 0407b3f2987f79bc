// Calls of function values and closures, closure values and object creation.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/stackcode/node_code.h"
#include "script/ast/variable_nodes.h"

#include <algorithm>

namespace {

/// The member access a call goes through: written as a.f(...), or as f(...) inside a class.
IndexNode* MemberCallee(INode* callee) {
  if (callee && callee->kind == kVarNode && static_cast<VarNode*>(callee)->member)
    callee = static_cast<VarNode*>(callee)->member.get();
  if (!callee || callee->kind != kIndexNode) return nullptr;
  auto* access = static_cast<IndexNode*>(callee);
  const INode* resolved = access->resolved;
  if (resolved && (resolved->kind == kVariableDefNode || resolved->kind == kFieldDefNode)) return nullptr;
  return access;
}

bool IsStoredFunction(const INode* callee) {
  if (callee && callee->kind == kVarNode && static_cast<const VarNode*>(callee)->member)
    callee = static_cast<const VarNode*>(callee)->member.get();
  if (!callee || callee->kind != kIndexNode) return false;
  const INode* resolved = static_cast<const IndexNode*>(callee)->resolved;
  return resolved && (resolved->kind == kVariableDefNode || resolved->kind == kFieldDefNode);
}

}  // namespace

void GenerateCall(Generator& generator, INode* node, const ValueDest& destination) {
  auto& call = static_cast<FunctionCallNode&>(*node);
  if (call.constructorCall) return GenerateNode(generator, call.constructorCall.get(), nullptr, destination);
  if (IndexNode* access = MemberCallee(call.callee.get()))
    return GenerateNode(generator, access, &call, destination);
  const bpType& type = call.functionType;
  const bpType& result = type.templateArgs.empty() ? VoidType : type.templateArgs.back();
  generator.EmitOp(sBeginCall);
  const int32_t resultSlot = PushResultAddress(generator, result, destination);
  int32_t closure = -1;
  if (type.kind == kClosureKind) {
    closure = generator.AllocLocal(8, false);
    GenerateNode(generator, call.callee.get(), nullptr, LocalOf(&type, closure));
    generator.EmitOp(sNullCheck);
    generator.EmitOp(sPushThis);
  }
  for (size_t index = 0; index < call.arguments.size(); ++index) {
    const bpType* parameter = index + 1 < type.templateArgs.size() ? &type.templateArgs[index] : nullptr;
    GenerateNode(generator, call.arguments[index].get(), nullptr, AccumulatorOf(parameter));
    generator.EmitOp(index == 0 && type.kind == kMemFuncPtrKind ? sPushThis : sPush);
  }
  if (closure >= 0) {
    generator.Emit(sLoadLocal8, static_cast<uint64_t>(closure));
    generator.Emit(sLoadMemOffset8, 0);
    generator.Emit(sLoadMemOffset8, 16);
  } else {
    GenerateNode(generator, call.callee.get(), nullptr, AccumulatorOf(&type));
    if (IsStoredFunction(call.callee.get()) && (type.kind == kFuncPtrKind || type.kind == kMemFuncPtrKind))
      generator.EmitOp(sNullCheck);
  }
  generator.Emit(sCallValue, type.kind == kMemFuncPtrKind || type.kind == kClosureKind ? 1 : 0);
  DeliverValue(generator, result.IsInlineStruct(), &result, destination, kBuiltInPlace, resultSlot);
  if (result.IsRefCounted()) generator.ReleaseAtStatementEnd();
}

void GenerateClosure(Generator& generator, INode* node, INode* context, const ValueDest& destination) {
  auto& closure = static_cast<FunctionNode&>(*node);
  if ((!closure.captures.empty() || closure.staticFunction) && closure.objectCreation)
    return GenerateNode(generator, closure.objectCreation.get(), context, destination);
  generator.QueueClass(closure.scopeClass);
  generator.pointerNames.emplace(reinterpret_cast<uint64_t>(&closure), "closure");
  generator.Emit(sClosure, reinterpret_cast<uint64_t>(&closure));
  if (std::find(generator.pendingClosures.begin(), generator.pendingClosures.end(), &closure) ==
      generator.pendingClosures.end())
    generator.pendingClosures.push_back(&closure);
  DeliverValue(generator, false, &closure.type, destination, 0, -1);
}
