// The node generators by kind, and those of blocks, local variable definitions, literals and
// object creations. Names, member access, calls, operators and assignments install their own.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/codegen/codegen_nodes.h"
#include "script/codegen/mir_gen_context.h"
#include "script/frontend/code_generation.h"

#include <array>

namespace {

// Either pointer may stay null: GenerateNode then yields an undefined operand, and
// GenerateNodeStore emits nothing.
struct Generators {
  NodeGenerator generate = nullptr;
  NodeStoreGenerator store = nullptr;
};

// The table is built with null entries on the first call, so a generator can be registered at any
// time, even during static initialisation.
std::array<Generators, kNodeKindCount>& Table() {
  static std::array<Generators, kNodeKindCount> table{};
  return table;
}

/// The source line of the statement's first token; -1 without one.
int32_t SourceLine(const MIRGenContext& context, const INode& statement) {
  const std::vector<int32_t>* lines = context.unit ? context.unit->tokenLines : nullptr;
  const int32_t token = statement.range.firstToken;
  return lines && token >= 0 && static_cast<size_t>(token) < lines->size() ? (*lines)[static_cast<size_t>(token)] : -1;
}

// Results travel through the context, not the return value. A block has none, so it leaves an
// undefined operand behind whatever its last statement produced.
bool GenerateBlock(MIRGenContext& context, INode& node, const GenRequest&) {
  for (NodePtr& statement : static_cast<BlockNode&>(node).statements) {
    if (!statement) continue;
    // Frames name the place after their running instruction, as a return address does: a
    // statement's mark is one past its first instruction.
    const int32_t line = SourceLine(context, *statement);
    if (line >= 0 && (context.lines.empty() || context.lines.back().second != line))
      context.lines.emplace_back(MIR_func_insn_count(context.function) + 1, line);
    ++context.statementDepth;
    GenerateNode(context, *statement);
    EndStatement(context);
  }
  context.value = MIR_op_t{};
  return false;
}

// The variable's register is made first and offered to the initializer as its destination.
// Afterwards the reference count is settled, and the value is moved only if it ended up elsewhere.
bool GenerateVarDef(MIRGenContext& context, INode& node, const GenRequest&) {
  auto& variable = static_cast<VarDefNode&>(node);
  const bpType& type = variable.type ? *variable.type : VoidType;
  const bool weak = variable.referenceMode == 2;
  const MIR_op_t reg = ResultOperand(context, type, kNoDestination, variable.name.c_str(), false, true, weak);
  // Recorded before the initializer is generated, so LocalRegister already answers for this
  // variable while that code is made.
  SetLocalRegister(variable, RegisterOf(reg));
  GenRequest request;
  request.expected = &type;
  request.destination = RegisterOf(reg);
  // Cleared because a generator may return without setting it, as GenerateNew does for a type with
  // no definition; a flag left by an earlier node would skew the counting below.
  context.owned = 0;
  if (variable.initializer) GenerateNode(context, *variable.initializer, request);
  else DefaultValue(context, type, RegisterOf(reg));
  const MIR_op_t value = context.value;
  const bool counted = type.IsRefCounted() && !type.isRef;
  if (weak && counted) {
    // The weak count sits above the low 16 bits of the count word, so this adds 0x10000 and leaves
    // the strong count alone.
    EmitAcquire(context, value, true, &type);
    // A new object kept only weakly has no strong holder left: it is destroyed at once.
    if (context.owned && !(value.mode == MIR_OP_INT && value.u.i == 0)) {
      // Taken off the statement's temporaries, so that the reference is dropped by the call below
      // and not a second time when the statement ends.
      TakeStatementTemporary(context, value);
      EmitReleaseCall(context, RuntimeImport(context, "StructDeref"), value);
    }
  } else if (counted) {
    // A borrowed value gains a strong reference for the variable, while an owned one hands its own
    // over: a new array, made with count 1, stays at 1.
    if (!context.owned) EmitAcquire(context, value, false, &type);
    else TakeStatementTemporary(context, value);
  }
  // No move is needed when the initializer wrote straight into the variable's register, or for
  // inline values such as strings, which are built in the block that the register addresses.
  if (!IsInlineValue(type) && value.mode != MIR_OP_UNDEF && !(value.mode == MIR_OP_REG && value.u.reg == reg.u.reg)) {
    const MIR_type_t registerType = RegisterType(type);
    Emit(context, registerType == MIR_T_F ? MIR_FMOV : registerType == MIR_T_D ? MIR_DMOV : MIR_MOV, reg, value);
  }
  // The variable now holds the reference, so whoever reads the result must not treat it as owned.
  context.value = reg;
  context.owned = 0;
  return false;
}

// An integer literal where a float is expected becomes a float constant at once: 3 gives 3.0f with
// no conversion instruction. An expected double is not handled here and takes the integer path.
bool GenerateInt(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& literal = static_cast<IntNode&>(node);
  context.owned = 0;
  if (literal.isFloat || (request.expected && request.expected->kind == kFloatKind && !request.expected->isRef)) {
    context.value = MIR_new_float_op(context.mir, static_cast<float>(literal.value));
    return false;
  }
  // The value arrives in a register, so a literal 0 is not mistaken for the immediate 0 that
  // GenerateVarDef and EmitAcquire take as null.
  const MIR_reg_t constant = NewRegister(context, "c");
  Emit(context, MIR_MOV, Reg(context, constant), Int(context, literal.value));
  context.value = Reg(context, constant);
  return false;
}

// These literals become operands without emitting an instruction, and the expected type is
// ignored. Among the kinds registered for it, only null reaches the default case.
bool GenerateImmediate(MIRGenContext& context, INode& node, const GenRequest&) {
  context.owned = 0;
  switch (node.kind) {
    case kInt64Node: context.value = Int(context, static_cast<Int64Node&>(node).value); break;
    case kBoolNode: context.value = Int(context, static_cast<BoolNode&>(node).value ? 1 : 0); break;
    case kCharNode: context.value = Int(context, static_cast<CharNode&>(node).value); break;
    case kFloatNode: context.value = MIR_new_float_op(context.mir, static_cast<FloatNode&>(node).value); break;
    case kDoubleNode: context.value = MIR_new_double_op(context.mir, static_cast<DoubleNode&>(node).value); break;
    default:
      context.value = Int(context, 0);
      context.owned = 1;  // null: storing it takes no reference
  }
  return false;
}

/// The object under construction that member initialisers assign to.
bool GenerateLocal(MIRGenContext& context, INode& node, const GenRequest&) {
  // GenerateNew stores the register here just before it generates the assignment. MIR numbers
  // registers from 1, so zero or less means none is set.
  const int32_t reg = static_cast<LocalNode&>(node).localIndex;
  context.value = reg > 0 ? Reg(context, static_cast<MIR_reg_t>(reg)) : MIR_op_t{};
  context.owned = 0;
  return false;
}

// The object is constructed first, straight into the requested destination if there is one; the
// member initialisers then run in order as ordinary assignments to it.
bool GenerateNew(MIRGenContext& context, INode& node, const GenRequest& request) {
  auto& creation = static_cast<NewNode&>(node);
  if (!creation.type.definition) return false;
  GenerateConstruction(context, *creation.type.definition, creation.arguments, request.destination, false,
                       request.expected);
  // Saved because each initialiser's code overwrites the context's value and ownership.
  const MIR_op_t made = context.value;
  const uint8_t owned = context.owned;
  for (NewInitializer& entry : creation.initializers) {
    if (!entry.value || entry.value->kind != kAssignNode) continue;
    INode* target = static_cast<AssignNode&>(*entry.value).target.get();
    INode* object = target && target->kind == kIndexNode ? static_cast<IndexNode&>(*target).object.get() : nullptr;
    // The register is written into the tree node itself, so it has to be set again each time this
    // expression is generated.
    if (object && object->kind == kLocalNode) static_cast<LocalNode&>(*object).localIndex = static_cast<int32_t>(RegisterOf(made));
    GenerateNode(context, *entry.value);
  }
  // The expression's result is the object, not the last member assigned.
  context.value = made;
  context.owned = owned;
  return false;
}

}  // namespace

