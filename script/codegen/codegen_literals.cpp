// String literals with interpolated parts, array literals built in place and map literals.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/type_names.h"
#include "script/codegen/codegen_module.h"
#include "script/codegen/codegen_nodes.h"
#include "script/codegen/mir_gen_context.h"
#include "script/runtime/arrays.h"

namespace {

/// A routine taking the string block and one more pointer.
void EmitTextCall(MIRGenContext& context, const char* routine, MIR_op_t block, MIR_op_t operand) {
  EmitCall(context, GetPrototype(context, MIR_T_UNDEF, {MIR_T_P, MIR_T_P}), {RuntimeImport(context, routine), block, operand});
}

bool IsWideString(const bpType* type) { return type && type->kind == kStructKind && type->nameId == kWStringName; }

// a${x}b: InitChar with "a", AddAssign with x's text, AddAssignChar with "b".
bool GenerateString(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& literal = static_cast<StringNode&>(node);
  const bool wide = literal.isWide;
  const MIR_op_t block = ResultOperand(context, *literal.GetType(), request.destination);
  if (literal.text.empty()) EmitReleaseCall(context, RuntimeImport(context, wide ? "wstring::Init" : "string::Init"), block);
  else EmitTextCall(context, wide ? "wstring::InitChar" : "string::InitChar", block, LiteralTextOperand(context, literal.text));
  for (NodePtr& part : literal.parts) {
    if (!part) continue;
    if (part->kind == kStringNode) {
      const std::string& piece = static_cast<StringNode&>(*part).text;
      if (!piece.empty())
        EmitTextCall(context, wide ? "wstring::AddAssignChar" : "string::AddAssignChar", block, LiteralTextOperand(context, piece));
      continue;
    }
    GenerateNode(context, *part);
    const MIR_op_t value = context.value;
    if (value.mode == MIR_OP_UNDEF) continue;
    const char* append = !wide ? "string::AddAssign" : IsWideString(part->GetType()) ? "wstring::AddAssign" : "wstring::AddAssign(string)";
    EmitTextCall(context, append, block, value);
  }
  context.value = block;
  context.owned = 1;
  return false;
}

// Inline elements are built in their place in the array; counted ones are handed over.
bool GenerateArrayLiteral(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& literal = static_cast<ArrayConstructor&>(node);
  ClassDef* cls = literal.arrayType.definition;
  if (!cls) return false;
  const bpType& element = literal.elementType;
  const int64_t size = cls->elementSize;
  const int64_t count = static_cast<int64_t>(literal.elements.size());
  const MIR_op_t array = ResultOperand(context, literal.arrayType, request.destination);
  EmitCall(context, GetPrototype(context, MIR_T_P, {MIR_T_I64}),
           {RuntimeImport(context, "operator new"), array, Int(context, count * size + 24)});
  const MIR_reg_t base = RegisterOf(array);
  Emit(context, MIR_MOV, Mem(context, MIR_T_I64, base, 0), Int(context, reinterpret_cast<int64_t>(ArrayClassTable(*cls))));
  Emit(context, MIR_MOV, Mem(context, MIR_T_I64, base, 8), Int(context, 1));
  Emit(context, MIR_MOV, Mem(context, MIR_T_I64, base, 16), Int(context, count));
  const bool inlineElement = IsInlineValue(element);
  const MIR_reg_t place = inlineElement ? NewRegister(context, "stp") : 0;
  for (int64_t n = 0; n < count; ++n) {
    INode* value = literal.elements[static_cast<size_t>(n)].get();
    const int64_t offset = n * size + 24;
    GenRequest wanted;
    wanted.expected = &element;
    if (inlineElement) {
      Emit(context, MIR_ADD, Reg(context, place), Reg(context, base), Int(context, offset));
      wanted.destination = place;
      if (value) GenerateNode(context, *value, wanted);
      else DefaultValue(context, element, place);
      // A value left elsewhere is copied in; the statement releases the original.
      if (context.value.mode != MIR_OP_UNDEF && RegisterOf(context.value) != place)
        EmitStructClone(context, Reg(context, place), context.value, element);
      continue;
    }
    if (value) GenerateNode(context, *value, wanted);
    else DefaultValue(context, element, kNoDestination);
    MIR_op_t stored = context.value;
    if (stored.mode == MIR_OP_UNDEF) stored = Int(context, 0);
    if (element.IsRefCounted() && !element.isRef) {
      if (context.owned) TakeStatementTemporary(context, stored);
      else EmitAcquire(context, stored, false, &element);
    }
    EmitStore(context, element.isRef ? static_cast<uint8_t>(kLongKind) : element.kind, base, offset, stored);
  }
  context.value = array;
  context.owned = 1;
  return false;
}

/// The Newindex of the map class taking a key and a value.
FunctionDef* MapStore(ClassDef& cls) {
  INode* member = FindMember(&cls, "Newindex");
  if (member && member->kind == kOverloadNode) {
    for (NodePtr& overload : static_cast<OverloadNode&>(*member).overloads)
      if (overload && overload->kind == kFunctionDefNode) return static_cast<FunctionDef*>(overload.get());
    return nullptr;
  }
  return member && member->kind == kFunctionDefNode ? static_cast<FunctionDef*>(member) : nullptr;
}

// One Newindex call per pair, in the order written.
bool GenerateMapLiteral(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& literal = static_cast<MapConstructor&>(node);
  ClassDef* cls = literal.mapType.definition;
  FunctionDef* store = cls ? MapStore(*cls) : nullptr;
  if (!cls || !store) return false;
  GenerateConstruction(context, *cls, {}, request.destination, false);
  const MIR_op_t map = context.value;
  const uint8_t owned = context.owned;
  const MIR_reg_t object = RegisterOf(map);
  for (size_t n = 0; n < literal.keys.size() && n < literal.values.size(); ++n) {
    std::vector<MIR_op_t> operands{CalleeOperand(context, *store, 0), map};
    GenRequest key;
    key.expected = &literal.keyType;
    if (literal.keys[n]) GenerateNode(context, *literal.keys[n], key);
    operands.push_back(context.value);
    GenRequest value;
    value.expected = &literal.valueType;
    if (literal.values[n]) GenerateNode(context, *literal.values[n], value);
    operands.push_back(context.value);
    if (object) EmitCall(context, PrototypeOfFunctionType(context, store->functionType), operands);
  }
  context.value = map;
  context.owned = owned;
  return false;
}

}  // namespace

MIR_op_t LiteralTextOperand(MIRGenContext& context, const std::string& text) {
  return Int(context, reinterpret_cast<int64_t>(Modules().LiteralText(text)));
}

void InstallLiteralNodeGenerators() {
  SetNodeGenerator(kStringNode, GenerateString);
  SetNodeGenerator(kArrayConstructorNode, GenerateArrayLiteral);
  SetNodeGenerator(kMapConstructorNode, GenerateMapLiteral);
}
