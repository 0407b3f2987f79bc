// What the generators of names, member accesses, calls and operators share.
#pragma once

#include "script/ast/bound_nodes.h"
#include "script/codegen/mir_gen_context.h"

class FunctionCallNode;
class IndexNode;
class VarNode;

/// Class, array, closure or raw pointer: a value a null check guards.
bool NeedsNullCheck(const bpType& type);
/// The node's value, null-checked when its type needs it.
MIR_op_t GenerateChecked(MIRGenContext& context, INode& node, const bpType* expected = nullptr);
/// mov, fmov or dmov by the type's register type.
void EmitMove(MIRGenContext& context, const bpType& type, MIR_op_t destination, MIR_op_t source);
/// The node generated with the ref flag of its type cleared, so that an engine field or an
/// indexer yields its value, which a write-back stores again.
bool GenerateByValue(MIRGenContext& context, INode& node, const GenRequest& request = {});
/// A property, engine field or emulated indexer reference: read through a getter, written
/// through a setter, without an address.
bool IsAccessor(INode* node);
/// An accessor used by reference, whose value is kept and stored back after a change.
bool IsWrittenBack(INode* node);
/// The address of element index of the array, elements of size bytes.
MIR_reg_t ElementAddress(MIRGenContext& context, MIR_reg_t array, MIR_op_t index, int32_t size, const char* prefix);
/// The storage address of a field, element or variable used as the target of an operator.
MIR_op_t GenerateAddress(MIRGenContext& context, INode& node);

class FieldDef;
/// result = the property's value through its getter: a virtual slot, a native routine or a
/// script method; the object and its type are none for a static property.
void EmitGetterCall(MIRGenContext& context, const FieldDef& property, MIR_reg_t object, const bpType* objectType,
                    const bpType& value, MIR_op_t result);

/// The operator code of a method (a MIR instruction below 1000, a pseudo-operation 1001 to
/// 1012); 0 for a method called as a function.
uint32_t OperatorCode(const FunctionDef& method);
/// The operator of a call: operands are the receiver (unless it is a type), then the arguments.
bool GenerateOperator(MIRGenContext& context, FunctionCallNode& call, IndexNode& access, FunctionDef& method,
                      const GenRequest& request);