// Kinds outside the table are ignored. Registering a kind again replaces both of its entries.
void SetNodeGenerator(int32_t kind, NodeGenerator generator, NodeStoreGenerator store) {
  if (kind < 0 || kind >= kNodeKindCount) return;
  Table()[static_cast<size_t>(kind)] = {generator, store};
}

// The node's kind indexes the table unchecked, so it must lie between 0 and kNodeKindCount - 1. A
// kind without a generator clears value and ownership, so the caller does not pick up the previous
// node's result.
bool GenerateNode(MIRGenContext& context, INode& node, const GenRequest& request) {
  const Generators& entry = Table()[static_cast<size_t>(node.kind)];
  if (!entry.generate) {
    context.value = MIR_op_t{};
    context.owned = 0;
    return false;
  }
  return entry.generate(context, node, request);
}

// Without a store generator for the target's kind, the value is not generated either, so its side
// effects are absent too.
void GenerateNodeStore(MIRGenContext& context, INode& target, INode& value) {
  if (const NodeStoreGenerator store = Table()[static_cast<size_t>(target.kind)].store) store(context, target, value);
}

void InstallDefinitionNodeGenerators() {
  SetNodeGenerator(kBlockNode, GenerateBlock);
  SetNodeGenerator(kVarDefNode, GenerateVarDef);
  SetNodeGenerator(kIntNode, GenerateInt);
  for (int32_t kind : {kInt64Node, kBoolNode, kCharNode, kFloatNode, kDoubleNode, kNullNode})
    SetNodeGenerator(kind, GenerateImmediate);
  SetNodeGenerator(kNewNode, GenerateNew);
  SetNodeGenerator(kLocalNode, GenerateLocal);
}

// The static's initialiser runs the installers on the first call only; later calls do nothing. If
// two installers register the same kind, the later one in this list wins.
void InstallNodeGenerators() {
  static const bool installed = [] {
    InstallDefinitionNodeGenerators();
    InstallVariableNodeGenerators();
    InstallMemberNodeGenerators();
    InstallCallNodeGenerators();
    InstallAssignNodeGenerator();
    InstallBranchNodeGenerators();
    InstallLoopNodeGenerators();
    InstallChoiceNodeGenerators();
    InstallTypeTestNodeGenerators();
    InstallRangeNodeGenerator();
    InstallLiteralNodeGenerators();
    return true;
  }();
  (void)installed;
}

// The register shares the node's localIndex field, so setting it replaces the index held there
// before.
uint32_t LocalRegister(const VarDefNode& variable) { return static_cast<uint32_t>(variable.localIndex); }

void SetLocalRegister(VarDefNode& variable, uint32_t reg) { variable.localIndex = static_cast<int32_t>(reg); }
