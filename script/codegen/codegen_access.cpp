// What the generators of names, member accesses, calls and operators share: bound functions,
// null-checked values, moves by type, and values and addresses of storage.
#include "script/codegen/codegen_access.h"

#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/variable_nodes.h"

// A reference is left out even when its type is counted, because the operand is then the address
// of the storage and not the object.
bool NeedsNullCheck(const bpType& type) { return !type.isRef && (type.IsRefCounted() || type.kind == kNativePtrKind); }

MIR_op_t GenerateChecked(MIRGenContext& context, INode& node, const bpType* expected) {
  GenRequest request;
  request.expected = expected;
  GenerateNode(context, node, request);
  if (NeedsNullCheck(*node.GetType()) && context.value.mode != MIR_OP_UNDEF) {
    // The value is moved to a register first, so the check and the caller read the same operand.
    // Value and ownership are then put back, so the check doesn't change what the node reported.
    const uint8_t owned = context.owned;
    ValueRegister(context);
    const MIR_op_t value = context.value;
    EmitNullCheck(context, value);
    context.value = value;
    context.owned = owned;
  }
  return context.value;
}

void EmitMove(MIRGenContext& context, const bpType& type, MIR_op_t destination, MIR_op_t source) {
  const MIR_type_t registerType = RegisterType(type);
  // A float moves with fmov, a double with dmov, and everything else, pointers included, with mov.
  Emit(context, registerType == MIR_T_F ? MIR_FMOV : registerType == MIR_T_D ? MIR_DMOV : MIR_MOV, destination, source);
}

bool IsAccessor(INode* node) {
  node = Unwrapped(node);
  if (!node || node->kind != kIndexNode) return false;
  auto& access = static_cast<IndexNode&>(*node);
  // Either sign is enough: a getter bound to the access, or a name resolved to a property.
  return access.getter || (access.resolved && access.resolved->kind == kFieldDefNode);
}

bool IsWrittenBack(INode* node) {
  if (!IsAccessor(node)) return false;
  auto& access = static_cast<IndexNode&>(*Unwrapped(node));
  // With a getter the value is written back in any case; without one, only when the access is
  // typed as a reference.
  return access.getter || access.valueType.isRef;
}

bool GenerateByValue(MIRGenContext& context, INode& node, const GenRequest& request) {
  INode* target = Unwrapped(&node);
  if (!target || target->kind != kIndexNode) return GenerateNode(context, node, request);
  auto& access = static_cast<IndexNode&>(*target);
  const uint8_t wasRef = access.valueType.isRef;
  const uint8_t wanted = access.wantRef;
  // The flags are changed on the node itself and restored after generation, because the same node
  // may be generated again by address, as for a compound assignment.
  access.valueType.isRef = 0;
  access.wantRef = 0;
  const bool branched = GenerateNode(context, access, request);
  access.valueType.isRef = wasRef;
  access.wantRef = wanted;
  return branched;
}

MIR_op_t GenerateAddress(MIRGenContext& context, INode& node) {
  INode* target = Unwrapped(&node);
  if (target && target->kind == kIndexNode) {
    auto& access = static_cast<IndexNode&>(*target);
    const uint8_t wasRef = access.valueType.isRef;
    const uint8_t wanted = access.wantRef;
    // The reverse of GenerateByValue: both flags are set for this one generation, so the access
    // yields its address, then restored.
    access.valueType.isRef = 1;
    access.wantRef = 1;
    GenerateNode(context, access);
    access.valueType.isRef = wasRef;
    access.wantRef = wanted;
    return context.value;
  }
  if (target && target->kind == kVarNode) {
    // A parameter passed by reference: its register holds the address.
    auto& name = static_cast<VarNode&>(*target);
    const uint8_t dereferences = name.dereferences;
    const bpType type = name.type;
    // With no dereference and the type marked as a reference, the name gives the address in its
    // register instead of loading through it. Both are restored for later uses of the name.
    name.dereferences = 0;
    name.type.isRef = 1;
    GenerateNode(context, name);
    name.dereferences = dereferences;
    name.type = type;
    return context.value;
  }
  if (target) GenerateNode(context, *target);
  return context.value;
}
